// Writes a bitmap as a raw image record, the layout the screen kit takes.
#pragma once
#include <string>

#include "tools/imagegen/bitmap.h"

// The words 1, 1, width, height (little-endian), then the rows of
// (width + 7) / 8 bytes, leftmost pixel in the top bit, 1 = ink.
std::string EncodeImageRecord(const Bitmap& bitmap);
