// SettingsGetInt: the value text read as a 32-bit integer cut to 16 bits.
#include <string>

#include "tests/settings/settings_fixture.h"

namespace {

struct IntCase {
  const char* text;  // the value as it stands after "k=" in the file
  int expected;      // with a default of 77
};

const IntCase IntCases[] = {
    {"0x10", 16},
    {"0X1f", 31},
    {"-0x10", -16},
    {"010", 8},
    {"0", 0},
    {"-3", -3},
    {"+4", 4},
    {"08", 77},
    {"09", 77},
    {"0x", 77},
    {"0xg", 77},
    {"5x", 77},
    {"5.5", 77},
    {"1e3", 77},
    {"5;", 5},
    {"5 ; remark", 5},
    {"5\tmore", 5},
    {"5 trailing words", 5},
    {"'7'", 7},
    {"", 0},
    {"; only a remark", 0},
    {"-", 77},
    {"- 5", 77},
    {"NAN", 77},
    {"abc", 77},
    {"32767", 32767},
    {"32768", -32768},
    {"65535", -1},
    {"70000", 4464},
    {"-70000", -4464},
    {"0x12345", 0x2345},
    {"2147483647", -1},
    {"-2147483648", 0},
    // Beyond 32 bits the value sticks at the limit: 7FFFFFFFh or 80000000h.
    {"2147483648", -1},
    {"1234567890123456789012345678901234567890", -1},
    {"-1234567890123456789012345678901234567890", 0},
    {"0xFFFFFFFFFFFFFFFFFFFF", -1},
};

TEST_F(SettingsFileTest, IntegerValueTexts) {
  std::string file = "[T]\n";
  for (std::size_t i = 0; i < std::size(IntCases); ++i) {
    file += "k" + std::to_string(i) + "=" + IntCases[i].text + "\n";
  }
  Load(file);
  for (std::size_t i = 0; i < std::size(IntCases); ++i) {
    SCOPED_TRACE(IntCases[i].text);
    EXPECT_EQ(SettingsGetInt("T", ("k" + std::to_string(i)).c_str(), 77), IntCases[i].expected);
  }
}

TEST_F(SettingsFileTest, MissingKeyGivesTheDefault) {
  Load("[T]\nk=1\n");
  EXPECT_EQ(SettingsGetInt("T", "other", -5), -5);
  EXPECT_EQ(SettingsGetInt("U", "k", 12), 12);
}

TEST_F(SettingsFileTest, LeadingBlanksOfASetValueAreSkipped) {
  SettingsSet("T", "k", " \t12");
  SettingsSet("T", "j", "   ");
  EXPECT_EQ(SettingsGetInt("T", "k", 77), 12);
  EXPECT_EQ(SettingsGetInt("T", "j", 77), 0);
}

}  // namespace
