// LoadPcxImage on small PCX files written here byte by byte.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/image_loading.h"
#include "tests/platform/kit/images/case_name.h"
#include "tests/support/run_process.h"

using namespace std::string_literals;

namespace {

// Little-endian, the byte order of the header's words.
void PutWord(std::string& bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>(value >> 8);
}

// A 128-byte header with only the fields the loader reads, then the data.
std::string PcxFile(uint16_t xmax, uint16_t ymax, uint16_t bytesPerLine, const std::string& data,
                    uint16_t xmin = 0) {
  std::string bytes(128, '\0');
  // 0x0A marks the file as PCX; 4, 8, 10 and 66 are the offsets of Xmin, Xmax, Ymax and the bytes
  // per line, and Ymin stays 0.
  bytes[0] = '\x0A';
  PutWord(bytes, 4, xmin);
  PutWord(bytes, 8, xmax);
  PutWord(bytes, 10, ymax);
  PutWord(bytes, 66, bytesPerLine);
  return bytes + data;
}

// The expected record is four little-endian words, 1, 1, width and height, then the row bytes, so
// n row bytes make a record 8 + n long.
ImageRecord RecordOf(uint16_t width, uint16_t height, const std::vector<uint8_t>& rows) {
  ImageRecord record(8 + rows.size());
  const uint16_t words[] = {1, 1, width, height};
  for (size_t i = 0; i < 4; ++i) {
    record[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    record[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  for (size_t i = 0; i < rows.size(); ++i) record[8 + i] = rows[i];
  return record;
}

// Each call writes into a fresh directory, so no case sees another's file.
ImageRecord LoadFromBytes(const std::string& bytes, int keepFlag) {
  TempDir dir;
  WriteFileBytes(dir.file("image.kvx"), bytes);
  return LoadPcxImage(dir.file("image.kvx").c_str(), keepFlag);
}

struct DecodeCase {
  const char* what;
  std::string file;
  int keepFlag;
  ImageRecord expected;
};

void PrintTo(const DecodeCase& testCase, std::ostream* out) { *out << testCase.what; }

class PcxDecoding : public ::testing::TestWithParam<DecodeCase> {};

// Records compare as byte vectors, so the size and every byte must match.
TEST_P(PcxDecoding, GivesTheRecord) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(LoadFromBytes(c.file, c.keepFlag), c.expected) << c.what;
}

// Width is Xmax + 1 and height Ymax + 1, and a row takes whole bytes. In the first case Xmax 16
// gives 17 pixels, so 3 bytes a row; the fourth byte of the 4-byte line is passed over, then C4
// 0F, a run of four 0Fh, fills row two's 3 bytes and its padding byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, PcxDecoding,
    ::testing::Values(
        DecodeCase{"17-pixel rows are 3 bytes; the fourth byte of a line of 4 is dropped",
                   PcxFile(16, 1, 4, "\x12\x34\x56\x78"s "\xC4\x0F"), 1,
                   RecordOf(17, 2, {0x12, 0x34, 0x56, 0x0F, 0x0F, 0x0F})},
        DecodeCase{"keep flag 0 inverts every image byte",
                   PcxFile(16, 1, 4, "\x12\x34\x56\x78"s "\xC4\x0F"), 0,
                   RecordOf(17, 2, {0xED, 0xCB, 0xA9, 0xF0, 0xF0, 0xF0})},
        DecodeCase{"a line of 2 bytes leaves the third byte of a 3-byte row 0 before the inversion",
                   PcxFile(16, 1, 2, "\x11\x22\x33\x44"s), 0,
                   RecordOf(17, 2, {0xEE, 0xDD, 0xFF, 0xCC, 0xBB, 0xFF})},
        DecodeCase{"the same kept: the missing bytes are 0, not what memory held",
                   PcxFile(16, 1, 2, "\x11\x22\x33\x44"s), 1,
                   RecordOf(17, 2, {0x11, 0x22, 0x00, 0x33, 0x44, 0x00})},
        DecodeCase{"a file cut short gives 0 for the missing bytes, ink once inverted",
                   PcxFile(15, 2, 2, "\xAA\xBB\x33"s), 0,
                   RecordOf(16, 3, {0x55, 0x44, 0xCC, 0xFF, 0xFF, 0xFF})},
        DecodeCase{"a header alone gives every row from missing bytes",
                   PcxFile(15, 1, 2, ""), 0, RecordOf(16, 2, {0xFF, 0xFF, 0xFF, 0xFF})},
        DecodeCase{"a run marker as the last byte repeats a missing byte",
                   PcxFile(15, 1, 2, "\x01\xC3"s), 1, RecordOf(16, 2, {0x01, 0x00, 0x00, 0x00})},
        DecodeCase{"runs run on from one row into the next",
                   PcxFile(15, 1, 2, "\xC3\x5A\x07"s), 1, RecordOf(16, 2, {0x5A, 0x5A, 0x5A, 0x07})},
        DecodeCase{"bytes of C0h and above come as runs of one",
                   PcxFile(15, 0, 2, "\xC1\xC0\xC1\xFF"s), 1, RecordOf(16, 1, {0xC0, 0xFF})},
        DecodeCase{"a run of padding does not take bytes from the next row",
                   PcxFile(15, 1, 4, "\x01\x02\xC2\x00"s "\x03\x04\xC2\x00"), 1,
                   RecordOf(16, 2, {0x01, 0x02, 0x03, 0x04})},
        DecodeCase{"Xmin counts only for the row length",
                   PcxFile(23, 0, 2, "\x81\x42"s, 8), 1, RecordOf(24, 1, {0x81, 0x42})},
        DecodeCase{"data behind the last row is not looked at",
                   PcxFile(7, 0, 1, "\x3C\xC0\x00\xFF"s), 1, RecordOf(8, 1, {0x3C})}),
    [](const auto& testCase) { return CaseName(testCase.param.what); });

struct UnreadableCase {
  const char* what;
  std::string file;
};

void PrintTo(const UnreadableCase& testCase, std::ostream* out) { *out << testCase.what; }

class UnreadablePcx : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadablePcx, GivesNoImage) {
  const UnreadableCase& c = GetParam();
  EXPECT_TRUE(LoadFromBytes(c.file, 0).empty()) << c.what;
  EXPECT_TRUE(LoadFromBytes(c.file, 1).empty()) << c.what;
}

// The size cases lie just past the limits: Xmax FFFFh means 65,536 pixels a row, and Xmax 7 with
// Ymax 65527 gives 65,528 one-byte rows, a record of 8 + 65,528 = 65,536 bytes, one more than a
// block holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadablePcx,
    ::testing::Values(
        UnreadableCase{"a run marker with a count of 0", PcxFile(15, 1, 2, "\x01\x02\xC0\x03\x04"s)},
        UnreadableCase{"a run marker with a count of 0 in the padding", PcxFile(7, 1, 2, "\x01\xC0\x00\x02\x00"s)},
        UnreadableCase{"65,536 pixels wide and high", PcxFile(0xFFFF, 0xFFFF, 0xFFFF, "")},
        UnreadableCase{"65,536 pixels wide", PcxFile(0xFFFF, 0, 2, "")},
        UnreadableCase{"a record of half a gigabyte", PcxFile(0xFFF7, 0xFFFE, 0xFFFF, "")},
        UnreadableCase{"a record of 65,536 bytes", PcxFile(7, 65527, 1, "")},
        UnreadableCase{"shorter than the header", PcxFile(15, 0, 2, "").substr(0, 127)},
        UnreadableCase{"empty", ""}),
    [](const auto& testCase) { return CaseName(testCase.param.what); });

TEST(PcxLoading, LargestRecordIsRead) {
  // Ymax 65526 gives 65,527 one-byte rows and a record of 65,535 bytes, the largest; only the
  // first row has data, so the second reads 0.
  const ImageRecord image = LoadFromBytes(PcxFile(7, 65526, 1, "\x5A"s), 1);
  ASSERT_EQ(image.size(), 65535u);
  EXPECT_EQ(image[8], 0x5A);
  EXPECT_EQ(image[9], 0x00);
}

// Padding of 65,535 bytes a line over 65,000 rows: past the end of the file
// nothing is left to pass over, so this ends at once.
TEST(PcxLoading, HugePaddingPastTheEndIsNoWork) {
  // Width 8 uses one byte of each 65,535-byte line: 81h fills row one, 02h and the run C5 33 go to
  // its padding, then the file ends, so every later row is 0.
  const ImageRecord image = LoadFromBytes(PcxFile(7, 64999, 0xFFFF, "\x81\x02\xC5\x33"s), 1);
  ASSERT_EQ(image.size(), 8u + 65000u);
  EXPECT_EQ(image[8], 0x81);
  EXPECT_EQ(image[9], 0x00);
}

// A run that overshoots the last row belongs to its own file only.
TEST(PcxLoading, LeftoverRunDoesNotLeakIntoTheNextImage) {
  TempDir dir;
  // C9 AA is nine AAh bytes for a one-row, one-byte image, leaving eight unused when the file is
  // done.
  WriteFileBytes(dir.file("first.kvx"), PcxFile(7, 0, 1, "\xC9\xAA"s));
  WriteFileBytes(dir.file("second.kvx"), PcxFile(7, 1, 1, ""));
  EXPECT_EQ(LoadPcxImage(dir.file("first.kvx").c_str(), 1), RecordOf(8, 1, {0xAA}));
  // The second file has no data; any AAh here could only come from the first file's leftover run.
  EXPECT_EQ(LoadPcxImage(dir.file("second.kvx").c_str(), 1), RecordOf(8, 2, {0x00, 0x00}));
}

TEST(PcxLoading, NoImageFromWhatIsNoFile) {
  TempDir dir;
  // A directory, a FIFO and a path that does not exist each give an empty record.
  ASSERT_EQ(mkdir(dir.file("folder.kvx").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.file("pipe.kvx").c_str(), 0644), 0);
  for (const char* name : {"folder.kvx", "pipe.kvx", "missing.kvx"}) {
    EXPECT_TRUE(LoadPcxImage(dir.file(name).c_str(), 0).empty()) << name;
  }
}

TEST(PcxLoading, NoImageFromAFileThatCannotBeRead) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  WriteFileBytes(dir.file("locked.kvx"), PcxFile(7, 0, 2, "\x01\x02"s));
  // Mode 0 takes read permission from the owner too, so the file cannot be read by any user but
  // root.
  ASSERT_EQ(chmod(dir.file("locked.kvx").c_str(), 0), 0);
  EXPECT_TRUE(LoadPcxImage(dir.file("locked.kvx").c_str(), 0).empty());
}

}  // namespace
