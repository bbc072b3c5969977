// F4 as a real process: the data file, the plot hand-off and the screen after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

class KalvexSeries : public ::testing::Test {
 protected:
  WorkdirRun work;
  void SetUp() override {
    // Three readings, no delay and no plot are the base that each test in this fixture changes.
    work.setSetting("Number", "3");
    work.setSetting("Delay", "0");
    work.setSetting("ExecuteGnuplot", "0");
    // A batch file that only shows it ran, so no test depends on gnuplot here.
    WriteFileBytes(work.dir.file("gnuplot.bat"), "cp thermo.gnu ran.gnu\n");
  }
  ProcessRun run(const std::string& script, const std::vector<std::string>& env = {}) {
    return work.run(KALVEX_PROGRAM, script, env);
  }
  std::string file(const std::string& name) { return ReadFileBytes(work.dir.file(name)); }
};

struct DimensionCase {
  const char* dimension;
  std::string bytes;
};

class KalvexSeriesDimension : public KalvexSeries,
                              public ::testing::WithParamInterface<DimensionCase> {};

TEST_P(KalvexSeriesDimension, WritesOneLinePerReading) {
  // Dimension picks the unit of each line: 1 for Celsius, 2 for Kelvin, 3 for Fahrenheit, and 0
  // writes no line at all.
  work.setSetting("Dimension", GetParam().dimension);
  ProcessRun r = run("F4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(file("temperat.dat"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Units, KalvexSeriesDimension,
    ::testing::Values(DimensionCase{"1", "1 20.0 \r\n2 20.0 \r\n3 20.0 \r\n"},
                      DimensionCase{"2", "1 293.1 \r\n2 293.1 \r\n3 293.1 \r\n"},
                      DimensionCase{"3", "1 68.0 \r\n2 68.0 \r\n3 68.0 \r\n"},
                      DimensionCase{"0", ""}));

TEST_F(KalvexSeries, SecondSeriesReplacesTheFirst) {
  // Each series writes the file anew: after two F4s it holds the last three lines only, with
  // neither the old line nor six lines.
  WriteFileBytes(work.dir.file("temperat.dat"), "logged 1.0 \r\n");
  ProcessRun r = run("F4\nF4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(file("temperat.dat"), "1 20.0 \r\n2 20.0 \r\n3 20.0 \r\n");
}

TEST_F(KalvexSeries, NoFileWrittenButThePlotScriptStillNamesIt) {
  // WriteToFile=0 leaves the data file as it was, yet thermo.gnu still plots it, and the batch
  // file's copy shows the plot step ran.
  work.setSetting("WriteToFile", "0");
  work.setSetting("ExecuteGnuplot", "1");
  WriteFileBytes(work.dir.file("temperat.dat"), "kept\r\n");
  ProcessRun r = run("F4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(file("temperat.dat"), "kept\r\n");
  // thermo.gnu has no line end after "wait".
  EXPECT_EQ(file("thermo.gnu"), "plot \"temperat.dat\" w l \r\nwait");
  EXPECT_EQ(file("ran.gnu"), file("thermo.gnu"));
}

TEST_F(KalvexSeries, NoReadingsEmptiesTheFile) {
  // Number=0 still creates the file, and leaves it empty.
  work.setSetting("Number", "0");
  WriteFileBytes(work.dir.file("temperat.dat"), "old\r\n");
  ProcessRun r = run("F4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(FileExists(work.dir.file("temperat.dat")));
  EXPECT_EQ(file("temperat.dat"), "");
}

TEST_F(KalvexSeries, ScreenAfterwardsShowsLastReadingAndNoProgress) {
  ProcessRun r = run("F4\nsnap after.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer s{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("after.pbm"), s));
  // After the series the area from x 280 to 490 is blank, while the last reading stays.
  EXPECT_TRUE(AreaIs(s, 280, 105, 490, 155, false));
  EXPECT_TRUE(AreaShowsText(s, 50, 105, FontMedium, "20.0 \xF8" "C"));
  EXPECT_TRUE(AreaIs(s, 553, 100, 556, 153, true));
}

TEST_F(KalvexSeries, PlotHandoffRedrawsTheScreen) {
  // After the plot hand-off the screen is drawn anew and must match the screen of a single F3.
  work.setSetting("ExecuteGnuplot", "1");
  ProcessRun r = run("F3\nsnap single.pbm\nF4\nsnap plotted.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer single{}, plotted{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("single.pbm"), single));
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("plotted.pbm"), plotted));
  // The fresh screen lacks only what the single measurement's erase left of
  // "measuring..." on row 181.
  for (Framebuffer* s : {&single, &plotted})
    for (auto& byte : s->bits[181]) byte = 0;
  EXPECT_TRUE(SameScreen(single, plotted));
  EXPECT_TRUE(FileExists(work.dir.file("ran.gnu")));
}

TEST_F(KalvexSeries, SensorFaultsWriteNoLines) {
  // Failed readings write no lines, and the fault message shows.
  ProcessRun r = run("F4\nsnap fault.pbm\nF10\n", {"PAL_COM1=sim:none"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(file("temperat.dat"), "");
  Framebuffer s{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("fault.pbm"), s));
  EXPECT_TRUE(AreaShowsText(s, 50, 170, FontMedium, "sensor not answering"));
}

TEST_F(KalvexSeries, UnwritableDataFileIsReportedOnScreen) {
  // The Filename names a folder that does not exist, so the file cannot be written. The message
  // shows, and the reading stays.
  work.setSetting("Filename", "no-such-dir/t.dat");
  ProcessRun r = run("F4\nsnap nofile.pbm\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  Framebuffer s{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("nofile.pbm"), s));
  EXPECT_TRUE(AreaShowsText(s, 50, 170, FontMedium, "data file not written"));
  EXPECT_TRUE(AreaShowsText(s, 50, 105, FontMedium, "20.0 \xF8" "C"));
}

TEST_F(KalvexSeries, WithoutFilenameNoPlotScriptIsWritten) {
  std::string cfg = file("kalvex.cfg");
  // This assumes the line reads exactly "Filename=temperat.dat" with CR LF; erase removes that
  // many bytes from where "Filename=" starts.
  cfg.erase(cfg.find("Filename="), std::string("Filename=temperat.dat\r\n").size());
  WriteFileBytes(work.dir.file("kalvex.cfg"), cfg);
  work.setSetting("ExecuteGnuplot", "1");
  ProcessRun r = run("F4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // With no Filename, neither thermo.gnu is written nor the batch file run.
  EXPECT_FALSE(FileExists(work.dir.file("thermo.gnu")));
  EXPECT_FALSE(FileExists(work.dir.file("ran.gnu")));
}

}  // namespace

namespace {

// The working folder's own gnuplot.bat, with Debian's gnuplot.
TEST(KalvexSeriesPlot, WorkingFolderBatchFileMakesARealPlot) {
  // The test is skipped wherever gnuplot is not at /usr/bin/gnuplot.
  if (!FileExists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is not installed";
  WorkdirRun work;
  work.setSetting("Number", "3");
  work.setSetting("Delay", "0");
  ProcessRun r = work.run(KALVEX_PROGRAM, "F4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  std::string png = ReadFileBytes(work.dir.file("temperat.png"));
  ASSERT_GT(png.size(), 1000u);
  // A PNG file starts with one byte and then "PNG", so bytes 1 to 3 are checked.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

struct PlotPlace {
  const char* name;
  const char* filename;  // Filename in kalvex.cfg
  const char* png;       // where the plot goes
};

class KalvexSeriesPlotPlace : public ::testing::TestWithParam<PlotPlace> {};

// Without a display the plot goes next to the data file, whatever its
// folder and name, and one line says where; the warning gnuplot gives for
// a flat series (the sensor stays at 20 degrees) is not passed on.
TEST_P(KalvexSeriesPlotPlace, PngGoesNextToTheDataFile) {
  if (!FileExists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is not installed";
  WorkdirRun work;
  work.setSetting("Number", "3");
  work.setSetting("Delay", "0");
  work.setSetting("Filename", GetParam().filename);
  // Every case's Filename lies in data, which the test creates before the run.
  std::filesystem::create_directory(work.dir.file("data"));
  ProcessRun r = work.run(KALVEX_PROGRAM, "F4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // On standard output, the batch file's only line names the plot.
  EXPECT_EQ(r.out, std::string("gnuplot.bat: the plot is in ") + GetParam().png + "\n");
  EXPECT_EQ(ReadFileBytes(work.dir.file(GetParam().png)).substr(1, 3), "PNG");
  EXPECT_FALSE(FileExists(work.dir.file("temperat.png")));
}

// The plot takes the data file's name with .png in place of its extension, or added when there is
// none. A space and a quote in the name must pass through.
INSTANTIATE_TEST_SUITE_P(
    Names, KalvexSeriesPlotPlace,
    ::testing::Values(PlotPlace{"OtherFolder", "data/series.dat", "data/series.png"},
                      PlotPlace{"SpaceAndQuote", "data/it's a run.dat", "data/it's a run.png"},
                      PlotPlace{"NoExtension", "data/series", "data/series.png"}),
    [](const ::testing::TestParamInfo<PlotPlace>& c) { return std::string(c.param.name); });

}  // namespace
