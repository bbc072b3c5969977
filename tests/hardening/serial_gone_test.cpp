// The serial device named by PAL_COM1 goes away between readings: what is
// read afterwards is a sensor fault, never a temperature.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

// The device the link points at: the slave of a fresh pty (refused as a
// serial port, as no machine's real port may be touched by a test). The pty
// is kept open for the test's time.
class SerialTarget {
 public:
  SerialTarget() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) path_ = ptsname(master_);
  }
  ~SerialTarget() {
    if (master_ >= 0) close(master_);
  }
  SerialTarget(const SerialTarget&) = delete;
  SerialTarget& operator=(const SerialTarget&) = delete;
  const std::string& path() const { return path_; }

 private:
  int master_ = -1;
  std::string path_;
};

class SerialGone : public ::testing::Test {
 protected:
  WorkdirRun work;
  SerialTarget target;
  std::string link() const { return work.dir.file("com1"); }
  void SetUp() override {
    ASSERT_FALSE(target.path().empty());
    ASSERT_EQ(symlink(target.path().c_str(), link().c_str()), 0);
  }
};

TEST_F(SerialGone, KalvexReadsAFaultOnceTheLinkIsRemoved) {
  // A one-reading series whose batch file removes the link, then F3.
  work.setSetting("Number", "1");
  work.setSetting("Delay", "0");
  work.setSetting("WriteToFile", "0");
  WriteFileBytes(work.dir.file("gnuplot.bat"), "rm -f com1\n");
  WriteFileBytes(work.dir.file("temperat.dat"), "1 19.0 \r\n");
  ProcessRun r = work.run(KALVEX_PROGRAM, "F4\nF3\nsnap after.pbm\nF10\n",
                          {"PAL_COM1=" + link()});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  ASSERT_FALSE(FileExists(link()));
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("after.pbm"), screen));
  EXPECT_TRUE(AreaShowsText(screen, 50, 170, FontMedium, "sensor not answering"));
  EXPECT_FALSE(AreaShowsText(screen, 50, 105, FontMedium, "20.0 \xF8" "C"));
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "1 19.0 \r\n");
}

TEST_F(SerialGone, KalvlogReportsASensorFaultOnceTheLinkIsRemoved) {
  WriteFileBytes(work.dir.file("temperat.dat"), "19.0 \r\n");
  work.run(KALVLOG_PROGRAM, "", {"PAL_COM1=" + link()});
  const std::string afterFirst = ReadFileBytes(work.dir.file("temperat.dat"));
  ASSERT_EQ(unlink(link().c_str()), 0);
  ProcessRun r = work.run(KALVLOG_PROGRAM, "", {"PAL_COM1=" + link()});
  EXPECT_EQ(r.exitStatus, 3) << r.err;
  EXPECT_NE(r.err.find("sensor"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), afterFirst);
}

}  // namespace
