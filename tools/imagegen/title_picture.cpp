/*
 * The wordmark is drawn at three times its size into a bitmap of its own. It is then copied, with
 * a checkered shadow, into a picture as wide as the shadowed name or the subtitle, whichever is
 * wider, with a two-row rule and the subtitle at twice size beneath.
 */
#include <algorithm>
#include <string>

#include "tools/imagegen/pictures.h"
#include "tools/imagegen/pixel_font.h"

namespace {

constexpr int WordmarkScale = 3;
constexpr int ShadowOffset = 3;

// A checkered shadow beneath the letters, offset down and to the right.
void AddShadow(Bitmap& picture, const Bitmap& letters) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // A shadow pixel is set where the letters have ink 3 pixels up and to the left and x + y is
      // even. The letters are copied after the shadow so that they stay solid over it.
      if ((x + y) % 2 == 0 && IsInk(letters, x - ShadowOffset, y - ShadowOffset)) PutPixel(picture, x, y, 1);
    }
  }
  for (int y = 0; y < letters.height; ++y) {
    for (int x = 0; x < letters.width; ++x) {
      if (IsInk(letters, x, y)) PutPixel(picture, x, y, 1);
    }
  }
}

}  // namespace

Bitmap TitlePicture() {
  const std::string name = "Kalvex";
  const std::string subtitle = "electronic thermometer";
  const int nameWidth = PixelTextWidth(WordmarkFont(), name, WordmarkScale);
  const int nameHeight = 14 * WordmarkScale;
  const int subtitleWidth = PixelTextWidth(LabelFont(), subtitle, 2);
  // With the name 42 rows high, the rule takes rows 46-47 and the subtitle starts at row 50; the
  // picture's height of 64 leaves 14 rows for the 7-row font at scale 2.
  const int ruleTop = nameHeight + ShadowOffset + 1;
  const int subtitleTop = ruleTop + 4;

  Bitmap letters = BlankBitmap(nameWidth, nameHeight);
  DrawPixelText(letters, WordmarkFont(), 0, 0, name, WordmarkScale);
  Bitmap picture = BlankBitmap(std::max(nameWidth + ShadowOffset, subtitleWidth), subtitleTop + 14);
  AddShadow(picture, letters);
  FillRect(picture, 0, ruleTop, picture.width - 1, ruleTop + 1, 1);
  DrawPixelText(picture, LabelFont(), 0, subtitleTop, subtitle, 2);
  return picture;
}
