// The simulated sensor network: DSR rises at the status read at which the
// real network, at the given temperature and supply, would reach the DSR
// threshold. Reads are counted, not timed, so the count is the same on every
// machine. The network's state lives for the whole run, across open and close.
#include <cmath>
#include <cstdint>

#include "platform/port/battery.h"
#include "platform/port/port_kind.h"
#include "platform/port/serial_port.h"

namespace {
// The thermistor law the network obeys: t = 5000 at 20 °C, 2500 at 40 °C.
const double SimulatedM = 3181.543;
const double SimulatedB = -2.335759;
const double DsrThresholdVolts = 1.11;
const double KelvinAtZeroCelsius = 273.15;
const int64_t NeverRead = INT64_MAX;

struct NetworkState {
  SimulatedNetwork network;
  bool dtrHigh = false;
  int64_t readsSinceDtrRaised = 0;
  int64_t dsrHighFromRead = NeverRead;  // the read that reaches the threshold
  bool dsrAtLastRead = false;           // for the change flag
};

NetworkState state;

// The first status read, counted from 1 after DTR went high, that finds the
// network at the DSR threshold with the supply the battery gives now.
int64_t ThresholdRead(double celsius) {
  double volts = (ReadBatteryLevel(3) + ReadBatteryLevel(5)) / 100.0;
  double x = -std::log(1.0 - DsrThresholdVolts / volts);
  double reads = std::ceil(std::exp(SimulatedB + SimulatedM / (celsius + KelvinAtZeroCelsius)) * x);
  if (!(reads < 1e18)) return NeverRead;
  return reads < 1.0 ? 1 : static_cast<int64_t>(reads);
}

bool DsrHigh() {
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

int OpenSimulated() {
  state.dsrAtLastRead = DsrHigh();
  return 4;  // a 16550A
}

void SetSimulatedModemLines(int lines, bool on) {
  if ((lines & ModemLineDtr) == 0 || on == state.dtrHigh) return;
  state.dtrHigh = on;
  state.readsSinceDtrRaised = 0;  // DTR low discharges; raised, it starts afresh
  if (on && state.network.dsr == SimulatedNetwork::Dsr::FollowsTemperature)
    state.dsrHighFromRead = ThresholdRead(state.network.celsius);
}

int ReadSimulatedModemStatus() {
  if (state.dtrHigh) ++state.readsSinceDtrRaised;
  bool dsr = DsrHigh();
  int status = dsr ? ModemStatusDsr : 0;
  if (dsr != state.dsrAtLastRead) status |= ModemStatusDeltaDsr;
  state.dsrAtLastRead = dsr;
  return status;
}

void CloseSimulated() {}
}  // namespace

PortKind SimulatedPort(const SimulatedNetwork& network) {
  state = NetworkState{};
  state.network = network;
  return PortKind{OpenSimulated, SetSimulatedModemLines, ReadSimulatedModemStatus, CloseSimulated};
}
