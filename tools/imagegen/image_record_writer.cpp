#include "tools/imagegen/image_record_writer.h"

namespace {

void AppendWord(std::string& bytes, int value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string EncodeImageRecord(const Bitmap& bitmap) {
  std::string bytes;
  AppendWord(bytes, 1);
  AppendWord(bytes, 1);
  AppendWord(bytes, bitmap.width);
  AppendWord(bytes, bitmap.height);
  const int rowLength = (bitmap.width + 7) / 8;
  for (int y = 0; y < bitmap.height; ++y) {
    std::string row(static_cast<size_t>(rowLength), '\0');
    for (int x = 0; x < bitmap.width; ++x) {
      if (IsInk(bitmap, x, y)) row[static_cast<size_t>(x / 8)] = static_cast<char>(row[static_cast<size_t>(x / 8)] | (0x80 >> (x % 8)));
    }
    bytes += row;
  }
  return bytes;
}
