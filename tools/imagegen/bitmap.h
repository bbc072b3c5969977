// A picture as the generator draws it: one byte per pixel, 1 = ink.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> ink;  // row-major, width * height
};

Bitmap BlankBitmap(int width, int height);
// False outside the bitmap, so shapes may run over its edges.
bool IsInk(const Bitmap& bitmap, int x, int y);
void PutPixel(Bitmap& bitmap, int x, int y, int colour);
// Both corners belong to the rectangle.
void FillRect(Bitmap& bitmap, int x1, int y1, int x2, int y2, int colour);
void FrameRect(Bitmap& bitmap, int x1, int y1, int x2, int y2, int thickness, int colour);
// Every pixel whose centre lies within radius of (cx, cy).
void FillDisc(Bitmap& bitmap, double cx, double cy, double radius, int colour);
// Ink only where the checkerboard of x + y even falls inside the rectangle.
void ShadeRect(Bitmap& bitmap, int x1, int y1, int x2, int y2);
// Copies every pixel of the source, background included, to (x, y).
void Paste(Bitmap& target, const Bitmap& source, int x, int y);
// The rows packed eight pixels a byte, leftmost in the top bit, 1 = ink, each
// row (width + 7) / 8 bytes: the layout of image records and PBM files.
std::string PackedRows(const Bitmap& bitmap);
