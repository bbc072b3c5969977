#include "platform/port/port_choice.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/port/environment_check.h"

namespace {
const char* const PortVariable = "PAL_COM1";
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

int NeverOpen() { return 0; }
void IgnoreModemLines(int, bool) {}
int NoModemStatus() { return -1; }
void IgnoreClose() {}

struct ChoiceState {
  bool chosen = false;
  PortKind kind{};
};

ChoiceState& Choice() {
  static ChoiceState state;
  return state;
}

PortKind KindFor(const PortChoice& choice) {
  if (choice.kind == PortChoice::Kind::Simulated) return SimulatedPort(choice.network);
  return SerialDevicePort(choice.devicePath);
}

// Chooses from PAL_COM1; a value that cannot be used gives a port that never
// opens rather than some other port.
bool ChooseFromVariable() {
  PortChoice choice;
  bool usable = ParsePortVariable(std::getenv(PortVariable), &choice);
  UsePortKind(usable ? KindFor(choice)
                     : PortKind{NeverOpen, IgnoreModemLines, NoModemStatus, IgnoreClose});
  return usable;
}
}  // namespace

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

const PortKind& ChosenPortKind() {
  if (!Choice().chosen) ChooseFromVariable();
  return Choice().kind;
}

void UsePortKind(const PortKind& kind) {
  Choice().kind = kind;
  Choice().chosen = true;
}

void ForgetPortChoice() { Choice().chosen = false; }

bool CheckSerialPortVariable() {
  if (ChooseFromVariable()) return true;
  std::fprintf(stderr,
               "%s=%s: not a serial device path, sim:T (T in degrees Celsius above "
               "absolute zero), sim:none or sim:stuck\n",
               PortVariable, std::getenv(PortVariable));
  return false;
}
