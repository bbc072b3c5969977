// The simulated sensor network: DSR rises at the status read at which the
// real network, at the given temperature and supply, would reach the DSR
// threshold. Reads are counted, not timed, so the count is the same on every
// machine, and each read stands for one microsecond of the port's clock. The
// network's state (a SimulatedSensor) lives across open and close.
#include <cmath>
#include <cstdint>

#include "platform/port/battery.h"
#include "platform/port/private/port_kind.h"
#include "platform/port/serial_port.h"

namespace {
const double KelvinAtZeroCelsius = 273.15;
const int64_t NeverRead = INT64_MAX;

// The first status read, counted from 1 after DTR went high, that finds the
// network at the DSR threshold with the supply the battery gives now. At or
// below absolute zero (a falling series run long enough) it never charges.
int64_t ThresholdRead(double celsius) {
  if (!(celsius + KelvinAtZeroCelsius > 0.0)) return NeverRead;
  double x = -std::log(1.0 - SimulatedDsrThresholdVolts / SimulatedSupplyVolts());
  double reads = std::ceil(
      std::exp(SimulatedNetworkB + SimulatedNetworkM / (celsius + KelvinAtZeroCelsius)) * x);
  if (!(reads < 1e18)) return NeverRead;
  return reads < 1.0 ? 1 : static_cast<int64_t>(reads);
}

// The temperature of the reading under way: the first at the network's
// temperature, each later one degreesPerReading further.
double SimulatedCelsius(const SimulatedSensor& state) {
  const int64_t earlier = state.readingsStarted > 0 ? state.readingsStarted - 1 : 0;
  return state.network.celsius + static_cast<double>(earlier) * state.network.degreesPerReading;
}

bool DsrHigh(const SimulatedSensor& state) {
  switch (state.network.dsr) {
    case SimulatedNetwork::Dsr::AlwaysHigh:
      return true;
    case SimulatedNetwork::Dsr::NeverRises:
      return false;
    case SimulatedNetwork::Dsr::FollowsTemperature:
      break;
  }
  return state.dtrHigh && state.readsSinceDtrRaised >= state.dsrHighFromRead;
}

int OpenSimulated(void* port, Failure*) {
  SimulatedSensor& state = *static_cast<SimulatedSensor*>(port);
  state.dsrAtLastRead = DsrHigh(state);
  return 4;  // a 16550A
}

void SetSimulatedModemLines(void* port, int lines, bool on) {
  SimulatedSensor& state = *static_cast<SimulatedSensor*>(port);
  if ((lines & ModemLineDtr) == 0 || on == state.dtrHigh) return;
  state.dtrHigh = on;
  state.readsSinceDtrRaised = 0;  // DTR low discharges; raised, it starts afresh
  if (!on) return;
  ++state.readingsStarted;
  if (state.network.dsr == SimulatedNetwork::Dsr::FollowsTemperature)
    state.dsrHighFromRead = ThresholdRead(SimulatedCelsius(state));
}

int ReadSimulatedModemStatus(void* port) {
  SimulatedSensor& state = *static_cast<SimulatedSensor*>(port);
  state.clock += 1.0;
  if (state.dtrHigh) ++state.readsSinceDtrRaised;
  bool dsr = DsrHigh(state);
  int status = dsr ? ModemStatusDsr : 0;
  if (dsr != state.dsrAtLastRead) status |= ModemStatusDeltaDsr;
  state.dsrAtLastRead = dsr;
  return status;
}

void CloseSimulated(void*) {}

double SimulatedClock(void* port) { return static_cast<SimulatedSensor*>(port)->clock; }

// The counted network empties at once; only its clock moves on. While DTR
// is high it charges as many reads on as the microseconds that passed.
void PassSimulated(void* port, double microseconds) {
  SimulatedSensor& state = *static_cast<SimulatedSensor*>(port);
  if (microseconds <= 0) return;
  state.clock += microseconds;
  if (state.dtrHigh) state.readsSinceDtrRaised += static_cast<int64_t>(microseconds);
}
}  // namespace

double SimulatedSupplyVolts() { return (ReadBatteryLevel(3) + ReadBatteryLevel(5)) / 100.0; }

const PortKind SimulatedPort{"simulated",   OpenSimulated,  SetSimulatedModemLines,
                             ReadSimulatedModemStatus, CloseSimulated, SimulatedClock,
                             PassSimulated};
