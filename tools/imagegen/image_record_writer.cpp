/*
 * EncodeImageRecord puts four header words, written low byte first by AppendWord, in front of
 * PackedRows' bytes, so the rows start at byte eight.
 */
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
  return bytes + PackedRows(bitmap);
}
