// The terminal key decoder, byte sequences against key words, no terminal.
#include "platform/display/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/key_script.h"
#include "platform/display/keys.h"

namespace {

struct Decoded {
  KeyDecode result;
  uint16_t word;
  size_t used;
};

Decoded Decode(const KeySequenceTable& table, const std::string& bytes, bool timedOut) {
  Decoded decoded{KeyDecode::NeedMore, 0, 0};
  decoded.result = DecodeTerminalKey(table, bytes, timedOut, &decoded.word, &decoded.used);
  return decoded;
}

TEST(TerminalKeysTest, CompleteSequencesGiveTheirKeyWords) {
  const KeySequenceTable none;
  const struct {
    const char* bytes;
    uint16_t word;
  } cases[] = {
      {"\x1bOP", KeyF1},            {"\x1bOS", 0x3E00},           {"\x1b[15~", 0x3F00},
      {"\x1b[21~", KeyF10},         {"\x1b[11~", KeyF1},          {"\x1b[[E", 0x3F00},
      {"\x1b[1;2P", KeyShiftF1},    {"\x1b[21;2~", 0x5D00},       {"\x1b[1;5Q", 0x5F00},
      {"\x1b[15;5~", 0x6200},       {"\x1b[1;3P", KeyAltF1},      {"\x1b[21;3~", 0x7100},
      {"\x1b[21;7~", 0x7100},       {"\x1b[21;6~", 0x6700},       {"\x1bO2P", KeyShiftF1},
      {"\x1b[A", KeyUp},            {"\x1bOB", KeyDown},          {"\x1b[D", KeyLeft},
      {"\x1b[1;5C", KeyRight},      {"\x1b[H", KeyHome},          {"\x1b[1~", KeyHome},
      {"\x1bOF", KeyEnd},           {"\x1b[4~", KeyEnd},          {"\x1b[5~", KeyPgUp},
      {"\x1b[6~", KeyPgDn},         {"\x1b[2~", KeyIns},          {"\x1b[3~", KeyDel},
      {"\x1b[Z", KeyShiftTab},      {"\r", KeyEnter},             {"\x1bOM", KeyEnter},
      {"\t", KeyTab},               {"\x7f", KeyBackspace},       {"\b", KeyBackspace},
      {" ", KeySpace},              {"a", CharacterKeyWord('a')}, {"\xc2\xb0", CharacterKeyWord(0xF8)},
      {"\xc3\xa4", CharacterKeyWord(0x84)},
  };
  for (const auto& c : cases) {
    const std::string bytes = c.bytes;
    Decoded decoded = Decode(none, bytes, false);
    EXPECT_EQ(decoded.result, KeyDecode::Key) << testing::PrintToString(bytes);
    EXPECT_EQ(decoded.word, c.word) << testing::PrintToString(bytes);
    EXPECT_EQ(decoded.used, bytes.size()) << testing::PrintToString(bytes);
  }
}

TEST(TerminalKeysTest, TableSequencesComeFirstAndMayBeLonger) {
  // As a terminfo entry might have them: an rxvt-style Shift-F1 and an odd Home.
  const KeySequenceTable table = {{"\x1b[23~", KeyShiftF1}, {"\x1b[7$", KeyHome}, {"\x1b[7$x", KeyEnd}};
  Decoded shifted = Decode(table, "\x1b[23~a", false);
  EXPECT_EQ(shifted.result, KeyDecode::Key);
  EXPECT_EQ(shifted.word, KeyShiftF1);
  EXPECT_EQ(shifted.used, 5u);
  EXPECT_EQ(Decode(table, "\x1b[7$", false).result, KeyDecode::NeedMore);
  EXPECT_EQ(Decode(table, "\x1b[7$", true).word, KeyHome);
  EXPECT_EQ(Decode(table, "\x1b[7$x", false).word, KeyEnd);
}

TEST(TerminalKeysTest, LoneEscapeIsEscOnlyAfterTheTimeout) {
  const KeySequenceTable none;
  EXPECT_EQ(Decode(none, "\x1b", false).result, KeyDecode::NeedMore);
  Decoded esc = Decode(none, "\x1b", true);
  EXPECT_EQ(esc.result, KeyDecode::Key);
  EXPECT_EQ(esc.word, KeyEsc);
  // Esc pressed just before F3: two keys.
  Decoded first = Decode(none, "\x1b\x1bOR", false);
  EXPECT_EQ(first.word, KeyEsc);
  EXPECT_EQ(first.used, 1u);
  EXPECT_EQ(Decode(none, "\x1b[1;", false).result, KeyDecode::NeedMore);
  EXPECT_EQ(Decode(none, "\x1bO", false).result, KeyDecode::NeedMore);
}

TEST(TerminalKeysTest, WhatHasNoKeyWordIsDroppedWhole) {
  const KeySequenceTable none;
  const struct {
    const char* bytes;
    size_t used;
  } cases[] = {
      {"\x1b[23~", 5},        // F11
      {"\x1b[<0;3;4M", 9},    // a mouse report
      {"\x1b[200~x", 6},      // bracketed paste start
      {"\x01", 1},            // Ctrl-A
      {"\xe2\x82\xac", 3},    // the euro sign: no code page 437 byte
      {"\xff", 1},            // not UTF-8
      {"\xc3(", 1},           // a broken sequence: the lead byte only
  };
  for (const auto& c : cases) {
    const std::string bytes = c.bytes;
    Decoded decoded = Decode(none, bytes, false);
    EXPECT_EQ(decoded.result, KeyDecode::Dropped) << testing::PrintToString(bytes);
    EXPECT_EQ(decoded.used, c.used) << testing::PrintToString(bytes);
  }
  EXPECT_EQ(Decode(none, "\xc2", false).result, KeyDecode::NeedMore);
  EXPECT_EQ(Decode(none, "\xc2", true).result, KeyDecode::Dropped);
  EXPECT_EQ(Decode(none, "\x1b[1;", true).result, KeyDecode::Dropped);
}

// Raw mode leaves these two to the program, as the terminal's own keys.
TEST(TerminalKeysTest, CtrlCEndsInputAndCtrlZSuspends) {
  const struct {
    const char* bytes;
    KeyDecode result;
  } cases[] = {{"\x03" "abc", KeyDecode::EndInput}, {"\x1a" "abc", KeyDecode::Suspend}};
  for (const auto& c : cases) {
    Decoded decoded = Decode({}, c.bytes, false);
    EXPECT_EQ(decoded.result, c.result);
    EXPECT_EQ(decoded.used, 1u);
  }
}

// Typed text gives the same keys on every route: the terminal's decoder, the
// key script's "type" line and the window's text input (KeysOfText).
TEST(TerminalKeysTest, TypedTextGivesTheSameKeysOnEveryRoute) {
  const KeySequenceTable none;
  const struct {
    const char* text;
    std::vector<uint16_t> keys;
  } cases[] = {
      {"aZ", {0x1E61, 0x2C5A}},
      {"20\xC2\xB0", {0x0332, 0x0B30, 0x00F8}},             // the degree sign
      {"\xC3\xA9\xE2\x98\xBA", {0x0082, 0x1E01}},          // e acute, U+263A
      {"\xE2\x82\xAC!", {0x0221}},                          // no byte for the euro sign
      {"\xC3(\xA9\xF5\x80", {0x0A28}},                     // malformed sequences
      {"x\xE2\x98", {0x2D78}},                              // ends inside a character
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    std::vector<uint16_t> terminal;
    for (size_t at = 0; at < text.size();) {
      const Decoded decoded = Decode(none, text.substr(at), true);
      if (decoded.result == KeyDecode::Key) terminal.push_back(decoded.word);
      at += decoded.used;
    }
    EXPECT_EQ(terminal, c.keys) << text;
    EXPECT_EQ(KeysOfText(text, false), c.keys) << text;
    EXPECT_EQ(ParseKeyScriptLine("type " + text).keys, c.keys) << text;
  }
}

}  // namespace
