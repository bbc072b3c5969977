// The simulated network in real time (rc:T): a capacitor whose voltage
// follows the monotonic clock. With DTR high it charges toward the supply
// with time constant tau = exp(b + m / T) microseconds, with DTR low it
// discharges toward 0 with the same tau; DSR is high while the voltage is
// at or above the threshold. A status read takes one microsecond after the
// previous read returned and samples DSR as it returns, so a loop that is
// preempted loses reads, not time, as on a real port.
#include <cmath>

#include "platform/base/monotonic_clock.h"
#include "platform/port/private/port_kind.h"
#include "platform/port/serial_port.h"

namespace {
const double KelvinAtZeroCelsius = 273.15;
const double ReadMicroseconds = 1.0;

RealTimeNetwork& Of(void* port) { return *static_cast<RealTimeNetwork*>(port); }

double TimeConstant(const RealTimeNetwork& network) {
  return std::exp(SimulatedNetworkB + SimulatedNetworkM / (network.celsius + KelvinAtZeroCelsius));
}

// The capacitor's voltage at the given time, from its state at the last change.
double VoltsAt(const RealTimeNetwork& network, double now) {
  const double toward = network.dtrHigh ? SimulatedSupplyVolts() : 0.0;
  const double decay = std::exp(-(now - network.changedAt) / TimeConstant(network));
  return toward + (network.volts - toward) * decay;
}

bool DsrAt(const RealTimeNetwork& network, double now) {
  return VoltsAt(network, now) >= SimulatedDsrThresholdVolts;
}

int OpenRealTime(void* port, Failure*) {
  RealTimeNetwork& network = Of(port);
  network.dsrAtLastRead = DsrAt(network, MonotonicMicroseconds());
  return 4;  // a 16550A
}

void SetRealTimeModemLines(void* port, int lines, bool on) {
  RealTimeNetwork& network = Of(port);
  if ((lines & ModemLineDtr) == 0 || on == network.dtrHigh) return;
  const double now = MonotonicMicroseconds();
  network.volts = VoltsAt(network, now);
  network.changedAt = now;
  network.dtrHigh = on;
}

int ReadRealTimeModemStatus(void* port) {
  RealTimeNetwork& network = Of(port);
  const double due = network.lastReadEnd + ReadMicroseconds;
  double now = MonotonicMicroseconds();
  while (now < due) now = MonotonicMicroseconds();
  network.lastReadEnd = now;
  const bool dsr = DsrAt(network, now);
  int status = dsr ? ModemStatusDsr : 0;
  if (dsr != network.dsrAtLastRead) status |= ModemStatusDeltaDsr;
  network.dsrAtLastRead = dsr;
  return status;
}

void CloseRealTime(void*) {}

double RealTimeClock(void*) { return MonotonicMicroseconds(); }

void PassRealTime(void*, double microseconds) { SleepMicroseconds(microseconds); }
}  // namespace

const PortKind RealTimePort{"simulated in real time", OpenRealTime,   SetRealTimeModemLines,
                            ReadRealTimeModemStatus,  CloseRealTime, RealTimeClock,
                            PassRealTime};
