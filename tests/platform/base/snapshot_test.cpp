// Snapshots written to real files and read back.
#include <cerrno>
#include <png.h>

#include <string>
#include <vector>

#include "platform/base/snapshot.h"
#include "tests/support/run_process.h"
#include "tests/support/screen_fixture.h"

namespace {
// Sets three bytes of a blank 640×200 framebuffer (80 bytes per row), so corners and a mixed byte
// show where each bit lands.
class SnapshotTest : public BlankScreen {
 protected:
  void SetUp() override {
    BlankScreen::SetUp();
    Framebuffer& screen = TheFramebuffer();
    // The high bit of a byte is its leftmost pixel.
    screen.bits[0][0] = 0x80;     // the top-left pixel
    screen.bits[199][79] = 0x01;  // the bottom-right pixel
    // A byte mixing set and clear bits inside one row.
    screen.bits[100][40] = 0xA5;
  }
  TempDir dir;
};

TEST_F(SnapshotTest, PbmIsBinaryP4WithInkAsBitOne) {
  const std::string path = dir.file("screen.pbm");
  ASSERT_FALSE(Failed(WriteSnapshot(TheFramebuffer(), path.c_str())));
  const std::string bytes = ReadFileBytes(path);
  const std::string header = "P4\n640 200\n";
  // 200 rows × 80 bytes gives 16000 bytes after the header.
  ASSERT_EQ(bytes.size(), header.size() + 16000);
  EXPECT_EQ(bytes.substr(0, header.size()), header);
  // The P4 body equals the framebuffer bytes, so a set bit is ink.
  EXPECT_EQ(bytes.substr(header.size()),
            std::string(reinterpret_cast<const char*>(TheFramebuffer().bits), 16000));
}

TEST_F(SnapshotTest, PngShowsInkBlackOnWhite) {
  const std::string path = dir.file("screen.png");
  ASSERT_FALSE(Failed(WriteSnapshot(TheFramebuffer(), path.c_str())));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 200u);
  // Reading as 8-bit gray gives one byte per pixel: 0 for ink, 255 for background.
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(pixels[y * 640 + x], Ink(x, y) ? 0 : 255) << x << "," << y;
}

TEST_F(SnapshotTest, UnknownFormatsAndUnwritablePathsFail) {
  // The extension chooses the format. An unknown one fails and writes no file.
  EXPECT_TRUE(Failed(WriteSnapshot(TheFramebuffer(), dir.file("screen.txt").c_str())));
  EXPECT_FALSE(FileExists(dir.file("screen.txt")));
  const Failure missing = WriteSnapshot(TheFramebuffer(), dir.file("missing/screen.pbm").c_str());
  // The failure carries `errno` and the path that was attempted.
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(missing.name, dir.file("missing/screen.pbm"));
  // Only the last extension counts, and a name with no dot is unknown.
  EXPECT_FALSE(SnapshotFormatKnown("screen.PBM.txt"));
  EXPECT_FALSE(SnapshotFormatKnown("pbm"));
  EXPECT_TRUE(SnapshotFormatKnown("a.png"));
}
}  // namespace
