// Image files that a new user broke: a directory, an empty file, a file cut
// short. The programs start, measure and end as usual, only without that
// picture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

// The three ways SetUp spoils an image file.
enum class Damage { Directory, Empty, Truncated };

struct ImageCase {
  const char* file;
  Damage damage;
};

class BadImage : public ::testing::TestWithParam<ImageCase> {
 protected:
  WorkdirRun work;
  // The image is read first. More than 20 bytes are required so that cutting to a third leaves a
  // file that is non-empty but short, e.g. 300 bytes cut to 100.
  void SetUp() override {
    const std::string path = work.dir.file(GetParam().file);
    const std::string bytes = ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 20u);
    switch (GetParam().damage) {
      case Damage::Directory:
        // The file is removed first because mkdir fails on a name that already exists.
        std::filesystem::remove(path);
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        break;
      case Damage::Empty: WriteFileBytes(path, ""); break;
      case Damage::Truncated: WriteFileBytes(path, bytes.substr(0, bytes.size() / 3)); break;
    }
  }
};

TEST_P(BadImage, KalvexStillMeasures) {
  ProcessRun r = work.run(KALVEX_PROGRAM, "F3\nsnap shot.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("shot.pbm"), screen));
  // "\xF8" and "C" are split because "\xF8C" would be read as one hex escape. The reading must
  // still appear as text in the measured area.
  EXPECT_TRUE(AreaShowsText(screen, 50, 105, FontMedium, "20.0 \xF8" "C"));
}

TEST_P(BadImage, KalvlogStillLogs) {
  ProcessRun r = work.run(KALVLOG_PROGRAM, "");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // Damaged pictures must not change the log: exactly one reading line, as with intact images.
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "20.0 \r\n");
}

// Turns "temp.kvx" with Damage::Truncated into "temp_kvx_truncated", since test names take no
// dots. The suffix array follows the enum's order, so a new Damage value needs an entry here too.
std::string CaseName(const ::testing::TestParamInfo<ImageCase>& c) {
  std::string name = c.param.file;
  name[name.find('.')] = '_';
  const char* const damages[] = {"_directory", "_empty", "_truncated"};
  return name + damages[static_cast<int>(c.param.damage)];
}

// Every image file is paired with every kind of damage: twelve cases.
INSTANTIATE_TEST_SUITE_P(
    Files, BadImage,
    ::testing::Values(ImageCase{"temp.kvx", Damage::Directory}, ImageCase{"temp.kvx", Damage::Empty},
                      ImageCase{"temp.kvx", Damage::Truncated},
                      ImageCase{"thermo.kvx", Damage::Directory},
                      ImageCase{"thermo.kvx", Damage::Empty},
                      ImageCase{"thermo.kvx", Damage::Truncated},
                      ImageCase{"batt.kvx", Damage::Directory}, ImageCase{"batt.kvx", Damage::Empty},
                      ImageCase{"batt.kvx", Damage::Truncated},
                      ImageCase{"kalvex.icn", Damage::Directory},
                      ImageCase{"kalvex.icn", Damage::Empty},
                      ImageCase{"kalvex.icn", Damage::Truncated}),
    CaseName);

}  // namespace
