// The kinds of port that can stand behind COM1, shaped like the display
// services: a constant table of operations, each taking the port it works on
// (the kind's own record, kept by whoever chose the port). PortOpen and
// friends check whether a port is open and hand everything else to the kind.
#pragma once
#include <cstdint>
#include <string>

#include "files/failure.h"

struct PortKind {
  const char* name;
  // Returns 1 to 4 (the kind of UART) when open, else 0 with *failure
  // telling why where the kind can (a Port kind of failure naming the
  // device). Leaves DTR and RTS.
  int (*open)(void* port, Failure* failure);
  // Sets (on) or clears the modem-control lines in the mask (ModemLineDtr,
  // ModemLineRts); other bits are not passed on.
  void (*setModemLines)(void* port, int lines, bool on);
  // Line states in the high four bits, and in the low four what changed
  // since the previous read or, for the first read, since open.
  int (*readModemStatus)(void* port);
  // Ends the opening; DTR and RTS keep their state.
  void (*close)(void* port);
  // The port's own clock in microseconds: the monotonic clock for a port
  // that works in real time, the number of status reads (each standing for
  // a microsecond) for the counted simulation. Only differences count.
  double (*clockMicroseconds)(void* port);
  // Lets that much of the port's clock pass (a discharge's wait for the
  // network to empty, a long charge's sleep before its edge): a sleep in
  // real time, a step of a counted clock. Nothing for 0 or less.
  void (*pass)(void* port, double microseconds);
};

// A serial device such as /dev/ttyS0, driven through its modem-line ioctls.
// Its descriptor is kept from the first open to the end of the run; it is
// locked (flock) while a reading runs, see serial_port.h.
struct SerialDevice {
  std::string path;
  int fd = -1;
  bool locked = false;       // this process holds the device's lock
  bool lockGivenUp = false;  // the last wait for the lock ran out
  long releasedAtMs = 0;     // when this process last gave the lock back
  bool dtrLowered = false;   // what the current opening did to DTR
  bool dtrRaised = false;
  bool chargedBefore = false;  // the previous opening raised DTR
  bool hasCounters = false;  // the driver counts transitions (TIOCGICOUNT)
  int counters[4] = {};      // CTS, DSR, RI and DCD transitions at the previous read
  int lineStates = 0;        // at the previous read, in the status byte's layout
};
extern const PortKind SerialDevicePort;  // port: a SerialDevice
// The device's driver as sysfs names it, "" where it names none.
std::string SerialDeviceDriver(const std::string& path);
// Points the device at the path; a descriptor held for another path is closed.
void AimSerialDevice(SerialDevice& device, const std::string& path);

// The simulated networks' DSR threshold (their law: serial_port.h).
constexpr double SimulatedDsrThresholdVolts = 1.11;
// The supply that the battery levels give now, in volts.
double SimulatedSupplyVolts();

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
  double clock = 0;  // microseconds: one per status read, plus what passed
  bool dtrHigh = false;
  int64_t readsSinceDtrRaised = 0;
  int64_t dsrHighFromRead = INT64_MAX;  // the read that reaches the threshold
  bool dsrAtLastRead = false;           // for the change flag
  int64_t readingsStarted = 0;          // times DTR was raised after a discharge
};
extern const PortKind SimulatedPort;  // port: a SimulatedSensor

// The same network in real time (rc:T): its capacitor's voltage follows the
// monotonic clock. A fresh one is empty with DTR low.
struct RealTimeNetwork {
  double celsius = 20.0;
  bool dtrHigh = false;
  double volts = 0.0;         // the capacitor's voltage at changedAt
  double changedAt = 0.0;     // monotonic microseconds of the last DTR change
  double lastReadEnd = 0.0;   // when the previous status read returned
  bool dsrAtLastRead = false;  // for the change flag
};
extern const PortKind RealTimePort;  // port: a RealTimeNetwork
