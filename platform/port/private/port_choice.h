// Which port stands behind COM1: chosen once per run from PAL_COM1, by the
// start-up check or else by the first PortOpen.
#pragma once
#include <string>

#include "platform/port/private/port_kind.h"

constexpr const char* PortVariable = "PAL_COM1";
// The device behind COM1 when PAL_COM1 is unset.
constexpr const char* DefaultPortDevice = "/dev/ttyS0";

struct PortChoice {
  enum class Kind { SerialDevice, Simulated, RealTime };
  Kind kind = Kind::SerialDevice;
  std::string devicePath = DefaultPortDevice;
  SimulatedNetwork network;
};

// Unset (nullptr): DefaultPortDevice. "sim:T" (T a decimal number of
// degrees Celsius above absolute zero), "sim:T+S" and "sim:T-S" (starting
// at T, S degrees up or down with each reading after the first),
// "sim:none", "sim:stuck": the simulated network. "rc:T": the same network
// in real time, at a constant T (network.celsius). Any other non-empty
// value: the path of a serial device.
bool ParsePortVariable(const char* value, PortChoice* choice);

// A port behind COM1: its kind, and the record the kind's operations take.
struct Com1Port {
  const PortKind* kind;
  void* port;
};

// Chooses the port from PAL_COM1 now, also over an earlier choice (tests
// that change it). False when the value cannot be used: then a port that
// never opens stands behind COM1 rather than some other.
bool ChoosePortFromVariable();
// The port chosen for this run, choosing it now if nothing chose it yet.
Com1Port ChosenPort();
// The hook for a test's own port: puts that kind and record behind COM1
// until a port is chosen again. The record stays the caller's and must
// outlive it.
void PutPortBehindCom1(const PortKind& kind, void* port);
