// The kinds of port that can stand behind COM1, shaped like the display
// services: a constant table of operations, each taking the port it works on
// (the kind's own record, kept by whoever chose the port). PortOpen and
// friends check whether a port is open and hand everything else to the kind.
#pragma once
#include <cstdint>
#include <string>

struct PortKind {
  const char* name;
  // Returns 1 to 4 (the kind of UART) when open, else 0. Leaves DTR and RTS.
  int (*open)(void* port);
  // Sets (on) or clears the modem-control lines in the mask (ModemLineDtr,
  // ModemLineRts); other bits are not passed on.
  void (*setModemLines)(void* port, int lines, bool on);
  // Line states in the high four bits, and in the low four what changed
  // since the previous read or, for the first read, since open.
  int (*readModemStatus)(void* port);
  // Ends the opening; DTR and RTS keep their state.
  void (*close)(void* port);
};

// A serial device such as /dev/ttyS0, driven through its modem-line ioctls.
// Its descriptor is kept from the first open to the end of the run.
struct SerialDevice {
  std::string path;
  int fd = -1;
  bool permissionNoticeGiven = false;
  bool hasCounters = false;  // the driver counts transitions (TIOCGICOUNT)
  int counters[4] = {};      // CTS, DSR, RI and DCD transitions at the previous read
  int lineStates = 0;        // at the previous read, in the status byte's layout
};
extern const PortKind SerialDevicePort;  // port: a SerialDevice
// Points the device at the path; a descriptor held for another path is closed.
void AimSerialDevice(SerialDevice& device, const std::string& path);

// The simulated sensor network; DSR rises as the real network would at the
// given temperature, never, or is always high.
struct SimulatedNetwork {
  enum class Dsr { FollowsTemperature, NeverRises, AlwaysHigh };
  Dsr dsr = Dsr::FollowsTemperature;
  double celsius = 20.0;
};
// A simulated network's state; a fresh one is discharged with DTR low.
struct SimulatedSensor {
  SimulatedNetwork network;
  bool dtrHigh = false;
  int64_t readsSinceDtrRaised = 0;
  int64_t dsrHighFromRead = INT64_MAX;  // the read that reaches the threshold
  bool dsrAtLastRead = false;           // for the change flag
};
extern const PortKind SimulatedPort;  // port: a SimulatedSensor
