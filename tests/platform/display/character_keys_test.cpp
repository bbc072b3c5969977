// Key names, character key words and code page 437.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/private/cp437.h"
#include "platform/display/keys.h"

namespace {
// What the byte shows on the palmtop, for the round trip below.
uint32_t UnicodeFromCp437(uint8_t byte) {
  // Printable ASCII shows as itself, and every other byte is looked up by position in one of two
  // UTF-8 glyph strings.
  if (byte >= 0x20 && byte < 0x7F) return byte;
  const std::string glyphs = byte < 0x20 ? Cp437LowGlyphs : Cp437HighGlyphs;
  // The low table starts at byte 0x01 and the high one at 0x7F, so 0xF8 is character 121 of the
  // high table. Byte 0x00 gives index -1, so the loop never runs and the result is 0.
  const int index = byte < 0x20 ? byte - 0x01 : byte - 0x7F;
  uint32_t codePoint = 0;
  size_t at = 0, length = 1;
  // Decodes one character at a time and moves on by its length until the index-th character,
  // counted from zero, has been read.
  for (int i = 0; i <= index; ++i, at += length) DecodeUtf8Character(glyphs, at, &codePoint, &length);
  return codePoint;
}

TEST(KeyNameTest, NamesGiveTheirKeyWordsInAnyCase) {
  struct Case {
    const char* name;
    uint16_t word;
  } cases[] = {
      {"F1", 0x3B00},       {"F3", 0x3D00},        {"f10", 0x4400},       {"Shift-F1", 0x5400},
      {"shift-f3", 0x5600}, {"SHIFT-F10", 0x5D00}, {"Ctrl-F1", 0x5E00},    {"ctrl-f10", 0x6700},
      {"Alt-F1", 0x6800},   {"Alt-F10", 0x7100},   {"Enter", 0x1C0D},      {"ESC", 0x011B},
      {"Tab", 0x0F09},      {"Shift-Tab", 0x0F00}, {"backspace", 0x0E08},  {"Space", 0x3920},
      {"Up", 0x4800},       {"Down", 0x5000},      {"Left", 0x4B00},       {"Right", 0x4D00},
      {"Home", 0x4700},     {"End", 0x4F00},       {"PgUp", 0x4900},       {"pgdn", 0x5100},
      {"Ins", 0x5200},      {"Del", 0x5300},
  };
  // Both lower- and upper-case spellings of a name must be accepted.
  for (const Case& c : cases) {
    uint16_t word = 0;
    EXPECT_TRUE(KeyWordFromName(c.name, &word)) << c.name;
    EXPECT_EQ(word, c.word) << c.name;
  }
}

TEST(KeyNameTest, OtherTextIsNoKey) {
  // Near misses: function numbers out of range or zero-padded, surrounding spaces, a space in
  // place of the hyphen, a modifier with no key, an unknown modifier and trailing text.
  for (const char* name : {"", "F0", "F11", "F01", "F1 ", " F1", "Shift F1", "Shift-", "Meta-F1", "Enterx", "x"}) {
    // The word starts as 0x1234, so the check below shows that a failed lookup leaves it
    // untouched.
    uint16_t word = 0x1234;
    EXPECT_FALSE(KeyWordFromName(name, &word)) << name;
    EXPECT_EQ(word, 0x1234);
  }
}

TEST(CharacterKeyTest, WordsCarryTheUsScanCodeWhereThereIsOne) {
  struct Case {
    uint8_t byte;
    uint16_t word;
  } cases[] = {{'a', 0x1E61}, {'A', 0x1E41}, {'z', 0x2C7A}, {'1', 0x0231}, {'!', 0x0221},
               {'0', 0x0B30}, {' ', 0x3920}, {'.', 0x342E}, {'-', 0x0C2D}, {'/', 0x352F},
               {'\r', KeyEnter}, {0x1B, KeyEsc}, {0x08, KeyBackspace}, {'\t', KeyTab},
               {0xF8, 0x00F8}, {0x81, 0x0081}};
  // The high byte is the scan code and the low byte is the character, so 'a' is 0x1E61. Bytes with
  // no US key, such as 0xF8 and 0x81, get a high byte of zero.
  for (const Case& c : cases) EXPECT_EQ(CharacterKeyWord(c.byte), c.word) << int(c.byte);
}

TEST(Cp437Test, UnicodeConvertsBothWays) {
  uint8_t byte = 0;
  EXPECT_TRUE(Cp437FromUnicode(0x00B0, &byte));  // degree sign
  EXPECT_EQ(byte, 0xF8);
  EXPECT_TRUE(Cp437FromUnicode('A', &byte));
  EXPECT_EQ(byte, 'A');
  EXPECT_TRUE(Cp437FromUnicode(0x00FC, &byte));  // u umlaut
  EXPECT_EQ(byte, 0x81);
  EXPECT_FALSE(Cp437FromUnicode(0x20AC, &byte));  // euro sign
  EXPECT_FALSE(Cp437FromUnicode(0x1F600, &byte));
  // Every byte from 1 to 255 must come back through its Unicode character, so the conversion is
  // one-to-one over those bytes.
  for (int b = 1; b <= 0xFF; ++b) {
    uint8_t back = 0;
    ASSERT_TRUE(Cp437FromUnicode(UnicodeFromCp437(static_cast<uint8_t>(b)), &back)) << b;
    EXPECT_EQ(back, b);
  }
  EXPECT_EQ(UnicodeFromCp437(0xF8), 0x00B0u);
  EXPECT_EQ(UnicodeFromCp437(0x7F), 0x2302u);
}
}  // namespace
