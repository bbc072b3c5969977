#include "tools/imagegen/pcx_encoder.h"

#include <cstdint>
#include <vector>

namespace {

constexpr size_t HeaderSize = 128;
constexpr int LongestRun = 63;

void PutWord(std::string& bytes, size_t offset, int value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

std::string PcxHeader(int width, int height, int bytesPerLine) {
  std::string header(HeaderSize, '\0');
  header[0] = '\x0A';  // manufacturer
  header[1] = 5;       // version
  header[2] = 1;       // run-length encoding
  header[3] = 1;       // bits per pixel
  PutWord(header, 8, width - 1);
  PutWord(header, 10, height - 1);
  PutWord(header, 12, 72);  // resolution in dots per inch
  PutWord(header, 14, 72);
  // Palette entry 0 stays black; entry 1 is white.
  header[19] = header[20] = header[21] = '\xFF';
  header[65] = 1;  // planes
  PutWord(header, 66, bytesPerLine);
  PutWord(header, 68, 1);  // palette holds colours, not grey levels
  return header;
}

// One row of the file: eight pixels a byte, leftmost in the top bit, ink as 0.
std::vector<uint8_t> PackRow(const Bitmap& bitmap, int y, int bytesPerLine) {
  std::vector<uint8_t> row(static_cast<size_t>(bytesPerLine), 0xFF);
  for (int x = 0; x < bitmap.width; ++x) {
    if (IsInk(bitmap, x, y)) row[static_cast<size_t>(x / 8)] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
  }
  return row;
}

void AppendRuns(std::string& bytes, const std::vector<uint8_t>& row) {
  size_t at = 0;
  while (at < row.size()) {
    size_t run = 1;
    while (at + run < row.size() && run < LongestRun && row[at + run] == row[at]) ++run;
    // A lone byte below C0h stands for itself; anything else needs a marker.
    if (run > 1 || row[at] >= 0xC0) bytes += static_cast<char>(0xC0 | run);
    bytes += static_cast<char>(row[at]);
    at += run;
  }
}

}  // namespace

std::string EncodePcx(const Bitmap& bitmap) {
  const int rowLength = (bitmap.width + 7) / 8;
  const int bytesPerLine = rowLength + rowLength % 2;
  std::string bytes = PcxHeader(bitmap.width, bitmap.height, bytesPerLine);
  for (int y = 0; y < bitmap.height; ++y) AppendRuns(bytes, PackRow(bitmap, y, bytesPerLine));
  return bytes;
}
