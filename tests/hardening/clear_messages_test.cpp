// A wrong port or a wrong folder is named with its reason: on the screen
// under the status line, and on stderr, by both programs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

// Where the detail line stands under the status line.
constexpr int DetailX = 50, DetailY = 181;

// name chooses how SetUp makes the port path, and any name not handled there is used as the path
// itself. reason is the text expected after "path: ".
struct PortCase {
  const char* name;
  const char* reason;
};

// Gives gtest the case name when it prints a failing parameter.
void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class WrongPort : public testing::TestWithParam<PortCase> {
 protected:
  WorkdirRun work;
  // -1 means no pseudo-terminal was opened, so TearDown has nothing to close.
  int master = -1;
  std::string path;

  // "pty" uses a pseudo-terminal's slave, "regular file" an empty file, and "missing" a name never
  // created. Other names, such as /dev/null or /, are used as they stand.
  void SetUp() override {
    const std::string name = GetParam().name;
    if (name == "pty") {
      // grantpt and unlockpt must succeed before the slave named by ptsname can be opened.
      master = posix_openpt(O_RDWR | O_NOCTTY);
      ASSERT_GE(master, 0);
      ASSERT_EQ(grantpt(master), 0);
      ASSERT_EQ(unlockpt(master), 0);
      path = ptsname(master);
    } else if (name == "regular file") {
      path = work.dir.file("com1");
      WriteFileBytes(path, "");
    } else if (name == "missing") {
      path = work.dir.file("ttyUSB7");
    } else {
      path = name;
    }
  }
  // The master stays open until the program has run, which keeps the slave device in existence
  // during the test.
  void TearDown() override {
    if (master >= 0) close(master);
  }
  // The path and reason, as both programs print them after "Serial port ".
  std::string told() const { return path + ": " + GetParam().reason; }
};

TEST_P(WrongPort, KalvlogNamesThePathAndTheReason) {
  ProcessRun r = work.run(KALVLOG_PROGRAM, "", {"PAL_COM1=" + path});
  // The logger ends with status 3 and leaves the data file empty.
  EXPECT_EQ(r.exitStatus, 3) << r.err;
  EXPECT_NE(r.err.find("Serial port " + told()), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "");
}

TEST_P(WrongPort, KalvexShowsThePathAndTheReasonAtOnce) {
  // The snapshot comes right after the first F3, so the status and detail lines must be shown at
  // once, not after a retry.
  ProcessRun r = work.run(KALVEX_PROGRAM, "F3\nsnap fault.pbm\nF3\nF10\n", {"PAL_COM1=" + path});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("fault.pbm"), screen));
  EXPECT_TRUE(AreaShowsText(screen, 50, 170, FontMedium, "sensor not answering"));
  EXPECT_TRUE(AreaShowsText(screen, DetailX, DetailY, FontSmall, told().c_str())) << told();
  // On stderr once the screen is given back, once for both readings.
  EXPECT_EQ(r.err.rfind("Serial port " + told() + "; ", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// Five wrong ports, one per way a path can fail to be a usable serial port.
INSTANTIATE_TEST_SUITE_P(Ports, WrongPort,
                         testing::Values(PortCase{"missing", "no such device"},
                                         PortCase{"/dev/null", "not a serial port"},
                                         PortCase{"regular file", "not a serial port"},
                                         PortCase{"/", "not a serial port"},
                                         PortCase{"pty", "no modem lines (a pseudo-terminal?)"}));

// Started in a folder without kalvex.cfg or pictures, as after installing.
struct FolderCase {
  // keepSettings and keepPictures decide what SetUp deletes. status is the expected screen text,
  // and missing is the list expected on stderr.
  const char* name;
  bool keepSettings;
  bool keepPictures;
  const char* status;
  const char* missing;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class WrongFolder : public testing::TestWithParam<FolderCase> {
 protected:
  WorkdirRun work;
  void SetUp() override {
    if (!GetParam().keepSettings) std::remove(work.dir.file("kalvex.cfg").c_str());
    if (!GetParam().keepPictures)
      for (const char* picture : {"temp.kvx", "thermo.kvx", "batt.kvx"})
        std::remove(work.dir.file(picture).c_str());
  }
  // Only the prefix is fixed; the sample folder's path follows it and varies, so the tests check
  // the start and then a fragment.
  std::string told() const {
    return work.dir.path() + ": missing " + GetParam().missing + "; the sample working folder is ";
  }
};

TEST_P(WrongFolder, KalvexSaysWhatIsMissingAndWhereTheSamplesAre) {
  ProcessRun r = work.run(KALVEX_PROGRAM, "snap start.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err.rfind(told(), 0), 0u) << r.err;
  EXPECT_NE(r.err.find("/kalvex/workdir: copy it"), std::string::npos) << r.err;
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("start.pbm"), screen));
  EXPECT_TRUE(AreaShowsText(screen, 50, 170, FontMedium, GetParam().status));
  // The detail line must point to the samples, checked by its opening words.
  EXPECT_TRUE(AreaShowsText(screen, DetailX, DetailY, FontSmall, "samples in /"));
}

// Headless, kalvlog shows no picture and says nothing of them; without
// kalvex.cfg it ends with a setup error that names the folder.
TEST_P(WrongFolder, KalvlogSaysItOnStderr) {
  ProcessRun r = work.run(KALVLOG_PROGRAM, "");
  // Pictures do not matter to the headless logger. With settings kept it must succeed silently;
  // without them it ends with status 6 and names the folder.
  if (GetParam().keepSettings) {
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return;
  }
  EXPECT_EQ(r.exitStatus, 6) << r.err;
  EXPECT_EQ(r.err.rfind("kalvlog: no kalvex.cfg in " + work.dir.path() +
                            ": copy the sample working folder /",
                        0),
            0u)
      << r.err;
}

// Three folder states: nothing, pictures only, and settings only.
INSTANTIATE_TEST_SUITE_P(
    Folders, WrongFolder,
    testing::Values(FolderCase{"empty", false, false, "no kalvex.cfg, pictures",
                               "kalvex.cfg, temp.kvx, thermo.kvx, batt.kvx"},
                    FolderCase{"no settings", false, true, "no kalvex.cfg here", "kalvex.cfg"},
                    FolderCase{"no pictures", true, false, "no pictures here",
                               "temp.kvx, thermo.kvx, batt.kvx"}));

// In a complete working folder nothing is written to stderr, and the status area must be entirely
// unset.
TEST(RightFolder, SaysNothing) {
  WorkdirRun work;
  ProcessRun r = work.run(KALVEX_PROGRAM, "snap start.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "");
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("start.pbm"), screen));
  EXPECT_TRUE(AreaIs(screen, 50, 170, 520, 188, false));
}

}  // namespace
