/*
 * These are the drawing primitives on Bitmap's one-byte-per-pixel grid. Every writer goes through
 * PutPixel, which skips points outside the bitmap and stores any nonzero colour as 1, so shapes
 * may hang over the edges. IsInk reads outside points as background. PackedRows turns the grid
 * into packed one-bit rows.
 */
#include "tools/imagegen/bitmap.h"

#include <cstddef>

namespace {

bool Inside(const Bitmap& bitmap, int x, int y) {
  return x >= 0 && y >= 0 && x < bitmap.width && y < bitmap.height;
}

size_t PixelIndex(const Bitmap& bitmap, int x, int y) {
  return static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x);
}

}  // namespace

Bitmap BlankBitmap(int width, int height) {
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  // The size is multiplied as size_t so that the product cannot overflow int.
  bitmap.ink.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return bitmap;
}

bool IsInk(const Bitmap& bitmap, int x, int y) {
  return Inside(bitmap, x, y) && bitmap.ink[PixelIndex(bitmap, x, y)] != 0;
}

void PutPixel(Bitmap& bitmap, int x, int y, int colour) {
  if (Inside(bitmap, x, y)) bitmap.ink[PixelIndex(bitmap, x, y)] = colour ? 1 : 0;
}

void FillRect(Bitmap& bitmap, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) PutPixel(bitmap, x, y, colour);
  }
}

void FrameRect(Bitmap& bitmap, int x1, int y1, int x2, int y2, int thickness, int colour) {
  // This draws the top, bottom, left and right bands, each thickness wide, within the corners; for
  // (0, 0, 43, 23) with thickness 2 that is rows 0-1 and 22-23 and columns 0-1 and 42-43.
  FillRect(bitmap, x1, y1, x2, y1 + thickness - 1, colour);
  FillRect(bitmap, x1, y2 - thickness + 1, x2, y2, colour);
  FillRect(bitmap, x1, y1, x1 + thickness - 1, y2, colour);
  FillRect(bitmap, x2 - thickness + 1, y1, x2, y2, colour);
}

void FillDisc(Bitmap& bitmap, double cx, double cy, double radius, int colour) {
  // Only pixels of the bitmap are tested, so any part of the disc outside it is never visited;
  // squared distances avoid a square root.
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      const double dx = x - cx;
      const double dy = y - cy;
      if (dx * dx + dy * dy <= radius * radius) PutPixel(bitmap, x, y, colour);
    }
  }
}

void ShadeRect(Bitmap& bitmap, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if ((x + y) % 2 == 0) PutPixel(bitmap, x, y, 1);
    }
  }
}

void Paste(Bitmap& target, const Bitmap& source, int x, int y) {
  for (int row = 0; row < source.height; ++row) {
    for (int column = 0; column < source.width; ++column) {
      // Background is written as 0 too, so the source's rectangle erases whatever lay beneath it.
      PutPixel(target, x + column, y + row, IsInk(source, column, row) ? 1 : 0);
    }
  }
}

std::string PackedRows(const Bitmap& bitmap) {
  const int rowLength = (bitmap.width + 7) / 8;
  // Padding bits past the width stay 0; for example, a width of 10 gives 2 bytes a row with 6
  // unused bits.
  std::string bytes(static_cast<size_t>(rowLength * bitmap.height), '\0');
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x)
      if (IsInk(bitmap, x, y)) bytes[static_cast<size_t>(y * rowLength + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
  return bytes;
}
