// TakeSettings (the table of settings and their defaults) and ConvertDecimal.
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "settings/settings_values.h"
#include "tests/settings/settings_fixture.h"

namespace {

TEST_F(SettingsFileTest, EmptyStoreGivesEveryDefault) {
  SettingsValues values;
  // Every field is filled with a non-default value first, so each expectation proves TakeSettings
  // wrote that field.
  values.b = values.m = 9;
  values.Number = values.WriteToFile = values.Dimension = values.ExecuteGnuplot = values.ShowTime = values.Delay = 9;
  values.Filename = "stale";
  TakeSettings(values);
  EXPECT_EQ(values.b, 0);
  EXPECT_EQ(values.m, 0);
  EXPECT_EQ(values.Number, 0);
  EXPECT_STREQ(values.NumberText, "0");
  EXPECT_EQ(values.WriteToFile, 0);
  EXPECT_EQ(values.Dimension, 0);
  EXPECT_EQ(values.Filename, nullptr);
  EXPECT_EQ(values.ExecuteGnuplot, 0);
  EXPECT_EQ(values.ShowTime, 0);
  EXPECT_EQ(values.Delay, 0);
  EXPECT_STREQ(values.DelayText, "0");
  // timingText is nullptr when [Physics] has no Timing.
  EXPECT_EQ(values.timingText, nullptr);
}

// [Physics] Timing is taken from its section alone, as the store has it.
TEST_F(SettingsFileTest, TimingComesFromPhysics) {
  const struct {
    const char* file;
    const char* timing;
  } cases[] = {
      {"[Physics]\nTiming=clock\n", "clock"},
      {"[Physics]\nTiming=count\n", "count"},
      {"[Series]\nTiming=clock\n", nullptr},
  };
  for (const auto& c : cases) {
    SettingsDiscard();
    Load(c.file);
    SettingsValues values;
    TakeSettings(values);
    if (c.timing == nullptr)
      EXPECT_EQ(values.timingText, nullptr) << c.file;
    else
      EXPECT_STREQ(values.timingText, c.timing) << c.file;
  }
}

TEST_F(SettingsFileTest, EverySettingComesFromItsSection) {
  // The blanks around b's '=' and the quotes around the Filename are dropped before the values are
  // taken.
  Load("[Physics]\nb = -2.335759\nm=3181.543\n"
       "[Series]\nNumber=-32768\nWriteToFile=1\nDimension=2\nFilename='data file.txt'\n"
       "ExecuteGnuplot=1\nDelay=40000\n"
       "[Calibration]\nShowTime=1\n");
  SettingsValues values;
  TakeSettings(values);
  EXPECT_DOUBLE_EQ(values.b, -2.335759);
  EXPECT_DOUBLE_EQ(values.m, 3181.543);
  EXPECT_EQ(values.Number, -32768);
  EXPECT_STREQ(values.NumberText, "-32768");
  EXPECT_EQ(values.WriteToFile, 1);
  EXPECT_EQ(values.Dimension, 2);
  EXPECT_STREQ(values.Filename, "data file.txt");
  EXPECT_EQ(values.Filename, SettingsGetString("Series", "Filename", nullptr));  // no copy
  EXPECT_EQ(values.ExecuteGnuplot, 1);
  EXPECT_EQ(values.ShowTime, 1);
  // 40000 does not fit into 16 bits: 40000 - 65536 = -25536. DelayText shows this cut value, not
  // the file's text.
  EXPECT_EQ(values.Delay, -25536);
  EXPECT_STREQ(values.DelayText, "-25536");
}

TEST_F(SettingsFileTest, KeysInTheWrongSectionAreNotTaken) {
  // Keys outside every section, or under the wrong section, are ignored, so each field keeps its
  // default.
  Load("b=1\nShowTime=1\n[Series]\nm=2\nShowTime=1\n[Physics]\nNumber=4\nFilename=x\n");
  SettingsValues values;
  TakeSettings(values);
  EXPECT_EQ(values.b, 0);
  EXPECT_EQ(values.m, 0);
  EXPECT_EQ(values.Number, 0);
  EXPECT_EQ(values.ShowTime, 0);
  EXPECT_EQ(values.Filename, nullptr);
}

TEST_F(SettingsFileTest, CalibrationTextsAndJournalAreKept) {
  // m's text is kept though it reads as no number, so m is 0. The absent b gives a nullptr text.
  // [Journal] File is taken as it stands.
  Load("[Physics]\nm=abc\n[Journal]\nFile=readings.csv\n");
  SettingsValues values;
  TakeSettings(values);
  EXPECT_STREQ(values.mText, "abc");
  EXPECT_EQ(values.m, 0);
  EXPECT_EQ(values.bText, nullptr);
  EXPECT_STREQ(values.journalFile, "readings.csv");
}

// The dialog's save: its keys in its own order (new keys are appended in
// that order), an integer outside the dialog's range left alone.
TEST_F(SettingsFileTest, DialogSettingsAreSetInTheDialogsOrder) {
  Load("[Series]\nWriteToFile=1\nDimension=7\n");
  SettingsValues values;
  TakeSettings(values);
  values.Number = 12;
  values.Delay = -3;
  values.Filename = "t.dat";
  values.ExecuteGnuplot = 1;
  values.ShowTime = 0;
  // WriteToFile and Dimension stay in their places. Number, Delay, Filename and ExecuteGnuplot are
  // appended in that order, and the new [Calibration] section with ShowTime=0 goes at the end.
  SetDialogSettings(values);
  EXPECT_EQ(Saved(),
            "[Series]\r\nWriteToFile=1\r\nDimension=7\r\nNumber=12\r\nDelay=-3\r\n"
            "Filename=t.dat\r\nExecuteGnuplot=1\r\n[Calibration]\r\nShowTime=0\r\n");
}

// kalvex.cfg(5) names every key of the table under its section, and no
// other: as ".RB [Section] " Key"" entries, or as the tag lines (".B Key",
// ".BR Key ", " Key") of a ".SS "[Section]..."" subsection.
TEST(SettingsTableTest, ManualPageListsEveryKey) {
  std::set<std::string> listed;
  std::istringstream page(ReadFileBytes(KALVEX_CFG_MANUAL));
  const std::regex entry(R"re(^\.RB \[(\w+)\] (.*)$)re");
  const std::regex subsection(R"re(^\.SS "\[(\w+)\].*$)re");
  const std::regex tag(R"re(^\.BR? ([A-Z]\w*)(?: ", " (\w+))?$)re");
  const std::regex word(R"re([A-Za-z]+)re");
  std::string line, section, previous;
  std::smatch found;
  while (std::getline(page, line)) {
    // A new ".SH" heading ends the current subsection, so tag lines under a plain heading count
    // for no section.
    if (line.rfind(".SH", 0) == 0) section.clear();
    if (std::regex_match(line, found, subsection)) section = found[1];
    if (std::regex_match(line, found, entry)) {
      const std::string keys = found[2];
      // Every run of letters after the bracket counts as one key, which skips the quotes, commas
      // and blanks between names.
      for (std::sregex_iterator key(keys.begin(), keys.end(), word), end; key != end; ++key)
        listed.insert(std::string(found[1]) + "/" + key->str());
    } else if (!section.empty() && previous == ".TP" && std::regex_match(line, found, tag)) {
      listed.insert(section + "/" + std::string(found[1]));
      if (found[2].matched) listed.insert(section + "/" + std::string(found[2]));
    }
    previous = line;
  }
  std::set<std::string> table;
  for (int row = 0; row < SettingsTableSize; ++row)
    table.insert(std::string(SettingsTable[row].section) + "/" + SettingsTable[row].key);
  // Comparing whole sets catches keys missing from the page as well as keys the table lacks.
  EXPECT_EQ(listed, table);
}

struct DecimalCase {
  const char* text;
  double expected;
};

// Only plain decimal forms count. Any text after the longest decimal prefix is ignored, and "1e"
// or "1e+" stop before the incomplete exponent. nan, inf and hex forms give 0.
const DecimalCase DecimalCases[] = {
    {"", 0},
    {"0.5", 0.5},
    {"  -1.25e2", -125},
    {"\t+3", 3},
    {".5", 0.5},
    {"5.", 5},
    {"-.5E-1", -0.05},
    {"2E-3", 0.002},
    {"1e", 1},
    {"1e+", 1},
    {"1.5x", 1.5},
    {"7 ; remark", 7},
    {"3181.543", 3181.543},
    {".", 0},
    {"-", 0},
    {"+.", 0},
    {"e5", 0},
    {"- 5", 0},
    {"abc", 0},
    {"nan", 0},
    {"NAN", 0},
    {"inf", 0},
    {"-infinity", 0},
    {"0x1p3", 0},
    {"0X10", 0},
    {"12nan", 12},
    {"1,5", 1},
};

TEST(ConvertDecimalTest, DecimalTextsOnly) {
  EXPECT_EQ(ConvertDecimal(nullptr), 0);
  for (const DecimalCase& c : DecimalCases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ConvertDecimal(c.text), c.expected);
  }
}

// A comma locale made on the spot, since none may be installed; skipped when
// the locale sources are missing too.
TEST(ConvertDecimalTest, LocaleCommaIsNeverADecimalPoint) {
  TempDir locales;
  ProcessPlan make;
  make.program = "/usr/bin/localedef";
  // localedef builds the locale into the temporary directory, and LOCPATH makes setlocale look
  // there.
  make.args = {"-i", "de_DE", "-f", "UTF-8", locales.file("de_DE.UTF-8")};
  if (RunProcess(make).exitStatus != 0) GTEST_SKIP() << "no de_DE locale sources";
  setenv("LOCPATH", locales.path().c_str(), 1);
  const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  ASSERT_TRUE(switched);
  // strtod reading "1,5" as 1.5 proves the comma locale is in force.
  ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);  // the locale is really in force
  const double point = ConvertDecimal("2.25");
  const double comma = ConvertDecimal("2,25");
  // The C locale and the environment are restored before any expectation, so a failure cannot
  // leave them changed.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  EXPECT_EQ(point, 2.25);
  // The comma ends the number, so "2,25" reads as 2.
  EXPECT_EQ(comma, 2);
}

}  // namespace
