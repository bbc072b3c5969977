/*
 * Provides gtest assertions that check a one-bit-per-pixel framebuffer for text drawn by the
 * screen kit, for an area of one colour, or for equality with another screen. On failure each
 * reports where the first wrong pixel is and how many pixels differ, and for text it also reports
 * what the cells seem to show. It then writes the expected and found screens as PBM pictures into
 * a folder named after the current test. The expected picture is the found screen with only the
 * checked area overwritten, so the two pictures differ only where the check failed.
 * ReadPbmSnapshot loads such a picture back.
 */
#include "tests/support/screen_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/base/snapshot.h"
#include "platform/kit/screen_kit.h"
#include "tests/support/run_process.h"

namespace {

// The kit draws on its own framebuffer, which may be the screen being
// checked: a reference is drawn on a blank one, apart, and the kit's screen
// put back.
Framebuffer DrawnAlone(int x, int y, int font, const char* text) {
  // The kit's screen is copied out, blanked for the reference and restored afterwards, so a check
  // never changes the screen it is checking, even when that is the kit's own framebuffer.
  Framebuffer& kitScreen = TheFramebuffer();
  const Framebuffer before = kitScreen;
  kitScreen = Framebuffer{};
  UseFont(font);
  SetInk(1);
  DrawTextAt(x, y, text);
  const Framebuffer drawn = kitScreen;
  kitScreen = before;
  return drawn;
}

void SetPixel(Framebuffer& screen, int x, int y, bool ink) {
  // Pixels are packed eight to a byte, leftmost in the top bit: x 10 is byte 1, mask 0x20.
  uint8_t& byte = screen.bits[y][x / 8];
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
  byte = static_cast<uint8_t>(ink ? byte | mask : byte & ~mask);
}

// Code page 437 text as a C literal would show it.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (unsigned char c : text) {
    char escaped[8];
    // Quotes and backslashes get a backslash, and other bytes outside printable ASCII become hex:
    // byte 0xB3 becomes \xB3 and a newline becomes \x0A.
    if (c == '"' || c == '\\') std::snprintf(escaped, sizeof escaped, "\\%c", c);
    else if (c < 0x20 || c >= 0x7F) std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    else std::snprintf(escaped, sizeof escaped, "%c", c);
    quoted += escaped;
  }
  return quoted + "\"";
}

// The characters the cells at (x, y) show in `font`, '?' for a cell that
// is no character of it.
std::string ReadCells(const Framebuffer& screen, int x, int y, int font, size_t count) {
  // The font value carries the cell width in its high byte and the height in its low byte: 0x0810
  // is 8 wide and 16 high.
  const int width = font >> 8, height = font & 0xFF;
  std::string found;
  for (size_t cell = 0; cell < count; ++cell) {
    const int left = x + static_cast<int>(cell) * width;
    char shown = '?';
    // Each code from 1 to 255 is drawn alone at the cell, and the first whose pixels match inside
    // the cell is taken; code 0 would end the string and is skipped. This costs up to 255 draws
    // per cell, so it is used only on failure.
    for (int code = 1; code < 256 && shown == '?'; ++code) {
      const char glyph[2] = {static_cast<char>(code), '\0'};
      const Framebuffer drawn = DrawnAlone(left, y, font, glyph);
      bool same = true;
      // The comparison is clipped to the screen, so a cell hanging off the edge is judged by its
      // visible part.
      for (int row = y; row < y + height && row < ScreenHeight && same; ++row)
        for (int col = left; col < left + width && col < ScreenWidth && same; ++col)
          same = PixelIsInk(screen, col, row) == PixelIsInk(drawn, col, row);
      if (same) shown = glyph[0];
    }
    found += shown;
  }
  return found;
}

// Writes both screens into the test's output folder and says where.
std::string WritePictures(const char* check, const Framebuffer& expected, const Framebuffer& found) {
  // The counter lasts for the whole process, so several failures in one test get names such as
  // text-1 and text-2 instead of overwriting each other.
  static int written = 0;
  const std::string folder = ScreenCheckOutputFolder();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string stem = folder + "/" + check + "-" + std::to_string(++written);
  const std::string expectedPath = stem + "-expected.pbm", foundPath = stem + "-found.pbm";
  // The failure still reports its message when the pictures cannot be written, naming the folder
  // instead.
  if (Failed(WriteSnapshot(expected, expectedPath.c_str())) ||
      Failed(WriteSnapshot(found, foundPath.c_str())))
    return "; the pictures could not be written to " + folder;
  return "; pictures: " + expectedPath + " and " + foundPath;
}

std::string InkName(bool ink) { return ink ? "ink" : "background"; }

std::string WrongPixel(int x, int y, bool expectedInk) {
  return "first wrong pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
         InkName(expectedInk) + ", found " + InkName(!expectedInk);
}

}  // namespace

std::string ScreenCheckOutputFolder() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Outside a test the name is no_test. Characters other than letters, digits, '_', '-' and '/'
  // become '_', so "Suite/Name.x" becomes "Suite/Name_x" and '/' still makes a subfolder.
  std::string name = test ? std::string(test->test_suite_name()) + "/" + test->name() : "no_test";
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '/') c = '_';
  return std::string(KALVEX_TEST_OUTPUT_DIR) + "/" + name;
}

bool ReadPbmSnapshot(const std::string& path, Framebuffer& screen) {
  const std::string bytes = ReadFileBytes(path);
  // Only a binary PBM of 640 by 200 with exactly this header and exactly one bitmap's worth of
  // bytes is accepted; headers with comments or other spacing are rejected.
  const std::string header = "P4\n640 200\n";
  if (bytes.size() != header.size() + sizeof screen.bits || bytes.compare(0, header.size(), header))
    return false;
  std::memcpy(screen.bits, bytes.data() + header.size(), sizeof screen.bits);
  return true;
}

::testing::AssertionResult AreaShowsText(const Framebuffer& screen, int x, int y, int font,
                                         const char* text) {
  const Framebuffer reference = DrawnAlone(x, y, font, text);
  // The width assumes one cell per byte of text.
  const int width = (font >> 8) * static_cast<int>(std::strlen(text));
  const int height = font & 0xFF;
  Framebuffer expected = screen;
  int wrongX = -1, wrongY = -1;
  // Like ReadCells, the check is clipped at the screen's edges, and every checked pixel is written
  // into expected while only the first wrong one is kept for the message.
  for (int row = y; row < y + height && row < ScreenHeight; ++row)
    for (int col = x; col < x + width && col < ScreenWidth; ++col) {
      const bool ink = PixelIsInk(reference, col, row);
      if (PixelIsInk(screen, col, row) != ink && wrongX < 0) wrongX = col, wrongY = row;
      SetPixel(expected, col, row, ink);
    }
  const std::string where = "text at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  if (wrongX < 0) return ::testing::AssertionSuccess() << where << " shows " << Quoted(text);
  return ::testing::AssertionFailure()
         << where << ": expected " << Quoted(text) << ", found "
         << Quoted(ReadCells(screen, x, y, font, std::strlen(text))) << "; "
         << WrongPixel(wrongX, wrongY, PixelIsInk(reference, wrongX, wrongY))
         << WritePictures("text", expected, screen);
}

::testing::AssertionResult AreaIs(const Framebuffer& screen, int x1, int y1, int x2, int y2,
                                  bool ink) {
  Framebuffer expected = screen;
  int wrongX = -1, wrongY = -1, wrongCount = 0;
  // Both corners are inclusive and not clipped: (0, 0) to (9, 1) covers 20 pixels.
  for (int row = y1; row <= y2; ++row)
    for (int col = x1; col <= x2; ++col) {
      if (PixelIsInk(screen, col, row) != ink) {
        if (wrongX < 0) wrongX = col, wrongY = row;
        ++wrongCount;
      }
      SetPixel(expected, col, row, ink);
    }
  const std::string area = "area (" + std::to_string(x1) + ", " + std::to_string(y1) + ") to (" +
                           std::to_string(x2) + ", " + std::to_string(y2) + ")";
  if (wrongX < 0) return ::testing::AssertionSuccess() << area << " is all " << InkName(ink);
  return ::testing::AssertionFailure()
         << area << ": expected all " << InkName(ink) << ", found " << wrongCount << " of "
         << (x2 - x1 + 1) * (y2 - y1 + 1) << " pixels " << InkName(!ink) << "; "
         << WrongPixel(wrongX, wrongY, ink) << WritePictures("area", expected, screen);
}

::testing::AssertionResult SameScreen(const Framebuffer& expected, const Framebuffer& found) {
  int wrongX = -1, wrongY = -1, wrongCount = 0;
  // The bounding box starts inverted, so the first difference sets all four sides.
  int left = ScreenWidth, top = ScreenHeight, right = -1, bottom = -1;
  for (int row = 0; row < ScreenHeight; ++row)
    for (int col = 0; col < ScreenWidth; ++col)
      if (PixelIsInk(expected, col, row) != PixelIsInk(found, col, row)) {
        if (wrongX < 0) wrongX = col, wrongY = row;
        ++wrongCount;
        left = std::min(left, col), right = std::max(right, col);
        top = std::min(top, row), bottom = std::max(bottom, row);
      }
  if (wrongX < 0) return ::testing::AssertionSuccess() << "the screens are the same";
  return ::testing::AssertionFailure()
         << "the screens differ in " << wrongCount << " pixels within (" << left << ", " << top
         << ") to (" << right << ", " << bottom << "); "
         << WrongPixel(wrongX, wrongY, PixelIsInk(expected, wrongX, wrongY))
         << WritePictures("screen", expected, found);
}
