// The state that tests/support/modem_lines_preload.cpp shares between the
// processes it is preloaded into, in a file the test creates (zeroed, of
// sizeof(FakeModemState)) and names in FAKE_MODEM_STATE.
//
// The preload gives the pseudo-terminal named in FAKE_MODEM_PTY the modem
// lines of a serial port: DTR set and cleared by TIOCMBIS/TIOCMBIC/TIOCMSET
// and read back by TIOCMGET, and DSR high once DTR has been high for
// FakeDsrDelayNs, a network that empties at once. Each TIOCMGET takes a
// microsecond, as a built-in port's does. As Linux does for a serial port,
// an open of the pty raises DTR unless its speed is 0 (B0), and setting the
// speed to 0 drops DTR. Every change of DTR is logged with the process that
// made it. With FAKE_MODEM_OPEN_LOG set, every path opened is appended to
// that file, a line each.
#pragma once
#include <cstdint>

constexpr int64_t FakeDsrDelayNs = 500000;
constexpr int FakeModemEventsMax = 16384;

enum FakeModemEventKind : int32_t { DtrRaised = 1, DtrLowered = 2, OpenRaisedDtr = 3 };

struct FakeModemEvent {
  int32_t pid;
  int32_t kind;
  int64_t ns;  // CLOCK_MONOTONIC
};

struct FakeModemState {
  int32_t lock;  // a spin lock over the rest
  int32_t dtrHigh;
  int64_t dtrRaisedNs;
  int32_t eventCount;
  FakeModemEvent events[FakeModemEventsMax];
};
