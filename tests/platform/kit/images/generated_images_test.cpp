// The committed image files are what the generator makes, and the pictures
// fit the places where the program draws them.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/kit/images/case_name.h"
#include "tests/support/run_process.h"
#include "tools/imagegen/pictures.h"

namespace {

TEST(GeneratedImages, CommittedFilesAreUpToDate) {
  TempDir dir;
  ProcessPlan plan;
  plan.program = KALVEX_IMAGEGEN;
  plan.args = {dir.path()};
  const ProcessRun run = RunProcess(plan);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const char* name : {"temp.kvx", "thermo.kvx", "batt.kvx", "kalvex.icn"}) {
    const std::string made = ReadFileBytes(dir.file(name));
    EXPECT_FALSE(made.empty()) << name;
    EXPECT_TRUE(made == ReadFileBytes(std::string(KALVEX_WORKDIR) + "/" + name))
        << name << " differs from the generator's; run kalvex_imagegen workdir";
  }
}

struct Place {
  const char* what;
  Bitmap picture;
  int maxWidth;
  int maxHeight;
};

void PrintTo(const Place& testCase, std::ostream* out) { *out << testCase.what; }

class PicturePlace : public ::testing::TestWithParam<Place> {};

TEST_P(PicturePlace, FitsWhereItIsDrawn) {
  const Place& p = GetParam();
  EXPECT_LE(p.picture.width, p.maxWidth) << p.what;
  EXPECT_LE(p.picture.height, p.maxHeight) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PicturePlace,
    ::testing::Values(
        // At (30, 16): left of the thermometer, above "Temperature:" at row 85.
        Place{"title", TitlePicture(), 490, 69},
        // At (530, 5): within the screen, a blank row above the key bar at 190.
        Place{"thermometer", ThermometerPicture(), 110, 184},
        // At (230, 120): inside what a series reading erases, (30, 85)-(279, 165).
        Place{"battery", BatteryPicture(), 50, 46},
        // At (555, 55): inside the About window's frame, inner edge x 608, and
        // above its last line at row 142.
        Place{"icon", ProgramIconPicture(), 54, 87}),
    [](const auto& testCase) { return CaseName(testCase.param.what); });

// The program clears and fills x 553..556, rows 21..153; inside the glass
// that must be background, with glass on both sides.
TEST(ThermometerPicture, ColumnIsEmptyGlass) {
  const Bitmap picture = ThermometerPicture();
  for (int y = ColumnTop; y <= ColumnBottom; ++y) {
    for (int x = ColumnLeft; x <= ColumnRight; ++x) EXPECT_FALSE(IsInk(picture, x, y)) << x << "," << y;
    EXPECT_TRUE(IsInk(picture, ColumnLeft - 3, y)) << "left glass at row " << y;
    EXPECT_TRUE(IsInk(picture, ColumnRight + 3, y)) << "right glass at row " << y;
  }
  // Closed above, where a reading of 80 degrees reaches two rows higher.
  for (int x = ColumnLeft; x <= ColumnRight; ++x) EXPECT_TRUE(IsInk(picture, x, ColumnTop - 1));
  // Liquid from the column's bottom on into the bulb.
  for (int x = ColumnLeft; x <= ColumnRight; ++x) EXPECT_TRUE(IsInk(picture, x, ColumnBottom + 1));
}

}  // namespace
