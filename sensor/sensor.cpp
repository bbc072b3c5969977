#include "sensor/sensor.h"

#include <cstdint>

#include "platform/port/battery.h"
#include "platform/port/serial_port.h"
#include "sensor/temperature_conversion.h"

namespace {

// The poll counter runs while it is below PollLimit, so at most 9,999 polls;
// DSR seen sets it far past the limit, which ends the loop after this pass.
constexpr double PollLimit = 10000.0;
constexpr double PollCounterPastLimit = 2000000.0;

// Ten time constants leave e^-10 of the voltage: a charge after it starts
// that much short, some 0.001 K.
constexpr double EmptyingTimeConstants = 10.0;

// The discharge, lasting at least emptyMicroseconds of the port's clock;
// with statusAtEnd, one status read once the wait is over. False when the
// port did not open, with *portFailure telling why.
bool Discharge(int* statusAtEnd, double emptyMicroseconds, Failure* portFailure) {
  uint8_t receiveBuffer[SensorPortBufferSize] = {};
  uint8_t transmitBuffer[SensorPortBufferSize] = {};
  const bool opened = OpenSensorPort(receiveBuffer, transmitBuffer, portFailure);
  PortSetModemLine(ModemLineDtr, 0);
  const double loweredAt = PortClockMicroseconds();
  RunDischargeWait();
  if (opened && emptyMicroseconds > 0)
    PortPassMicroseconds(emptyMicroseconds - (PortClockMicroseconds() - loweredAt));
  if (statusAtEnd != nullptr) *statusAtEnd = PortModemStatus();
  PortClose();
  return opened;
}

}  // namespace

bool OpenSensorPort(uint8_t* receiveBuffer, uint8_t* transmitBuffer, Failure* portFailure) {
  if (PortOpen('1', int32_t{2400}, 'N', '8', '1', SensorPortBufferSize, receiveBuffer,
               SensorPortBufferSize, transmitBuffer) > 0)
    return true;
  *portFailure = PortOpenFailure();
  return false;
}

double RunDischargeWait() {
  // Volatile, so that the optimiser keeps every pass: the wait is its length.
  volatile double counter = 1.0;
  while (counter <= 5000.0) {
    counter = counter + 1.0;
    counter = counter + 1.0;
  }
  return counter;
}

void DischargeSensor() { DischargeSensorUntilEmpty(0.0); }

// A discharge's own failure to open is the charge's that follows it.
void DischargeSensorUntilEmpty(double emptyMicroseconds) {
  Failure portFailure;
  Discharge(nullptr, emptyMicroseconds, &portFailure);
}

double EmptyingMicroseconds(double normalisedMicroseconds) {
  return normalisedMicroseconds > 0 ? EmptyingTimeConstants * normalisedMicroseconds : 0.0;
}

bool DischargeAndReadStatus(int* status, Failure* portFailure) {
  return Discharge(status, 0.0, portFailure);
}

ChargeCycle RunChargeCycle() {
  ChargeCycle cycle;
  uint8_t receiveBuffer[SensorPortBufferSize] = {};
  uint8_t transmitBuffer[SensorPortBufferSize] = {};
  cycle.portOpened = OpenSensorPort(receiveBuffer, transmitBuffer, &cycle.portFailure);
  PortSetModemLine(ModemLineDtr, 1);
  const double raisedAt = PortClockMicroseconds();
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
  cycle.microseconds = PortClockMicroseconds() - raisedAt;
  PortClose();
  cycle.count = count;
  return cycle;
}

SensorFault FaultOfCharge(const ChargeCycle& cycle) {
  if (!cycle.portOpened) return SensorFault::PortNotOpened;
  if (cycle.count == DsrNeverSeenCount) return SensorFault::DsrNeverRose;
  if (cycle.count == 1.0) return SensorFault::DsrAlreadyHigh;
  return SensorFault::None;
}

double SupplyLogFactorNow() {
  // Both levels on every call, as 16-bit values.
  const int16_t levelA = static_cast<int16_t>(ReadBatteryLevel(3));
  const int16_t levelB = static_cast<int16_t>(ReadBatteryLevel(5));
  return SupplyLogFactor(levelA, levelB);
}

double NormalisedTimeNow(double count) { return NormalisedTime(count, SupplyLogFactorNow()); }

double MeasureTemperature(double m, double b, int mode, bool* sensorFault) {
  ChargeCycle cycle = RunChargeCycle();
  // The levels are read after the port is closed.
  double t = NormalisedTimeNow(cycle.count);
  // The number is kept, but the caller learns it is no temperature.
  if (sensorFault != nullptr) *sensorFault = FaultOfCharge(cycle) != SensorFault::None;
  if (mode == ModeNormalisedTime) return t;
  return CelsiusFromNormalisedTime(t, m, b);
}
