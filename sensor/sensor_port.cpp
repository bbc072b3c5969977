/*
 * The sensor's COM1 open: fixed parameters, both buffers SensorPortBufferSize bytes; PortOpen's
 * result passed on unchanged.
 */
#include "sensor/sensor_port.h"

#include "platform/port/serial_port.h"

int OpenSensorPort(uint8_t* receiveBuffer, uint8_t* transmitBuffer) {
  return PortOpen('1', int32_t{2400}, 'N', '8', '1', SensorPortBufferSize, receiveBuffer,
                  SensorPortBufferSize, transmitBuffer);
}
