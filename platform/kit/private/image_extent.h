// How much of an image record can be drawn: its width, and its rows as far
// as the block holds them (a record may say more rows than it carries).
#pragma once
#include <cstddef>

#include "platform/kit/drawing.h"  // ImageRecord

// The header's size: the rows start after it.
constexpr size_t ImageHeaderBytes = 8;

struct ImageExtent {
  int width = 0;
  int rows = 0;
  size_t rowBytes = 0;
};

// All zero for a block too short for its header.
ImageExtent DrawableExtent(const ImageRecord& image);
