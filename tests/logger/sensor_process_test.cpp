// The sensor seen through the real programs: a simulated series that moves
// with each reading, and the device lock between two processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include "platform/kit/screen_kit.h"
#include "platform/port/serial_port.h"
#include "tests/support/screen_checks.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/workdir_run.h"

namespace {

TEST(SimulatedSeries, WarmsByTheStepWithEachReading) {
  WorkdirRun work;
  work.setSetting("Number", "5");
  work.setSetting("Delay", "0");
  work.setSetting("WriteToFile", "1");
  work.setSetting("ExecuteGnuplot", "0");
  ProcessRun r = work.run(KALVEX_PROGRAM, "F4\nF10\n", {"PAL_COM1=sim:18+0.5"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")),
            "1 18.0 \r\n2 18.5 \r\n3 19.0 \r\n4 19.5 \r\n5 20.0 \r\n");
}

// A pseudo-terminal whose slave another process opens and locks as a
// reading would, for holdMs; the port refuses a pty for its missing modem
// lines, but only once it has the lock. kalvlog's three openings of one
// reading wait once, not each.
class LockedPty : public testing::Test {
 protected:
  WorkdirRun work;
  int master = -1;
  std::string slave;
  pid_t holder = -1;

  void SetUp() override {
    master = OpenPseudoTerminal(&slave);
    ASSERT_GE(master, 0);
    WriteFileBytes(work.dir.file("temperat.dat"), "19.0 \r\n");
  }
  void TearDown() override {
    if (holder > 0) {
      kill(holder, SIGTERM);  // a holder still waiting has done its part
      waitpid(holder, nullptr, 0);
    }
    close(master);
  }

  void HoldLock(int holdMs) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      const char locked = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
      if (write(ready[1], &locked, 1) != 1) _exit(1);
      usleep(static_cast<useconds_t>(holdMs) * 1000);
      _exit(0);
    }
    close(ready[1]);
    char locked = 'n';
    ASSERT_EQ(read(ready[0], &locked, 1), 1);
    close(ready[0]);
    ASSERT_EQ(locked, 'y');
  }

  // kalvlog's run and how long it took, in seconds.
  ProcessRun RunKalvlog(double* seconds) {
    const auto start = std::chrono::steady_clock::now();
    ProcessRun r = work.run(KALVLOG_PROGRAM, "", {"PAL_COM1=" + slave});
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
  }
};

TEST_F(LockedPty, KalvlogGivesUpOnAPortLockedTooLongAsInUse) {
  HoldLock(PortLockWaitMs + 5000);
  double seconds = 0;
  ProcessRun r = RunKalvlog(&seconds);
  EXPECT_EQ(r.exitStatus, 3) << r.err;
  EXPECT_NE(r.err.find(slave + ": in use"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("modem lines"), std::string::npos) << r.err;
  EXPECT_GE(seconds, PortLockWaitMs / 1000.0 - 0.5);
  EXPECT_LT(seconds, PortLockWaitMs / 1000.0 + 4.0);  // one wait, not one per step
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "19.0 \r\n");
}

TEST_F(LockedPty, KalvexSaysInUseUnderItsStatusLine) {
  HoldLock(PortLockWaitMs + 5000);
  ProcessRun r = work.run(KALVEX_PROGRAM, "F3\nsnap busy.pbm\nF10\n", {"PAL_COM1=" + slave});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("busy.pbm"), screen));
  EXPECT_TRUE(AreaShowsText(screen, 50, 170, FontMedium, "sensor not answering"));
  const std::string detail = slave + ": in use by another program";
  EXPECT_TRUE(AreaShowsText(screen, 50, 181, FontSmall, detail.c_str()));
  EXPECT_NE(r.err.find(detail), std::string::npos) << r.err;
}

TEST_F(LockedPty, KalvlogWaitsForALockReleasedInTime) {
  HoldLock(1000);
  double seconds = 0;
  ProcessRun r = RunKalvlog(&seconds);
  // Past the lock, the pty is told apart from a serial port.
  EXPECT_EQ(r.exitStatus, 3) << r.err;
  EXPECT_NE(r.err.find(slave + ": no modem lines"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("in use"), std::string::npos) << r.err;
  EXPECT_GE(seconds, 0.8);
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "19.0 \r\n");
}

// An ending signal during the wait for the lock ends kalvlog at once, by
// the signal (SIGTERM, SIGHUP) or as Ctrl-C does (status 0), with no line
// written; coreutils' timeout sends it after a second.
TEST_F(LockedPty, EndingSignalEndsTheWaitAtOnce) {
  HoldLock(PortLockWaitMs + 5000);
  const struct {
    const char* signal;
    int exitStatus;
  } cases[] = {{"TERM", 128 + SIGTERM}, {"HUP", 128 + SIGHUP}, {"INT", 0}};
  for (const auto& c : cases) {
    ProcessPlan plan;
    plan.program = "/usr/bin/timeout";
    plan.args = {"--preserve-status", "-s", c.signal, "1", KALVLOG_PROGRAM};
    plan.workDir = work.dir.path();
    plan.env = {"PAL_COM1=" + slave, "CGAGRAPH=headless"};
    const auto start = std::chrono::steady_clock::now();
    ProcessRun r = RunProcess(plan);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exitStatus, c.exitStatus) << c.signal << r.err;
    EXPECT_LT(seconds, 2.0) << c.signal;  // the signal came after 1 s
    EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "19.0 \r\n");
  }
}

}  // namespace
