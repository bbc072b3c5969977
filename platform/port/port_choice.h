// Which port stands behind COM1: chosen once per run from PAL_COM1, by the
// start-up check or else by the first PortOpen.
#pragma once
#include <string>

#include "platform/port/port_kind.h"

struct PortChoice {
  enum class Kind { SerialDevice, Simulated };
  Kind kind = Kind::SerialDevice;
  std::string devicePath = "/dev/ttyS0";
  SimulatedNetwork network;
};

// Unset (nullptr): /dev/ttyS0. "sim:T" (T a decimal number of degrees
// Celsius above absolute zero), "sim:none", "sim:stuck": the simulated
// network. Any other non-empty value: the path of a serial device.
bool ParsePortVariable(const char* value, PortChoice* choice);

// The kind chosen for this run, choosing it now if nothing chose it yet.
const PortKind& ChosenPortKind();
// Puts the given kind behind COM1 for the rest of the run (the tests' ports).
void UsePortKind(const PortKind& kind);
// Lets the next use choose again from PAL_COM1 (tests that change it).
void ForgetPortChoice();
