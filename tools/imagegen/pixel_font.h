// Hand-drawn pixel fonts for the lettering inside the pictures.
#pragma once
#include <string>
#include <vector>

#include "tools/imagegen/bitmap.h"

// One character: rows of equal length, '#' for ink.
struct Glyph {
  char code;
  std::vector<std::string> rows;
};

struct PixelFont {
  int spacing;  // blank columns between two characters
  std::vector<Glyph> glyphs;
};

// 5 x 7 capitals, lower case and figures for labels; code F8h is the degree sign.
const PixelFont& LabelFont();
// The bold letters of the name "Kalvex", 14 rows with an x-height of 10.
const PixelFont& WordmarkFont();

// Each font pixel becomes a scale x scale block; characters missing from the
// font are left out.
void DrawPixelText(Bitmap& bitmap, const PixelFont& font, int x, int y, const std::string& text, int scale);
int PixelTextWidth(const PixelFont& font, const std::string& text, int scale);
