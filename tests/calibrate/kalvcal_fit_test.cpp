// kalvcal --fit as a process on points files in a temporary folder: what
// it refuses and with which words and status, what --write changes in a
// kalvex.cfg with comments and other sections, what --plot gets from the
// real gnuplot; and the dialogue's hints beside its unchanged output.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/run_process.h"

namespace {

// sim:10, sim:25 and sim:40 as kalvlog --point writes them.
const char GoodPoints[] = "# timing: count\n10C 7339.00\n25C 4169.46\n40C 2504.50\n";

// Runs kalvcal with the temporary folder as working directory, so the relative names in args are
// read and made there.
ProcessRun RunKalvcal(const TempDir& dir, const std::vector<std::string>& args,
                      const std::string& input = "") {
  ProcessPlan plan;
  plan.program = KALVCAL_PROGRAM;
  plan.args = args;
  plan.input = input;
  plan.workDir = dir.path();
  plan.timeoutSeconds = 30;
  return RunProcess(plan);
}

// A points file with what its fit must end with. err holds pieces of stderr that must occur in
// this order; an empty err requires stderr to be empty.
struct FitCase {
  const char* name;
  const char* points;
  int exitStatus;
  std::vector<std::string> err;  // parts of standard error, in order
};

// Lets gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class KalvcalFit : public testing::TestWithParam<FitCase> {};

// Refused input prints no values; a sound fit prints them whatever it names.
TEST_P(KalvcalFit, EndsWithItsStatusAndWords) {
  const FitCase& c = GetParam();
  TempDir dir;
  WriteFileBytes(dir.file("points.txt"), c.points);
  const ProcessRun run = RunKalvcal(dir, {"--fit", "points.txt"});
  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
  size_t at = 0;
  for (const std::string& part : c.err) {
    // Each piece is searched from where the previous one began, so the pieces must appear in
    // order. Once one is missing, npos makes every later search fail too.
    at = run.err.find(part, at);
    EXPECT_NE(at, std::string::npos) << part << "\n" << run.err;
  }
  if (c.err.empty()) {
    EXPECT_EQ(run.err, "");
  }
  // Values are printed exactly when the status is 0. MisreadPoint's warning still comes with
  // values, while status 2 or 3 prints none.
  EXPECT_EQ(run.out.find("Calibration values:\nm=") == 0, c.exitStatus == 0) << run.out;
}

// Status 2 refuses the file, 3 refuses a fit whose times grow with temperature, and 0 is a fit
// even with a warned point. SoundFromCommentsAndUnits uses CRLF ends, blank and comment lines and
// a trailing comment, with 50F being 10 °C and 298.15K being 25 °C. Control bytes in a quoted line
// appear as '?'. OneTemperature fails because 283.15 K is 10 °C.
INSTANTIATE_TEST_SUITE_P(
    Files, KalvcalFit,
    testing::Values(
        FitCase{"Sound", GoodPoints, 0, {}},
        FitCase{"SoundFromCommentsAndUnits",
                "# timing: count\r\n# bath\r\n\r\n50F 7339.00 # ice\r\n298.15K 4169.46\r\n"
                "40 2504.50\r\n",
                0,
                {}},
        FitCase{"SwappedPair",
                "# timing: count\n10C 2504.50\n25C 4169.46\n40C 7339.00\n",
                3,
                {"is no thermistor's: the times grow with temperature: are the columns swapped, "
                 "or the unit wrong?\n"}},
        FitCase{"MisreadPoint",
                "# timing: count\n0C 11069.81\n10C 7339.00\n20C 5004.29\n31C 3499.70\n"
                "40C 2504.50\n",
                0,
                {"kalvcal: points.txt line 5 (31C 3499.70) lies -0.997 K from the line through "
                 "the other points",
                 "likely a misreading"}},
        FitCase{"MixedTiming",
                "# timing: count\n10C 7339.00\n# timing: clock\n25C 4169.46\n40C 2504.50\n",
                2,
                {"kalvcal: points.txt line 3: \"# timing: clock\" after line 1's \"# timing: "
                 "count\": two timings in one file"}},
        FitCase{"JunkLines",
                "# timing: count\n10C 7339.00\n25C;4169.46\n\x01\x02 junk\n40C 2504.50\n", 2,
                {"kalvcal: points.txt line 3: \"25C;4169.46\" is not a temperature and a time\n",
                 "kalvcal: points.txt line 4: \"?? junk\" is not a temperature and a time\n"}},
        FitCase{"TimeZero", "10C 7339.00\n25C 0\n40C 2504.50\n", 2,
                {"line 2: \"25C 0\" has a time of 0 or below"}},
        FitCase{"AbsoluteZero", "10C 7339.00\n-273.15C 4169.46\n40C 2504.50\n", 2,
                {"line 2: \"-273.15C 4169.46\" has a temperature at or below absolute zero"}},
        FitCase{"OnePoint", "# timing: count\n10C 7339.00\n", 2,
                {"kalvcal: points.txt: 1 point(s), but a fit needs points at two different "
                 "temperatures at least\n"}},
        FitCase{"OneTemperature", "10C 7339.00\n283.15K 7339.10\n", 2,
                {"two different temperatures"}},
        FitCase{"Empty", "", 2, {"0 point(s)"}}));

// '-' reads the points from standard input and gives the same stdout as the file. A missing file,
// a FIFO, a directory, and --write or --plot without --fit are all refused with status 2, empty
// stdout and stderr starting 'kalvcal: ', and no kalvex.cfg is made.
TEST(KalvcalFitFiles, ReadsStandardInputAndRefusesWhatIsNoFile) {
  TempDir dir;
  const ProcessRun piped = RunKalvcal(dir, {"--fit", "-"}, GoodPoints);
  EXPECT_EQ(piped.exitStatus, 0) << piped.err;
  WriteFileBytes(dir.file("points.txt"), GoodPoints);
  EXPECT_EQ(piped.out, RunKalvcal(dir, {"--fit", "points.txt"}).out);
  // The FIFO has no writer, so opening it for reading would wait until the timeout.
  mkfifo(dir.file("fifo").c_str(), 0600);
  const ProcessRun cases[] = {
      RunKalvcal(dir, {"--fit", "missing.txt"}),
      RunKalvcal(dir, {"--fit", "fifo"}),
      RunKalvcal(dir, {"--fit", "."}),
      RunKalvcal(dir, {"--write", "kalvex.cfg"}),
      RunKalvcal(dir, {"--plot", "fit.png"}),
  };
  for (const ProcessRun& run : cases) {
    EXPECT_EQ(run.exitStatus, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.compare(0, 9, "kalvcal: "), 0) << run.err;
  }
  EXPECT_FALSE(FileExists(dir.file("kalvex.cfg")));
}

// The store's save: only the values of m, b and Timing change (Timing added
// after the section's last key), every other line stays, the first
// [Physics] section only.
TEST(KalvcalFitFiles, WriteChangesOnlyTheConstants) {
  TempDir dir;
  WriteFileBytes(dir.file("points.txt"), GoodPoints);
  // Only the first [Physics] changes. b and m keep their lines and order, the comment and Other
  // stay, and Timing=count goes after Other. CRLF ends and the later [Physics] with m=9 are
  // untouched.
  const std::string before =
      "; my thermometer\r\n[Series]\r\nFilename=t.dat\r\n\r\n[Physics]\r\n; from kalvcal\r\n"
      "b=1\r\nm=2\r\nOther=x\r\n\r\n[Calibration]\r\nShowTime=0\r\n[Physics]\r\nm=9\r\n";
  const std::string after =
      "; my thermometer\r\n[Series]\r\nFilename=t.dat\r\n\r\n[Physics]\r\n; from kalvcal\r\n"
      "b=-2.321978e+00\r\nm=3.177701e+03\r\nOther=x\r\nTiming=count\r\n\r\n[Calibration]\r\n"
      "ShowTime=0\r\n[Physics]\r\nm=9\r\n";
  WriteFileBytes(dir.file("kalvex.cfg"), before);
  // This mode must survive the rewrite, so the save keeps the file's permissions.
  chmod(dir.file("kalvex.cfg").c_str(), 0640);
  ProcessRun run = RunKalvcal(dir, {"--fit", "points.txt", "--write", "kalvex.cfg"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(dir.file("kalvex.cfg")), after);
  struct stat status {};
  stat(dir.file("kalvex.cfg").c_str(), &status);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  // Again with a clock points file: Timing's value alone changes.
  std::string clock = GoodPoints;
  // The points stay GoodPoints with count replaced by clock, so m and b come out as before.
  clock.replace(clock.find("count"), 5, "clock");
  WriteFileBytes(dir.file("points.txt"), clock);
  run = RunKalvcal(dir, {"--fit", "points.txt", "--write", "kalvex.cfg"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  std::string clockAfter = after;
  clockAfter.replace(clockAfter.find("Timing=count"), 12, "Timing=clock");
  EXPECT_EQ(ReadFileBytes(dir.file("kalvex.cfg")), clockAfter);
  EXPECT_NE(run.out.find("m, b and Timing=clock written to [Physics] of kalvex.cfg\n"),
            std::string::npos);
  // A points file that names no timing leaves Timing alone; a new file is
  // made. Two points give the dialogue's line through them.
  WriteFileBytes(dir.file("points.txt"), "10C 7339.00\n40C 2504.50\n");
  // new.cfg does not exist, so it is made holding only a [Physics] section with m before b. It has
  // no Timing, since the points name none.
  run = RunKalvcal(dir, {"--fit", "points.txt", "--write", "new.cfg"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // With no arguments kalvcal runs the dialogue. The same two points answered there must give the
  // same m and b as the fit.
  const std::string dialogue = RunKalvcal(dir, {}, "C 10 7339.00 40 2504.50").out;
  // The dialogue's values start at the first 'm='; the trailing blank line belongs to its output.
  const std::string values = dialogue.substr(dialogue.find("m="));
  EXPECT_EQ(values, "m=3.177621e+03\nb=-2.321435e+00\n\n");
  EXPECT_EQ(ReadFileBytes(dir.file("new.cfg")),
            "[Physics]\r\nm=3.177621e+03\r\nb=-2.321435e+00\r\n");
  EXPECT_NE(run.out.find("m, b written to [Physics] of new.cfg (a new file)\n"), std::string::npos);
}

// Status 5 means the values were printed and then the file could not be made: the folder does not
// exist, or the name '.' is a directory.
TEST(KalvcalFitFiles, AFailedWriteOrPlotIsStatus5AfterTheValues) {
  TempDir dir;
  WriteFileBytes(dir.file("points.txt"), GoodPoints);
  const ProcessRun cases[] = {
      RunKalvcal(dir, {"--fit", "points.txt", "--write", "no/such/kalvex.cfg"}),
      RunKalvcal(dir, {"--fit", "points.txt", "--plot", "no/such/fit.png"}),
      RunKalvcal(dir, {"--fit", "points.txt", "--write", "."}),
  };
  for (const ProcessRun& run : cases) {
    EXPECT_EQ(run.exitStatus, 5) << run.err;
    // The values come first on stdout even when the write or plot fails after them.
    EXPECT_EQ(run.out.compare(0, 20, "Calibration values:\n"), 0) << run.out;
    EXPECT_EQ(run.err.compare(0, 9, "kalvcal: "), 0) << run.err;
  }
}

// Width and height from a PNG's header.
void PngSize(const std::string& png, int* width, int* height) {
  // A PNG starts with an 8-byte signature and the IHDR chunk's 4-byte length and 4-byte type.
  // Width and height are therefore the big-endian 32-bit words at offsets 16 and 20. Data of 24
  // bytes or fewer gives 0 and 0.
  auto word = [&png](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  *width = png.size() > 24 ? static_cast<int>(word(16)) : 0;
  *height = png.size() > 24 ? static_cast<int>(word(20)) : 0;
}

// gnuplot gets no name of the user's: names it would take as a pipe, a
// home folder or the end of a string come out as files all the same.
TEST(KalvcalFitFiles, PlotsThroughGnuplotUnderAnyName) {
  TempDir dir;
  WriteFileBytes(dir.file("points.txt"), GoodPoints);
  // Every name, including one with an embedded newline, must produce a 1100×480 PNG under exactly
  // that name, and stdout must report it.
  for (const std::string name :
       {"fit.png", "|touch pwned", "~fit.png", "it's \"a\" `fit`.png", "fit\n.png"}) {
    const ProcessRun run = RunKalvcal(dir, {"--fit", "points.txt", "--plot", name});
    EXPECT_EQ(run.exitStatus, 0) << name << run.err;
    EXPECT_NE(run.out.find("plot written to " + name + "\n"), std::string::npos) << run.out;
    const std::string png = ReadFileBytes(dir.file(name));
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << name;
    int width = 0, height = 0;
    PngSize(png, &width, &height);
    EXPECT_EQ(width, 1100) << name;
    EXPECT_EQ(height, 480) << name;
  }
  // No file named pwned means the barred name was written to as a file, not run as a command.
  EXPECT_FALSE(FileExists(dir.file("pwned")));
}

// 'celsius' is read as kelvin, so the fit uses 10 K and 40 K: m = ln(7338.997 / 2504.504) / (1/10
// − 1/40) ≈ 1.0751 / 0.075 ≈ 14.335.
const char WordForUnitValues[] = "m=1.433482e+01\nb=7.467475e+00\n";

struct HintCase {
  const char* answers;
  const char* values;
  const char* err;
  int exitStatus;
};

// The dialogue's output is the design's whatever the answer; the hints are
// on standard error.
TEST(KalvcalDialogueHints, UnitWordsAndAFallingLaw) {
  // Stdout has no unit message here, since each answer is taken as kelvin. Words and the two-byte
  // sequence before C get a hint naming the answer. With K but the times swapped, m is negative:
  // the values are still printed, with a hint and status 3.
  const HintCase cases[] = {
      {"celsius 10 7.338997e+03 40 2.504504e+03", WordForUnitValues,
       "kalvcal: \"celsius\" is not C: the temperatures were taken as kelvin; answer C for "
       "Celsius\n",
       0},
      {"Centigrade 10 7.338997e+03 40 2.504504e+03", WordForUnitValues,
       "kalvcal: \"Centigrade\" is not C: the temperatures were taken as kelvin; answer C for "
       "Celsius\n",
       0},
      {"\xC2\xB0" "C 10 7.338997e+03 40 2.504504e+03", WordForUnitValues,
       "kalvcal: \"\xC2\xB0" "C\" is not C: the temperatures were taken as kelvin; answer C for "
       "Celsius\n",
       0},
      {"FAHRENHEIT 50 7.338997e+03 104 2.504504e+03", "m=1.035293e+02\nb=6.830372e+00\n",
       "kalvcal: \"FAHRENHEIT\" is not F: the temperatures were taken as kelvin; answer F for "
       "Fahrenheit\n",
       0},
      {"kelvin 283.15 7.338997e+03 313.15 2.504504e+03", "m=3.177615e+03\nb=-2.321414e+00\n", "",
       0},
      {"K 283.15 2.504504e+03 313.15 7.338997e+03", "m=-3.177615e+03\nb=1.904822e+01\n",
       "kalvcal: m=-3.177615e+03 is no thermistor's: the times grow with temperature: are the "
       "columns swapped, or the unit wrong?\n",
       3},
  };
  for (const HintCase& c : cases) {
    // Unlike RunKalvcal, this sets no working directory and no timeout.
    ProcessPlan plan;
    plan.program = KALVCAL_PROGRAM;
    plan.input = c.answers;
    const ProcessRun run = RunProcess(plan);
    EXPECT_EQ(run.out,
              std::string("\n\n\nKalvex Calibration\n\n") +
                  "Please enter the dimension of your measured temperature (C or F): " +
                  "\n\nPlease enter Temperature #1: \nPlease enter Time #1: " +
                  "\nPlease enter Temperature #2: \nPlease enter Time #2: " +
                  "\n\nCalibration values:\n" + c.values + "\n")
        << c.answers;
    EXPECT_EQ(run.err, c.err) << c.answers;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.answers;
  }
}

}  // namespace
