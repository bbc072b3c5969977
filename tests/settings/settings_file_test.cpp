// Reading kalvex.cfg into the store, lookups, SettingsSet and writing back.
#include <malloc.h>

#include <cstring>
#include <string>

#include "tests/settings/settings_fixture.h"

namespace {

const char NineLines[] =
    "; thermometer settings\r\n"
    "[Physics]\r\n"
    "  b = 0.5\t\r\n"
    "\r\n"
    "[Series]\r\n"
    "Number=10 ; readings\r\n"
    "Filename='a b.dat'\r\n"
    "; end of series\r\n"
    "[Calibration]\r\n";

// Each set lands in a different place: Number is replaced in place, Delay and m go after the last
// key line of their section (ahead of the blank line and the closing remark), and ShowTime goes
// straight under the [Calibration] header, since that section has no key lines.
TEST_F(SettingsFileTest, NineLineExampleIsReadChangedAndWrittenBack) {
  Load(NineLines);
  // The integer reading stops at the blank after 10, while the string reading returns the whole
  // text after '=', remark included. Only the quotes around 'a b.dat' and the blanks around b's
  // value are dropped.
  EXPECT_EQ(SettingsGetInt("Series", "Number", 0), 10);
  EXPECT_STREQ(SettingsGetString("Series", "Number", nullptr), "10 ; readings");
  EXPECT_STREQ(SettingsGetString("Series", "Filename", nullptr), "a b.dat");
  EXPECT_STREQ(SettingsGetString("Physics", "b", nullptr), "0.5");
  EXPECT_EQ(SettingsGetInt("Series", "Delay", 0), 0);
  // Section names are compared with their case, so "physics" finds nothing and the nullptr default
  // comes back.
  EXPECT_EQ(SettingsGetString("physics", "b", nullptr), nullptr);

  SettingsSet("Series", "Number", "3");
  SettingsSet("Series", "Delay", "5");
  SettingsSet("Physics", "m", "2");
  SettingsSet("Calibration", "ShowTime", "1");
  EXPECT_EQ(Saved(),
            "; thermometer settings\r\n"
            "[Physics]\r\n"
            "b=0.5\r\n"
            "m=2\r\n"
            "\r\n"
            "[Series]\r\n"
            "Number=3\r\n"
            "Filename=a b.dat\r\n"
            "Delay=5\r\n"
            "; end of series\r\n"
            "[Calibration]\r\n"
            "ShowTime=1\r\n");
}

TEST_F(SettingsFileTest, UnchangedSaveStripsBlanksAndQuotesOnly) {
  // The input lines end in bare LF, yet the save writes CRLF. It trims blanks around remarks,
  // names and values, drops the quotes, and keeps the empty line and the lone word "last" as other
  // lines.
  Load("  ; note  \n[Series]\nNumber = 4\n  Filename =  'x.dat'  \n\n\tlast\n");
  EXPECT_EQ(Saved(), "; note\r\n[Series]\r\nNumber=4\r\nFilename=x.dat\r\n\r\nlast\r\n");
}

TEST_F(SettingsFileTest, CarriageReturnsAreDroppedAndCtrlZEndsTheFile) {
  // A lone \r inside a value is removed rather than ending the line. The \x1A byte stops the
  // reading, so Delay=9 after it is neither found nor saved.
  Load("[Series]\r\nFilename=a\rb.dat\r\nNumber=4\r\n\x1A" "Delay=9\r\n");
  EXPECT_STREQ(SettingsGetString("Series", "Filename", nullptr), "ab.dat");
  EXPECT_EQ(SettingsGetInt("Series", "Number", 0), 4);
  EXPECT_EQ(SettingsGetInt("Series", "Delay", 0), 0);
  EXPECT_EQ(Saved(), "[Series]\r\nFilename=ab.dat\r\nNumber=4\r\n");
}

TEST_F(SettingsFileTest, LastLineWithoutLineEndIsRead) {
  // A final line without '\n' is still taken as a key line.
  Load("[Series]\nNumber=4");
  EXPECT_EQ(SettingsGetInt("Series", "Number", 0), 4);
}

TEST_F(SettingsFileTest, NulByteEndsTheTextOfItsLine) {
  const char bytes[] = "[Series]\nFilename=ab\0cd\nNumber=4\n";
  // Subtracting 1 drops only the literal's own terminator, so the embedded \0 reaches the file.
  // The store keeps "ab" for that line, loses "cd", and reads the next line normally.
  Load(std::string(bytes, sizeof bytes - 1));
  EXPECT_STREQ(SettingsGetString("Series", "Filename", nullptr), "ab");
  EXPECT_EQ(SettingsGetInt("Series", "Number", 0), 4);
  EXPECT_EQ(Saved(), "[Series]\r\nFilename=ab\r\nNumber=4\r\n");
}

TEST_F(SettingsFileTest, HeaderNameKeepsBlanksInsideTheBrackets) {
  // Blanks outside the brackets are trimmed, but those inside are part of the name. Only " Series
  // " matches.
  Load("  [ Series ]  \nNumber=4\n");
  EXPECT_EQ(SettingsGetInt("Series", "Number", 7), 7);
  EXPECT_EQ(SettingsGetInt(" Series ", "Number", 7), 4);
  EXPECT_EQ(Saved(), "[ Series ]\r\nNumber=4\r\n");
}

TEST_F(SettingsFileTest, RemarkAfterBracketMakesAnOtherLine) {
  // "[Series] ; remark" is kept as an other line, not a header, so Number=4 still counts as a
  // [Physics] key. Setting Series/Number therefore appends a fresh [Series] section at the end.
  Load("[Physics]\nb=1\n[Series] ; remark\nNumber=4\n");
  EXPECT_EQ(SettingsGetInt("Series", "Number", 7), 7);
  EXPECT_STREQ(SettingsGetString("Physics", "Number", nullptr), "4");
  SettingsSet("Series", "Number", "5");
  EXPECT_EQ(Saved(), "[Physics]\r\nb=1\r\n[Series] ; remark\r\nNumber=4\r\n[Series]\r\nNumber=5\r\n");
}

TEST_F(SettingsFileTest, KeyAboveFirstHeaderBelongsToNoSection) {
  // The key above every header belongs to no section, not even the empty one. Setting
  // Series/Number adds a new line under [Series] and leaves the top line alone.
  Load("Number=4\n[Series]\n");
  EXPECT_EQ(SettingsGetInt("Series", "Number", 7), 7);
  EXPECT_EQ(SettingsGetInt("", "Number", 7), 7);
  SettingsSet("Series", "Number", "5");
  EXPECT_EQ(SettingsGetInt("Series", "Number", 7), 5);
  EXPECT_EQ(Saved(), "Number=4\r\n[Series]\r\nNumber=5\r\n");
}

TEST_F(SettingsFileTest, EmptyHeaderNamesTheEmptySection) {
  // "[]" is a real header whose name is the empty string. The x above it is outside any section,
  // so setting ""/x appends x=3 under [] instead of changing x=1.
  Load("x=1\n[]\ny=2\n");
  EXPECT_EQ(SettingsGetString("", "x", nullptr), nullptr);
  EXPECT_STREQ(SettingsGetString("", "y", nullptr), "2");
  SettingsSet("", "x", "3");
  EXPECT_STREQ(SettingsGetString("", "x", nullptr), "3");
  EXPECT_EQ(Saved(), "x=1\r\n[]\r\ny=2\r\nx=3\r\n");
}

TEST_F(SettingsFileTest, NamesAreComparedByteForByte) {
  // "Number =6" matches "Number" because the blank before '=' is trimmed from the stored name. A
  // different case or a trailing blank in the lookup misses.
  Load("[Series]\nnumber=4\nNumber =6\n");
  EXPECT_EQ(SettingsGetInt("Series", "Number", 0), 6);
  EXPECT_EQ(SettingsGetInt("Series", "NUMBER", 7), 7);
  EXPECT_EQ(SettingsGetInt("Series", "Number ", 7), 7);
}

TEST_F(SettingsFileTest, FirstOfDuplicateKeysIsReadAndSet) {
  // Both the lookup and the set use the first Delay in the first [Series]. The duplicate and the
  // second [Series] keep their lines.
  Load("[Series]\nDelay=1\nDelay=2\n[Series]\nDelay=3\n");
  EXPECT_EQ(SettingsGetInt("Series", "Delay", 0), 1);
  SettingsSet("Series", "Delay", "9");
  EXPECT_EQ(SettingsGetInt("Series", "Delay", 0), 9);
  EXPECT_EQ(Saved(), "[Series]\r\nDelay=9\r\nDelay=2\r\n[Series]\r\nDelay=3\r\n");
}

TEST_F(SettingsFileTest, SetAddsToFirstOccurrenceBeforeItsClosingLines) {
  // The lookup walks on to the second [Series] and finds Delay=3. The set, however, writes into
  // the first [Series], after Number=1 and before its blank line and remark. After that, the
  // lookup meets Delay=9 first.
  Load("[Series]\nNumber=1\n\n; series ends\n[Physics]\nb=1\n[Series]\nDelay=3\n");
  EXPECT_EQ(SettingsGetInt("Series", "Delay", 0), 3);
  SettingsSet("Series", "Delay", "9");
  EXPECT_EQ(SettingsGetInt("Series", "Delay", 0), 9);
  EXPECT_EQ(Saved(),
            "[Series]\r\nNumber=1\r\nDelay=9\r\n\r\n; series ends\r\n"
            "[Physics]\r\nb=1\r\n[Series]\r\nDelay=3\r\n");
}

TEST_F(SettingsFileTest, SetInSectionWithoutKeyLinesGoesRightAfterHeader) {
  // A section holding only remarks and blank lines takes the new key right under its header, ahead
  // of those lines.
  Load("[Series]\n; nothing yet\n\n[Calibration]\n");
  SettingsSet("Series", "Delay", "9");
  SettingsSet("Calibration", "ShowTime", "1");
  EXPECT_EQ(Saved(), "[Series]\r\nDelay=9\r\n; nothing yet\r\n\r\n[Calibration]\r\nShowTime=1\r\n");
}

TEST_F(SettingsFileTest, MissingFileThenSetAndSaveCreatesTwoLines) {
  // Loading a file that does not exist leaves the store empty. The set then creates both the
  // header line and the key line.
  SettingsLoad(dir.file("absent.cfg").c_str());
  EXPECT_EQ(SettingsGetInt("Series", "Number", 7), 7);
  SettingsSet("Series", "Number", "5");
  EXPECT_FALSE(Failed(SettingsSave(cfg.c_str())));
  EXPECT_EQ(ReadFileBytes(cfg), "[Series]\r\nNumber=5\r\n");
}

TEST_F(SettingsFileTest, MissingFileKeepsWhatTheStoreHolds) {
  Load("[Series]\nNumber=4\n");
  // A load of an absent file neither clears nor replaces what an earlier load put in the store.
  SettingsLoad(dir.file("absent.cfg").c_str());
  EXPECT_EQ(SettingsGetInt("Series", "Number", 0), 4);
}

TEST_F(SettingsFileTest, DiscardEmptiesTheStore) {
  Load("[Series]\nNumber=4\n");
  SettingsDiscard();
  EXPECT_EQ(SettingsGetString("Series", "Number", nullptr), nullptr);
  EXPECT_EQ(Saved(), "");
}

TEST_F(SettingsFileTest, LongLineIsReadInPiecesOf255Characters) {
  // "k=" plus 298 v's makes a 300-character line. It is read 255 characters at a time, so k gets
  // 255 - 2 = 253 v's. The remaining 45 form a line without '=', which is kept and saved as an
  // other line.
  const std::string value(298, 'v');
  Load("[Series]\r\nk=" + value + "\r\nNumber=4\r\n");
  const std::string first = std::string(253, 'v');
  EXPECT_EQ(SettingsGetString("Series", "k", nullptr), first);
  EXPECT_EQ(Saved(), "[Series]\r\nk=" + first + "\r\n" + std::string(45, 'v') + "\r\nNumber=4\r\n");
}

TEST_F(SettingsFileTest, LineOfExactly255CharactersLeavesItsLineEndAsAnEmptyLine) {
  const std::string line(255, 'c');
  // Exactly 255 characters fill one piece and leave the '\n' behind, which then ends an empty
  // line. 254 characters and their '\n' fit into one piece, so no extra line appears.
  Load(line + "\n" + std::string(254, 'd') + "\n");
  EXPECT_EQ(Saved(), line + "\r\n\r\n" + std::string(254, 'd') + "\r\n");
}

// Each case is one line under [Series], what Series/k reads afterwards, and how that line is
// saved.
struct QuoteCase {
  const char* line;      // as in the file
  const char* value;     // Series/k afterwards, nullptr for none
  const char* written;   // the line written back
};

TEST_F(SettingsFileTest, SingleQuotesAroundValuesAndOtherLines) {
  // As the cases show, one pair of single quotes is dropped only when the text is at least two
  // characters long and both starts and ends with a quote. Double quotes stay. Lines with nothing
  // before '=', or with no '=' at all, give no key k. They are saved as their trimmed text after
  // the first '=', without outer quotes.
  const QuoteCase cases[] = {
      {"k='x'", "x", "k=x"},
      {"k='", "'", "k='"},
      {"k=''", "", "k="},
      {"k=''''", "''", "k=''"},
      {"k='a'b'", "a'b", "k=a'b"},
      {"k=' padded '", " padded ", "k= padded "},
      {"k='x", "'x", "k='x"},
      {"k=\"x\"", "\"x\"", "k=\"x\""},
      {"k=a=b", "a=b", "k=a=b"},
      {"k=", "", "k="},
      {"'a remark'", nullptr, "a remark"},
      {"'", nullptr, "'"},
      {"= 'v' ", nullptr, "v"},
      {"==x", nullptr, "=x"},
  };
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Load adds to whatever the store holds, so each case starts from an empty store.
    SettingsDiscard();
    Load(std::string("[Series]\n") + c.line + "\n");
    const char* value = SettingsGetString("Series", "k", nullptr);
    if (c.value == nullptr) {
      EXPECT_EQ(value, nullptr);
    } else {
      ASSERT_NE(value, nullptr);
      EXPECT_STREQ(value, c.value);
    }
    EXPECT_EQ(Saved(), std::string("[Series]\r\n") + c.written + "\r\n");
  }
}

TEST_F(SettingsFileTest, HandedOutTextsStayPutWhileLinesAreAdded) {
  Load("[Series]\nFilename=data.txt\nNumber=1\n");
  const char* filename = SettingsGetString("Series", "Filename", nullptr);
  ASSERT_NE(filename, nullptr);
  for (int i = 0; i < 200; ++i) {
    const std::string key = "Key" + std::to_string(i);
    // The value's length forces real allocations on every set. Together with the new sections,
    // this tests that the pointer taken earlier still points at the same unchanged text.
    SettingsSet("Series", key.c_str(), "a value long enough to live on the heap, not inside the string");
    SettingsSet(("Section" + std::to_string(i)).c_str(), "k", "v");
  }
  SettingsSet("Series", "Number", "2");
  EXPECT_EQ(SettingsGetString("Series", "Filename", nullptr), filename);
  EXPECT_STREQ(filename, "data.txt");
}

TEST_F(SettingsFileTest, SetMayTakeTheTextItReplaces) {
  Load("[Series]\nFilename=data.txt\n");
  // The argument is the very text being replaced. The stored value must come out unchanged.
  SettingsSet("Series", "Filename", SettingsGetString("Series", "Filename", nullptr));
  EXPECT_STREQ(SettingsGetString("Series", "Filename", nullptr), "data.txt");
}

TEST_F(SettingsFileTest, SecondLoadAppendsToTheLastSection) {
  Load("[Series]\nNumber=4\n");
  WriteFileBytes(dir.file("more.cfg"), "Delay=6\n[Physics]\nb=1\n");
  // A second load adds to the store instead of replacing it. The header-less Delay=6 at the top of
  // more.cfg joins the [Series] left open by the first file.
  SettingsLoad(dir.file("more.cfg").c_str());
  EXPECT_EQ(SettingsGetInt("Series", "Delay", 0), 6);
  EXPECT_STREQ(SettingsGetString("Physics", "b", nullptr), "1");
}

// A file beyond the size limit: its head is read, the rest is not, and the
// store that holds only the head is not saved over anything.
TEST_F(SettingsFileTest, FileBeyondTheLimitIsReadOnlyToItAndNotSaved) {
  std::string bytes = "[Series]\r\nNumber=7\r\n";
  // Padding with newlines makes the first SettingsSizeLimit bytes end exactly at the blank lines,
  // so [Late] starts just past the limit.
  bytes += std::string(SettingsSizeLimit - bytes.size(), '\n');
  bytes += "[Late]\r\nKey=1\r\n";
  WriteFileBytes(cfg, bytes);
  // The load reports SettingsCut, yet it keeps the head it read.
  EXPECT_EQ(SettingsLoad(cfg.c_str()).what, FailureWhat::SettingsCut);
  EXPECT_EQ(SettingsGetInt("Series", "Number", 0), 7);
  EXPECT_EQ(SettingsGetString("Late", "Key", nullptr), nullptr);
  SettingsSet("Series", "Number", "8");
  // A store taken from a cut file refuses to save. The file keeps every byte, [Late] included.
  EXPECT_TRUE(Failed(SettingsSave(cfg.c_str())));
  EXPECT_TRUE(ReadFileBytes(cfg) == bytes);
  // A fresh store of a file within the limit saves again.
  SettingsDiscard();
  // Cut to exactly SettingsSizeLimit bytes, the file counts as within the limit.
  bytes.resize(SettingsSizeLimit);
  WriteFileBytes(cfg, bytes);
  EXPECT_FALSE(Failed(SettingsLoad(cfg.c_str())));
  EXPECT_FALSE(Failed(SettingsSave(cfg.c_str())));
}

// Bytes the process has allocated, from the heap and mapped.
std::size_t AllocatedBytes() {
  const struct mallinfo2 info = mallinfo2();
  // This is glibc's count: uordblks is the heap bytes in use, and hblkhd is the bytes in blocks
  // mapped on their own.
  return info.uordblks + info.hblkhd;
}

// Short key lines are where a line's own cost shows most: a file of the
// shortest the store takes whole must stay within a small multiple of its
// size in memory.
TEST_F(SettingsFileTest, FileOfShortKeyLinesTakesASmallMultipleOfItsSize) {
  std::string bytes = "[s]\n";
  while (bytes.size() + 3 <= static_cast<std::size_t>(SettingsSizeLimit)) bytes += "a=\n";
  WriteFileBytes(cfg, bytes);
  const std::size_t before = AllocatedBytes();
  ASSERT_FALSE(Failed(SettingsLoad(cfg.c_str())));
  const std::size_t held = AllocatedBytes() - before;
  // Only the growth during the load is counted, compared with five times the file's size.
  EXPECT_LT(held, 5 * bytes.size()) << held << " bytes for a file of " << bytes.size();
  EXPECT_STREQ(SettingsGetString("s", "a", nullptr), "");
}

// Blank lines and remarks in a row keep their bytes and their place around
// keys that are set.
TEST_F(SettingsFileTest, RowsOfOtherLinesKeepTheirPlace) {
  // "  ; two" loses its leading blanks. Delay goes right after Number=1, ahead of the two blank
  // lines and "; tail". Key goes right under [Other], ahead of its blank line.
  Load("; head\n\n\n[Series]\n; one\n\n  ; two\nNumber=1\n\n\n; tail\n[Other]\n\n");
  SettingsSet("Series", "Delay", "3");
  SettingsSet("Other", "Key", "x");
  EXPECT_EQ(Saved(),
            "; head\r\n\r\n\r\n[Series]\r\n; one\r\n\r\n; two\r\nNumber=1\r\nDelay=3\r\n\r\n\r\n"
            "; tail\r\n[Other]\r\nKey=x\r\n\r\n");
}

}  // namespace
