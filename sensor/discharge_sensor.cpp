/*
 * Discharges the sensor network: DTR low on COM1 for the length of the busy wait, then close.
 */
#include "platform/port/serial_port.h"
#include "sensor/discharge_wait.h"
#include "sensor/sensor.h"
#include "sensor/sensor_port.h"

void DischargeSensor() {
  uint8_t receiveBuffer[SensorPortBufferSize] = {};
  uint8_t transmitBuffer[SensorPortBufferSize] = {};
  OpenSensorPort(receiveBuffer, transmitBuffer);
  PortSetModemLine(ModemLineDtr, 0);
  RunDischargeWait();
  PortClose();
}
