#include "sensor/sensor.h"

#include <cstdint>

#include "platform/port/battery.h"
#include "platform/port/serial_port.h"
#include "sensor/temperature_conversion.h"

namespace {

constexpr int SensorPortBufferSize = 1024;
// The poll counter runs while it is below PollLimit, so at most 9,999 polls;
// DSR seen sets it far past the limit, which ends the loop after this pass.
constexpr double PollLimit = 10000.0;
constexpr double PollCounterPastLimit = 2000000.0;

// COM1 with the sensor's parameters, the same in every step. The buffers are
// the calling step's automatic arrays, receive buffer first.
int OpenSensorPort(uint8_t* receiveBuffer, uint8_t* transmitBuffer) {
  return PortOpen('1', int32_t{2400}, 'N', '8', '1', SensorPortBufferSize, receiveBuffer,
                  SensorPortBufferSize, transmitBuffer);
}

// The discharge; with statusAtEnd, one status read once the wait is over.
// False when the port did not open.
bool Discharge(int* statusAtEnd) {
  uint8_t receiveBuffer[SensorPortBufferSize] = {};
  uint8_t transmitBuffer[SensorPortBufferSize] = {};
  const bool opened = OpenSensorPort(receiveBuffer, transmitBuffer) > 0;
  PortSetModemLine(ModemLineDtr, 0);
  RunDischargeWait();
  if (statusAtEnd != nullptr) *statusAtEnd = PortModemStatus();
  PortClose();
  return opened;
}

}  // namespace

double RunDischargeWait() {
  // Volatile, so that the optimiser keeps every pass: the wait is its length.
  volatile double counter = 1.0;
  while (counter <= 5000.0) {
    counter = counter + 1.0;
    counter = counter + 1.0;
  }
  return counter;
}

void DischargeSensor() { Discharge(nullptr); }

bool DischargeAndReadStatus(int* status) { return Discharge(status); }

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
  while (poll < PollLimit) {
    int status = PortModemStatus();
    if ((status & ModemStatusDsr) == ModemStatusDsr) {
      count = poll;
      poll = PollCounterPastLimit;
    }
    poll = poll + 1.0;
  }
  PortClose();
  cycle.count = count;
  return cycle;
}

double NormalisedTimeNow(double count) {
  // Both levels on every call, as 16-bit values.
  const int16_t levelA = static_cast<int16_t>(ReadBatteryLevel(3));
  const int16_t levelB = static_cast<int16_t>(ReadBatteryLevel(5));
  return NormalisedTime(count, SupplyLogFactor(levelA, levelB));
}

double MeasureTemperature(double m, double b, int mode, bool* sensorFault) {
  ChargeCycle cycle = RunChargeCycle();
  // The levels are read after the port is closed.
  double t = NormalisedTimeNow(cycle.count);
  // No port, a DSR that never rose, or one already high at the first poll
  // (the line held high, the network not discharged) measure nothing: the
  // number is kept, but the caller learns it is no temperature.
  if (sensorFault != nullptr)
    *sensorFault = !cycle.portOpened || cycle.count == DsrNeverSeenCount || cycle.count == 1.0;
  if (mode == ModeNormalisedTime) return t;
  return CelsiusFromNormalisedTime(t, m, b);
}
