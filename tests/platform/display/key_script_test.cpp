// The headless key script, one line at a time.
#include <gtest/gtest.h>

#include "platform/display/private/key_script.h"

namespace {
// Trailing \r is dropped, leading blanks make a line unknown, and hex words take at most four
// digits. type turns each character into one word, so "2°C" gives three words, and it drops
// characters with no byte and broken UTF-8.
TEST(KeyScriptTest, LinesGiveKeysSnapshotsOrNothing) {
  using K = KeyScriptLineKind;
  struct Case {
    std::string line;
    K kind;
    std::vector<uint16_t> keys;
    std::string path;
  } cases[] = {
      {"F3", K::Keys, {0x3D00}, ""},
      {"shift-tab", K::Keys, {0x0F00}, ""},
      {"Enter\r", K::Keys, {0x1C0D}, ""},
      {"0x4400", K::Keys, {0x4400}, ""},
      {"0XabCd", K::Keys, {0xABCD}, ""},
      {"0x7", K::Keys, {0x0007}, ""},
      {"type 2\xC2\xB0" "C", K::Keys, {0x0332, 0x00F8, 0x2E43}, ""},
      {"type a\xE2\x82\xAC" "b", K::Keys, {0x1E61, 0x3062}, ""},  // the euro sign has no byte
      {"type  x", K::Keys, {0x3920, 0x2D78}, ""},
      {"type \xC2", K::Keys, {}, ""},  // a broken sequence is dropped
      {"snap out/screen.pbm", K::Snap, {}, "out/screen.pbm"},
      {"snap a b.png\r", K::Snap, {}, "a b.png"},
      {"", K::Ignored, {}, ""},
      {"\r", K::Ignored, {}, ""},
      {"# F3", K::Ignored, {}, ""},
      {"#", K::Ignored, {}, ""},
      {"F33", K::Unknown, {}, ""},
      {"0x12345", K::Unknown, {}, ""},
      {"0x", K::Unknown, {}, ""},
      {"0xG1", K::Unknown, {}, ""},
      {"snap ", K::Unknown, {}, ""},
      {"type", K::Unknown, {}, ""},
      {"press F3", K::Unknown, {}, ""},
      {" F3", K::Unknown, {}, ""},
  };
  // SCOPED_TRACE names the line in any failure; all three fields are checked even when the kind
  // already differs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const KeyScriptLine parsed = ParseKeyScriptLine(c.line);
    EXPECT_EQ(parsed.kind, c.kind);
    EXPECT_EQ(parsed.keys, c.keys);
    EXPECT_EQ(parsed.path, c.path);
  }
}
}  // namespace
