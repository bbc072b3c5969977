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

// For a kind whose open fails: why, for the user (LastPortOpenProblem in
// serial_port.h). The device names the port; reason and advice are a few words.
void ReportPortOpenProblem(const std::string& device, const std::string& reason,
                           const std::string& advice);

// A serial device such as /dev/ttyS0, driven through its modem-line ioctls.
// Its descriptor is kept from the first open to the end of the run; it is
// locked (flock) while a reading runs, see serial_port.h.
struct SerialDevice {
  std::string path;
  int fd = -1;
  std::string problemTold;   // the last problem kept for stderr, so it is told once
  bool locked = false;       // this process holds the device's lock
  bool lockGivenUp = false;  // the last wait for the lock ran out
  bool dtrLowered = false;   // what the current opening did to DTR
  bool dtrRaised = false;
  bool chargedBefore = false;  // the previous opening raised DTR
  bool hasCounters = false;  // the driver counts transitions (TIOCGICOUNT)
  int counters[4] = {};      // CTS, DSR, RI and DCD transitions at the previous read
  int lineStates = 0;        // at the previous read, in the status byte's layout
};
extern const PortKind SerialDevicePort;  // port: a SerialDevice
// Points the device at the path; a descriptor held for another path is closed.
void AimSerialDevice(SerialDevice& device, const std::string& path);

// The simulated sensor network; DSR rises as the real network would at the
// given temperature, never, or is always high. The temperature moves by
// degreesPerReading with each reading after the first.
struct SimulatedNetwork {
  enum class Dsr { FollowsTemperature, NeverRises, AlwaysHigh };
  Dsr dsr = Dsr::FollowsTemperature;
  double celsius = 20.0;
  double degreesPerReading = 0.0;
};
// A simulated network's state; a fresh one is discharged with DTR low.
struct SimulatedSensor {
  SimulatedNetwork network;
  bool dtrHigh = false;
  int64_t readsSinceDtrRaised = 0;
  int64_t dsrHighFromRead = INT64_MAX;  // the read that reaches the threshold
  bool dsrAtLastRead = false;           // for the change flag
  int64_t readingsStarted = 0;          // times DTR was raised after a discharge
};
extern const PortKind SimulatedPort;  // port: a SimulatedSensor
