#include "sensor/sensor_reading.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/port/charge_priority.h"
#include "platform/port/serial_port.h"
#include "sensor/temperature_conversion.h"

namespace {

// A start or edge that took longer than this many of the charge's own
// status reads (an edge spans two) had the process off the CPU there.
constexpr double TrustedBracketReads = 4.0;
// A busy loop at real-time priority never runs longer than this: a long
// charge on a single core would starve the machine.
constexpr double PriorityLimitMicroseconds = 5000.0;
// A charge longer than the scheduler's slice on a busy machine has its edge
// fall while the process is off the CPU more often than not. So a long
// charge sleeps through most of the time that the earlier charges of the
// reading took (a sleeper wakes with the scheduler's credit) and polls only
// the last stretch: the larger of these two before the edge expected.
// Shorter charges are polled throughout.
constexpr double SleepingChargeMicroseconds = 2000.0;
constexpr double PolledBeforeEdgeMicroseconds = 1000.0;
constexpr double PolledBeforeEdgeShare = 0.2;
// A charge times its status reads in blocks of this many and takes the
// fastest block's: a stall while polling lengthens only the blocks it falls
// in, and a read time it lengthened would widen the bound that decides
// whether the edge is trusted.
constexpr long ReadsPerBlock = 32;

struct TimedCharge {
  double microseconds = 0;      // DTR high to the DSR edge, both ends' midpoints
  double edgeAtMost = 0;        // DTR high to the first read that saw DSR high
  double readMicroseconds = 0;  // one status read in this charge
  bool trusted = false;
  SensorFault fault = SensorFault::None;
};

// How long a charge may sleep after DTR went high, when the edge is expected
// no later than expectedMicroseconds (0: nothing known yet).
double SleepBeforePolling(double expectedMicroseconds) {
  if (expectedMicroseconds < SleepingChargeMicroseconds) return 0.0;
  return expectedMicroseconds - std::max(PolledBeforeEdgeMicroseconds,
                                         PolledBeforeEdgeShare * expectedMicroseconds);
}

// One charge on the open port, timed on its clock; DTR is low again at the
// end. The edge is expected no later than expectedMicroseconds (0: unknown).
TimedCharge TimeOneCharge(double expectedMicroseconds) {
  TimedCharge charge;
  RaiseChargePriority();
  // After the discharge's sleep the port's code and data are cold: raising
  // DTR then takes microseconds of its own, which would widen the start's
  // bracket as a preemption does (and, in a slower build, untrust nearly
  // every charge) and move its midpoint off the moment DTR rose. A status
  // read first runs the same code warm.
  PortModemStatus();
  const double beforeRaise = PortClockMicroseconds();
  PortSetModemLine(ModemLineDtr, 1);
  const double afterRaise = PortClockMicroseconds();
  PortPassMicroseconds(SleepBeforePolling(expectedMicroseconds));
  // A read samples DSR somewhere between the stamps around it, so the edge
  // lies between the start of the last read that saw DSR low and the end
  // of the first that saw it high: preemption within either read widens
  // that bracket too. An edge that came while the charge slept has no low
  // read before it and so no bracket narrow enough to trust.
  const double pollingFrom = PortClockMicroseconds();
  double lastLowStart = afterRaise, lastLowEnd = afterRaise, firstHigh = -1;
  long polls = 0;
  double blockFrom = pollingFrom, fastestBlock = -1;
  for (;;) {
    const double start = PortClockMicroseconds();
    const int status = PortModemStatus();
    const double end = PortClockMicroseconds();
    ++polls;
    if (polls % ReadsPerBlock == 0) {
      if (fastestBlock < 0 || end - blockFrom < fastestBlock) fastestBlock = end - blockFrom;
      blockFrom = end;
    }
    if ((status & ModemStatusDsr) == ModemStatusDsr) {
      firstHigh = end;
      break;
    }
    lastLowStart = start;
    lastLowEnd = end;
    if (end - pollingFrom > PriorityLimitMicroseconds) DropChargePriority();
    if (end - afterRaise > ChargeLimitMicroseconds) break;
  }
  PortSetModemLine(ModemLineDtr, 0);
  DropChargePriority();
  if (firstHigh < 0) {
    charge.fault = SensorFault::DsrNeverRose;
    charge.microseconds = lastLowEnd - afterRaise;
    return charge;
  }
  if (polls == 1 && pollingFrom == afterRaise) charge.fault = SensorFault::DsrAlreadyHigh;
  charge.microseconds = (lastLowStart + firstHigh) / 2 - (beforeRaise + afterRaise) / 2;
  charge.edgeAtMost = firstHigh - beforeRaise;
  charge.readMicroseconds = fastestBlock >= 0
                               ? fastestBlock / static_cast<double>(ReadsPerBlock)
                               : (firstHigh - pollingFrom) / static_cast<double>(polls);
  const double bound = TrustedBracketReads * charge.readMicroseconds;
  charge.trusted = afterRaise - beforeRaise <= bound && firstHigh - lastLowStart <= bound;
  return charge;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The clock-timed charges of one reading, in one opening of the port: each
// followed by a discharge until the network is empty.
void TimeCharges(SensorReading& reading) {
  uint8_t receiveBuffer[SensorPortBufferSize] = {};
  uint8_t transmitBuffer[SensorPortBufferSize] = {};
  if (!OpenSensorPort(receiveBuffer, transmitBuffer, &reading.portFailure)) {
    reading.fault = SensorFault::PortNotOpened;
    return;
  }
  const double factor = SupplyLogFactorNow();
  std::vector<double> trusted, all, trustedReads, allReads;
  // Preemption only lengthens a charge, so the shortest edge seen so far is
  // one the next charge reaches no later.
  double expected = 0;
  while (reading.charges < ChargeTries && static_cast<int>(trusted.size()) < TrustedChargesWanted) {
    const TimedCharge charge = TimeOneCharge(expected);
    const double loweredAt = PortClockMicroseconds();
    ++reading.charges;
    all.push_back(charge.microseconds);
    allReads.push_back(charge.readMicroseconds);
    if (charge.fault != SensorFault::None) {
      reading.fault = charge.fault;
      break;
    }
    if (charge.trusted) {
      trusted.push_back(charge.microseconds);
      trustedReads.push_back(charge.readMicroseconds);
    } else {
      ++reading.untrustedCharges;
    }
    expected = expected == 0 ? charge.edgeAtMost : std::min(expected, charge.edgeAtMost);
    const double empty = EmptyingMicroseconds(NormalisedTime(charge.microseconds, factor));
    PortPassMicroseconds(empty - (PortClockMicroseconds() - loweredAt));
  }
  PortClose();
  if (reading.fault == SensorFault::None && static_cast<int>(trusted.size()) < TrustedChargesWanted)
    reading.fault = SensorFault::TooBusy;
  reading.chargeMicroseconds = Median(trusted.empty() ? all : trusted);
  reading.readMicroseconds = Median(trustedReads.empty() ? allReads : trustedReads);
  reading.normalisedTime = NormalisedTime(reading.chargeMicroseconds, factor);
}

}  // namespace

SensorReading TakeSensorReading(SensorTiming timing) {
  SensorReading reading;
  DischargeSensor();
  if (timing == SensorTiming::Clock) {
    TimeCharges(reading);
    DischargeSensor();
    return reading;
  }
  const ChargeCycle cycle = RunChargeCycle();
  // The levels are read after the port is closed.
  const double factor = SupplyLogFactorNow();
  reading.count = cycle.count;
  reading.normalisedTime = NormalisedTime(cycle.count, factor);
  reading.fault = FaultOfCharge(cycle);
  reading.portFailure = cycle.portFailure;
  reading.chargeMicroseconds = cycle.microseconds;
  reading.readMicroseconds = cycle.microseconds / std::min(cycle.count, ChargePollLimit);
  reading.charges = 1;
  const bool answered = reading.fault == SensorFault::None;
  DischargeSensorUntilEmpty(
      answered ? EmptyingMicroseconds(NormalisedTime(cycle.microseconds, factor)) : 0.0);
  return reading;
}

const char* SensorFaultText(SensorFault fault) {
  switch (fault) {
    case SensorFault::None:
      return "";
    case SensorFault::TooBusy:
      return "the machine is too busy to time the sensor";
    case SensorFault::PortNotOpened:
    case SensorFault::DsrNeverRose:
    case SensorFault::DsrAlreadyHigh:
      break;
  }
  return "the sensor did not answer";
}
