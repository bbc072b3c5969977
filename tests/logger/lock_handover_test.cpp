// The device lock between a series and a kalvlog, on a pseudo-terminal given
// a serial port's modem lines by tests/support/modem_lines_preload.cpp:
// kalvlog gets the lock while a series with Delay 0 runs, and no open of
// either moves DTR in the middle of the other's reading. And -d refuses a
// character device that is no tty before it opens it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/modem_lines_preload.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/workdir_run.h"

namespace {

class ModemPty : public testing::Test {
 protected:
  TempDir shared;
  int master = -1;
  std::string slave;
  FakeModemState* state = nullptr;

  void SetUp() override {
    master = OpenPseudoTerminal(&slave);
    ASSERT_GE(master, 0);
    const int fd = open(StatePath().c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, sizeof(FakeModemState)), 0);
    void* map = mmap(nullptr, sizeof(FakeModemState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    ASSERT_NE(map, MAP_FAILED);
    state = static_cast<FakeModemState*>(map);
  }
  void TearDown() override {
    if (state != nullptr) munmap(state, sizeof(FakeModemState));
    close(master);
  }
  std::string StatePath() const { return shared.file("modem_state"); }
  std::vector<std::string> Environment() const {
    // The sanitizer's runtime must come first; the preload need not.
    return {"PAL_COM1=" + slave, "LD_PRELOAD=" MODEM_LINES_PRELOAD,
            "FAKE_MODEM_PTY=" + slave, "FAKE_MODEM_STATE=" + StatePath(),
            "ASAN_OPTIONS=verify_asan_link_order=0"};
  }
  int Events() const { return __atomic_load_n(&state->eventCount, __ATOMIC_ACQUIRE); }
};

TEST_F(ModemPty, KalvlogGetsTheLockDuringASeriesAndMovesNoDtrOfItsReadings) {
  WorkdirRun series;
  series.setSetting("Number", "60");
  series.setSetting("Delay", "0");
  series.setSetting("WriteToFile", "1");
  series.setSetting("ExecuteGnuplot", "0");
  ProcessRun seriesRun;
  std::thread seriesThread(
      [&] { seriesRun = series.run(KALVEX_PROGRAM, "F4\nF10\n", Environment()); });
  // Some readings of the series first: each raises DTR once.
  for (int i = 0; i < 500 && Events() < 12; ++i) usleep(10000);
  ASSERT_GE(Events(), 12) << "the series did not start";
  const pid_t seriesPid = state->events[0].pid;

  WorkdirRun single;
  const auto start = std::chrono::steady_clock::now();
  ProcessRun logged = single.run(KALVLOG_PROGRAM, "", Environment(), {"--print"});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int eventsAfterKalvlog = Events();
  seriesThread.join();
  EXPECT_EQ(logged.exitStatus, 0) << logged.err;
  EXPECT_NE(logged.out.find(" \xC2\xB0""C"), std::string::npos) << logged.out;
  EXPECT_EQ(seriesRun.exitStatus, 0) << seriesRun.err;
  EXPECT_LT(seconds, 3.0);
  // The series went on after kalvlog ended: it had the lock in between.
  EXPECT_GT(Events(), eventsAfterKalvlog + 4);

  int seriesReadings = 0, kalvlogCharges = 0, openRaises = 0;
  for (int i = 0; i < Events(); ++i) {
    const FakeModemEvent& event = state->events[i];
    if (event.kind == OpenRaisedDtr) ++openRaises;
    if (event.kind != DtrRaised) continue;
    if (event.pid == seriesPid) {
      ++seriesReadings;
      // Nothing but the series moves DTR from its charge to its discharge.
      ASSERT_LT(i + 1, Events());
      EXPECT_EQ(state->events[i + 1].pid, seriesPid) << "event " << i;
      EXPECT_EQ(state->events[i + 1].kind, DtrLowered) << "event " << i;
    } else {
      ++kalvlogCharges;
    }
  }
  EXPECT_EQ(seriesReadings, 60);
  EXPECT_EQ(kalvlogCharges, 1);
  // Only the series' first open, of a pty still at its speed, raised DTR;
  // from then on the port's speed is 0 and no open moves it.
  EXPECT_EQ(openRaises, 1);
  EXPECT_EQ(state->events[0].kind, OpenRaisedDtr);
}

// A character device that is no tty is refused by its sysfs subsystem,
// before any open: opening some acts (a watchdog starts).
TEST_F(ModemPty, CharacterDeviceThatIsNoTtyIsNeverOpened) {
  for (const char* device : {"/dev/null", "/dev/zero", "/dev/urandom"}) {
    const std::string log = shared.file("opens");
    unlink(log.c_str());
    WorkdirRun work;
    std::vector<std::string> env = Environment();
    env.push_back("FAKE_MODEM_OPEN_LOG=" + log);
    ProcessRun r = work.run(KALVLOG_PROGRAM, "", env, {"-d", device});
    EXPECT_EQ(r.exitStatus, 3) << device << r.err;
    EXPECT_NE(r.err.find(std::string(device) + ": not a serial port"), std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFileBytes(log).find(std::string(device) + "\n"), std::string::npos) << device;
  }
}

}  // namespace
