/*
 * Turns PAL_COM1 into the port behind COM1. ParsePortVariable recognises the "sim:" and "rc:"
 * prefixes and takes any other value as a device path. ChoosePortFromVariable builds the matching
 * record in one function-local state that lasts the whole run and records it through
 * PutPortBehindCom1. A value that fails to parse puts UnusablePort there instead, whose open
 * always returns 0. ChosenPort makes the choice lazily on first use, and after that returns
 * whatever was last recorded.
 */
#include "platform/port/private/port_choice.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const char* const SimulatedPrefix = "sim:";
const char* const RealTimePrefix = "rc:";
const double AbsoluteZeroCelsius = -273.15;

// Optional sign, digits, optional point and digits; at least one digit.
bool IsDecimalNumber(const char* text) {
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  int digits = 0;
  while (*p >= '0' && *p <= '9') ++p, ++digits;
  if (*p == '.') ++p;
  while (*p >= '0' && *p <= '9') ++p, ++digits;
  // For example "1.", ".5" and "+3" pass, while "." and "" fail (no digits) and "1e3" fails, so
  // strtod never sees exponents.
  return digits > 0 && *p == '\0';
}

// A decimal number as a whole, into value.
bool ParseDecimal(const std::string& text, double* value) {
  if (!IsDecimalNumber(text.c_str())) return false;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  // A very long digit string overflows strtod to infinity, which isfinite rejects.
  return *end == '\0' && std::isfinite(*value);
}

// "T", or "T+S" / "T-S": T degrees, moving S degrees with each reading.
bool ParseSimulatedNetwork(const char* text, SimulatedNetwork* network) {
  if (std::strcmp(text, "none") == 0) {
    network->dsr = SimulatedNetwork::Dsr::NeverRises;
    return true;
  }
  if (std::strcmp(text, "stuck") == 0) {
    network->dsr = SimulatedNetwork::Dsr::AlwaysHigh;
    return true;
  }
  const std::string whole = text;
  // The step's sign is the first '+' or '-' after T's own optional sign.
  const size_t stepSign = whole.find_first_of("+-", 1);
  double celsius = 0.0, step = 0.0;
  if (!ParseDecimal(whole.substr(0, stepSign), &celsius)) return false;
  if (stepSign != std::string::npos) {
    const std::string magnitude = whole.substr(stepSign + 1);
    // Blocks a doubled sign such as "20+-1", which ParseDecimal would otherwise accept as -1.
    if (magnitude.empty() || magnitude[0] == '+' || magnitude[0] == '-') return false;
    if (!ParseDecimal(magnitude, &step)) return false;
    if (whole[stepSign] == '-') step = -step;
  }
  // Below absolute zero the thermistor law has no meaning.
  if (celsius <= AbsoluteZeroCelsius) return false;
  network->dsr = SimulatedNetwork::Dsr::FollowsTemperature;
  network->celsius = celsius;
  network->degreesPerReading = step;
  return true;
}

// UnusablePort's operations: it never opens, has no modem status (-1), its clock reads 0 and
// passing time does nothing.
int NeverOpen(void*, Failure*) { return 0; }
void IgnoreModemLines(void*, int, bool) {}
int NoModemStatus(void*) { return -1; }
void IgnoreClose(void*) {}
double NoClock(void*) { return 0.0; }
void NothingPasses(void*, double) {}

const PortKind UnusablePort{"unusable",  NeverOpen, IgnoreModemLines, NoModemStatus,
                            IgnoreClose, NoClock,   NothingPasses};

// The records of the ports PAL_COM1 can choose, kept for the whole run: the
// device keeps its descriptor across choices of the same path.
struct ChoiceState {
  // False until PutPortBehindCom1 records a port; ChosenPort chooses from PAL_COM1 only while it
  // is false.
  bool chosen = false;
  Com1Port com1{&UnusablePort, nullptr};
  // Kept across choices, so AimSerialDevice can keep its descriptor when the path is unchanged.
  SerialDevice device;
  SimulatedSensor sensor;
  RealTimeNetwork realTime;
};

ChoiceState& Choice() {
  static ChoiceState state;
  return state;
}

Com1Port PortFor(const PortChoice& choice) {
  ChoiceState& state = Choice();
  if (choice.kind == PortChoice::Kind::Simulated) {
    // Each simulated choice starts from a fresh sensor, so DTR and read counts do not carry over
    // from an earlier choice.
    state.sensor = SimulatedSensor{};
    state.sensor.network = choice.network;
    return {&SimulatedPort, &state.sensor};
  }
  if (choice.kind == PortChoice::Kind::RealTime) {
    state.realTime = RealTimeNetwork{};
    state.realTime.celsius = choice.network.celsius;
    return {&RealTimePort, &state.realTime};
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
    // An empty value is rejected, while an unset one keeps PortChoice's defaults.
    if (*value == '\0') return false;
    size_t prefixLength = std::strlen(SimulatedPrefix);
    if (std::strncmp(value, SimulatedPrefix, prefixLength) == 0) {
      parsed.kind = PortChoice::Kind::Simulated;
      if (!ParseSimulatedNetwork(value + prefixLength, &parsed.network)) return false;
    } else if (std::strncmp(value, RealTimePrefix, std::strlen(RealTimePrefix)) == 0) {
      // A constant temperature only: one reading takes several charges.
      parsed.kind = PortChoice::Kind::RealTime;
      const char* celsius = value + std::strlen(RealTimePrefix);
      // "rc:" takes only a constant T: "rc:none", "rc:stuck" and "rc:20+1" fail.
      if (!ParseSimulatedNetwork(celsius, &parsed.network) ||
          parsed.network.dsr != SimulatedNetwork::Dsr::FollowsTemperature ||
          parsed.network.degreesPerReading != 0.0)
        return false;
    } else {
      parsed.devicePath = value;
    }
  }
  *choice = parsed;
  return true;
}

// Parses on its own without choosing a port; returns "" unless the value names a serial device.
std::string PortDriverName() {
  PortChoice choice;
  if (!ParsePortVariable(std::getenv(PortVariable), &choice) ||
      choice.kind != PortChoice::Kind::SerialDevice)
    return "";
  return SerialDeviceDriver(choice.devicePath);
}

Com1Port ChosenPort() {
  if (!Choice().chosen) ChoosePortFromVariable();
  return Choice().com1;
}

void PutPortBehindCom1(const PortKind& kind, void* port) {
  // Only the kind's address is kept, so the kind must live for the rest of the run.
  Choice().com1 = Com1Port{&kind, port};
  Choice().chosen = true;
}
