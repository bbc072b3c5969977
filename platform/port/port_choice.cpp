#include "platform/port/port_choice.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
const char* const SimulatedPrefix = "sim:";
const double AbsoluteZeroCelsius = -273.15;

// Optional sign, digits, optional point and digits; at least one digit.
bool IsDecimalNumber(const char* text) {
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  int digits = 0;
  while (*p >= '0' && *p <= '9') ++p, ++digits;
  if (*p == '.') ++p;
  while (*p >= '0' && *p <= '9') ++p, ++digits;
  return digits > 0 && *p == '\0';
}

bool ParseSimulatedNetwork(const char* text, SimulatedNetwork* network) {
  if (std::strcmp(text, "none") == 0) {
    network->dsr = SimulatedNetwork::Dsr::NeverRises;
    return true;
  }
  if (std::strcmp(text, "stuck") == 0) {
    network->dsr = SimulatedNetwork::Dsr::AlwaysHigh;
    return true;
  }
  if (!IsDecimalNumber(text)) return false;
  char* end = nullptr;
  double celsius = std::strtod(text, &end);
  // Below absolute zero the thermistor law has no meaning.
  if (*end != '\0' || !std::isfinite(celsius) || celsius <= AbsoluteZeroCelsius) return false;
  network->dsr = SimulatedNetwork::Dsr::FollowsTemperature;
  network->celsius = celsius;
  return true;
}

int NeverOpen(void*) { return 0; }
void IgnoreModemLines(void*, int, bool) {}
int NoModemStatus(void*) { return -1; }
void IgnoreClose(void*) {}

const PortKind UnusablePort{"unusable", NeverOpen, IgnoreModemLines, NoModemStatus, IgnoreClose};

// The records of the ports PAL_COM1 can choose, kept for the whole run: the
// device keeps its descriptor across choices of the same path.
struct ChoiceState {
  bool chosen = false;
  Com1Port com1{&UnusablePort, nullptr};
  SerialDevice device;
  SimulatedSensor sensor;
};

ChoiceState& Choice() {
  static ChoiceState state;
  return state;
}

Com1Port PortFor(const PortChoice& choice) {
  ChoiceState& state = Choice();
  if (choice.kind == PortChoice::Kind::Simulated) {
    state.sensor = SimulatedSensor{};
    state.sensor.network = choice.network;
    return {&SimulatedPort, &state.sensor};
  }
  AimSerialDevice(state.device, choice.devicePath);
  return {&SerialDevicePort, &state.device};
}

}  // namespace

bool ChoosePortFromVariable() {
  PortChoice choice;
  bool usable = ParsePortVariable(std::getenv(PortVariable), &choice);
  const Com1Port com1 = usable ? PortFor(choice) : Com1Port{&UnusablePort, nullptr};
  PutPortBehindCom1(*com1.kind, com1.port);
  return usable;
}

bool ParsePortVariable(const char* value, PortChoice* choice) {
  PortChoice parsed;
  if (value != nullptr) {
    if (*value == '\0') return false;
    size_t prefixLength = std::strlen(SimulatedPrefix);
    if (std::strncmp(value, SimulatedPrefix, prefixLength) == 0) {
      parsed.kind = PortChoice::Kind::Simulated;
      if (!ParseSimulatedNetwork(value + prefixLength, &parsed.network)) return false;
    } else {
      parsed.devicePath = value;
    }
  }
  *choice = parsed;
  return true;
}

Com1Port ChosenPort() {
  if (!Choice().chosen) ChoosePortFromVariable();
  return Choice().com1;
}

void PutPortBehindCom1(const PortKind& kind, void* port) {
  Choice().com1 = Com1Port{&kind, port};
  Choice().chosen = true;
}

void ForgetPortChoice() { Choice().chosen = false; }
