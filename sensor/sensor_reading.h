// One reading of the sensor, the one step that kalvex's single reading and
// series, kalvlog and kalvlog --check all take: discharge, charge,
// discharge, and whether the result is a reading at all.
//
// Two timings ([Physics] Timing= in kalvex.cfg):
// - Count: the designed reading. Polls of DSR are counted until it rises,
//   and the count, divided by the supply's factor, is the normalised time.
//   A count measures the machine as much as the network: its CPU, its
//   frequency and whatever preempts the loop.
// - Clock: the time from DTR high to the DSR edge on the port's clock, in
//   microseconds, normalised the same way. Preemption only ever makes a
//   time longer, so both ends are stamped before and after: the start
//   around raising DTR, the edge between the last read that saw DSR low and
//   the first that saw it high. A charge whose start or edge took longer
//   than a few of its own status reads had the process off the CPU there
//   and is not trusted; a read's time is its charge's fastest stretch of
//   reads, as a stall while polling must not widen that bound. A reading
//   takes charges until a few are trusted and gives their median; too many
//   untrusted ones are a fault.
// In both timings a discharge after a charge waits until the network is
// empty (ten of its time constants, which the charge just measured), so
// readings in a row do not start from what the last one left.
//
// The temperature is the caller's: CelsiusFromNormalisedTime with m and b
// (temperature_conversion.h), in either timing.
#pragma once

#include "sensor/sensor.h"

enum class SensorTiming { Count, Clock };

struct SensorReading {
  // Microseconds at any supply (clock), or the count so normalised (count);
  // also for a fault, the number the reading came to.
  double normalisedTime = 0;
  SensorFault fault = SensorFault::None;
  // What --check reports: the count (count timing) and the charge's time on
  // the port's clock (the trusted charges' median in clock timing), the time
  // of one status read (in clock timing the trusted charges' median of each
  // charge's fastest stretch of reads), and the charges taken and distrusted.
  double count = DsrNeverSeenCount;
  double chargeMicroseconds = 0;
  double readMicroseconds = 0;
  int charges = 0;
  int untrustedCharges = 0;
  Failure portFailure;  // why COM1 did not open (PortNotOpened), where the port told
};

// How many trusted charges a clock-timed reading wants, and how many it
// tries before it is a fault.
constexpr int TrustedChargesWanted = 3;
constexpr int ChargeTries = 30;
// A clock-timed charge longer than this is a fault, as 9999 polls are.
constexpr double ChargeLimitMicroseconds = 5e6;

// The reading, in the given timing.
SensorReading TakeSensorReading(SensorTiming timing);
// The fault in a few words, for the user ("the sensor did not answer", ...).
const char* SensorFaultText(SensorFault fault);
