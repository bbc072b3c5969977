// One kind of port that can stand behind COM1. PortOpen and friends check
// whether a port is open and hand everything else to the chosen kind.
#pragma once
#include <string>

struct PortKind {
  // Returns 1 to 4 (the kind of UART) when open, else 0. Leaves DTR and RTS.
  int (*open)();
  // Sets (on) or clears the modem-control lines in the mask.
  void (*setModemLines)(int lines, bool on);
  // Line states in the high four bits, and in the low four what changed
  // since the previous read or, for the first read, since open.
  int (*readModemStatus)();
  // Ends the opening; DTR and RTS keep their state.
  void (*close)();
};

// A serial device such as /dev/ttyS0, driven through its modem-line ioctls.
PortKind SerialDevicePort(const std::string& path);

// The simulated sensor network; DSR rises as the real network would at the
// given temperature, never, or is always high. Each call starts a fresh,
// discharged network with DTR low.
struct SimulatedNetwork {
  enum class Dsr { FollowsTemperature, NeverRises, AlwaysHigh };
  Dsr dsr = Dsr::FollowsTemperature;
  double celsius = 20.0;
};
PortKind SimulatedPort(const SimulatedNetwork& network);
