// kalvex.cfg as a new user may leave it: junk, empty, huge, a directory. The
// programs run on their defaults and leave the file alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

// Megabytes of the huge file: the sanitizer build reads a tenth of it, as
// slowly as the whole.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t HugeMegabytes = 10;
#else
constexpr std::size_t HugeMegabytes = 100;
#endif

// Bytes of every value but Ctrl-Z, which would end the text at once.
std::string Junk(std::size_t size) {
  std::string bytes(size, '\0');
  uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
    if (c == 0x1A) c = 0x1B;
  }
  return bytes;
}

enum class CfgKind { Junk, Empty, Huge, Directory };

struct CfgCase {
  const char* name;
  CfgKind kind;
};

class BadSettingsFile : public ::testing::TestWithParam<CfgCase> {
 protected:
  WorkdirRun work;
  std::string cfgPath() const { return work.dir.file("kalvex.cfg"); }
  std::string content;  // what kalvex.cfg holds; unused for a directory

  void SetUp() override {
    switch (GetParam().kind) {
      case CfgKind::Junk: content = Junk(4096); break;
      case CfgKind::Empty: content.clear(); break;
      case CfgKind::Huge: content = Junk(HugeMegabytes << 20); break;
      case CfgKind::Directory:
        std::filesystem::remove(cfgPath());
        ASSERT_EQ(mkdir(cfgPath().c_str(), 0755), 0);
        return;
    }
    WriteFileBytes(cfgPath(), content);
  }

  void ExpectCfgUntouched() const {
    if (GetParam().kind == CfgKind::Directory) {
      EXPECT_TRUE(std::filesystem::is_directory(cfgPath()));
      EXPECT_TRUE(std::filesystem::is_empty(cfgPath()));
    } else {
      EXPECT_TRUE(ReadFileBytes(cfgPath()) == content) << "kalvex.cfg changed";
    }
  }
};

TEST_P(BadSettingsFile, KalvexMeasuresAndQuits) {
  ProcessRun r = work.run(KALVEX_PROGRAM, "F3\nsnap shot.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("shot.pbm"), screen));
  // Some reading or the fault notice is shown; the reading area is not blank.
  EXPECT_FALSE(AreaIs(screen, 50, 105, 200, 160, false));
  ExpectCfgUntouched();
}

// None of them has m and b: nothing to make a temperature with, told as a
// setup error in the folder, not as a sensor fault or a data file.
TEST_P(BadSettingsFile, KalvlogCallsItASetupError) {
  ProcessRun r = work.run(KALVLOG_PROGRAM, "");
  EXPECT_EQ(r.exitStatus, 6);
  EXPECT_NE(r.err.find("kalvex.cfg in " + work.dir.path()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("; nothing logged\n"), std::string::npos) << r.err;
  ExpectCfgUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFile,
    ::testing::Values(CfgCase{"Junk", CfgKind::Junk}, CfgCase{"Empty", CfgKind::Empty},
                      CfgCase{"Huge", CfgKind::Huge}, CfgCase{"Directory", CfgKind::Directory}),
    [](const ::testing::TestParamInfo<CfgCase>& c) { return std::string(c.param.name); });

TEST(BadSettingsFileSave, AcceptingOverADirectoryFailsVisibly) {
  WorkdirRun work;
  const std::string cfg = work.dir.file("kalvex.cfg");
  std::filesystem::remove(cfg);
  ASSERT_EQ(mkdir(cfg.c_str(), 0755), 0);
  const auto namesBefore = std::distance(std::filesystem::directory_iterator(work.dir.path()),
                                         std::filesystem::directory_iterator());
  ProcessRun r = work.run(KALVEX_PROGRAM, "F7\nF10\nsnap " + work.dir.file("full.pbm") +
                                              "\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(cfg));
  EXPECT_TRUE(std::filesystem::is_empty(cfg));
  // Only the snapshot is new: no temporary file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work.dir.path()),
                          std::filesystem::directory_iterator()),
            namesBefore + 1);
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("full.pbm"), screen));
  EXPECT_TRUE(AreaShowsText(screen, 50, 170, FontMedium, "settings not saved"));
}

}  // namespace
