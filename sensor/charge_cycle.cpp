#include "sensor/charge_cycle.h"

#include "platform/port/serial_port.h"
#include "sensor/sensor.h"
#include "sensor/sensor_port.h"

ChargeCycle RunChargeCycle() {
  ChargeCycle cycle;
  uint8_t receiveBuffer[SensorPortBufferSize] = {};
  uint8_t transmitBuffer[SensorPortBufferSize] = {};
  cycle.portOpened = OpenSensorPort(receiveBuffer, transmitBuffer) > 0;
  PortSetModemLine(ModemLineDtr, 1);
  // Volatile, so that the optimiser keeps every pass: the count is a number
  // of passes. A port that did not open reports -1, which has DSR's bit set.
  volatile double count = DsrNeverSeenCount;
  volatile double poll = 1.0;
  while (poll < 10000.0) {
    int status = PortModemStatus();
    if ((status & ModemStatusDsr) == ModemStatusDsr) {
      count = poll;
      poll = 2000000.0;
    }
    poll = poll + 1.0;
  }
  PortClose();
  cycle.count = count;
  return cycle;
}

double ChargeAndCount() { return RunChargeCycle().count; }
