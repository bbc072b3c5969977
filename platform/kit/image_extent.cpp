/*
 * Reads width and height from an image record's little-endian header, and limits the drawable rows
 * to those the block really carries.
 */
#include "platform/kit/private/image_extent.h"

namespace {
int Word(const ImageRecord& image, size_t at) { return image[at] | image[at + 1] << 8; }
}  // namespace

ImageExtent DrawableExtent(const ImageRecord& image) {
  ImageExtent extent;
  if (image.size() < ImageHeaderBytes) return extent;
  extent.width = Word(image, 4);
  extent.rowBytes = (static_cast<size_t>(extent.width) + 7) / 8;
  if (extent.rowBytes == 0) return extent;
  const size_t rowsHeld = (image.size() - ImageHeaderBytes) / extent.rowBytes;
  const int height = Word(image, 6);
  // Example: width 20 gives 3 row bytes, and a 38-byte block holds (38 - 8) / 3 = 10 rows, so a
  // header height of 12 draws 10.
  extent.rows = rowsHeld < static_cast<size_t>(height) ? static_cast<int>(rowsHeld) : height;
  return extent;
}
