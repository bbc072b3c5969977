#include <string>

#include "tools/imagegen/pictures.h"
#include "tools/imagegen/pixel_font.h"

namespace {

constexpr int PictureTop = 5;  // the screen row of the picture's top row

// The screen row of v degrees Celsius, as the program computes the bar's top.
int ScaleRow(int degrees) { return static_cast<int>(127 - 1.34 * degrees) - PictureTop; }

constexpr int TubeLeft = ColumnLeft - 3;    // two pixels of glass, one of air
constexpr int TubeRight = ColumnRight + 3;
constexpr double BulbCentreX = (TubeLeft + TubeRight) / 2.0;
constexpr double BulbCentreY = 166;
constexpr double BulbRadius = 14;

void DrawBulb(Bitmap& picture) {
  FillDisc(picture, BulbCentreX, BulbCentreY, BulbRadius, 1);
  FillDisc(picture, BulbCentreX, BulbCentreY, BulbRadius - 2, 0);
  FillDisc(picture, BulbCentreX, BulbCentreY, BulbRadius - 4, 1);
  FillDisc(picture, BulbCentreX - 4, BulbCentreY - 4, 1.6, 0);  // a glint on the glass
}

// The glass walls from the rounded top into the bulb, air inside, and the
// liquid rising from the bulb to the column's bottom. The cap covers the two
// rows above the column that a reading of 80 degrees reaches.
void DrawTube(Bitmap& picture) {
  const int neckBottom = static_cast<int>(BulbCentreY - BulbRadius) + 5;
  FillRect(picture, TubeLeft + 2, ColumnTop - 4, TubeRight - 2, ColumnTop - 4, 1);
  FillRect(picture, TubeLeft + 1, ColumnTop - 3, TubeRight - 1, ColumnTop - 3, 1);
  FillRect(picture, TubeLeft, ColumnTop - 2, TubeRight, neckBottom, 1);
  FillRect(picture, TubeLeft + 2, ColumnTop, TubeRight - 2, neckBottom, 0);
  FillRect(picture, ColumnLeft, ColumnBottom + 1, ColumnRight, neckBottom + 2, 1);
}

// Figures on the left, right-aligned before the glass; ticks on the right,
// long every ten degrees and short between.
void DrawScale(Bitmap& picture) {
  const int tickLeft = TubeRight + 2;
  for (int degrees = -20; degrees <= 80; degrees += 5) {
    const int row = ScaleRow(degrees);
    const bool major = degrees % 10 == 0;
    FillRect(picture, tickLeft, row, tickLeft + (major ? 6 : 3), row, 1);
    if (!major) continue;
    const std::string figure = std::to_string(degrees);
    DrawPixelText(picture, LabelFont(), TubeLeft - 3 - PixelTextWidth(LabelFont(), figure, 1), row - 3, figure, 1);
  }
  const std::string unit = "\xF8" "C";
  DrawPixelText(picture, LabelFont(), TubeLeft - 3 - PixelTextWidth(LabelFont(), unit, 1), 0, unit, 1);
}

}  // namespace

Bitmap ThermometerPicture() {
  Bitmap picture = BlankBitmap(40, 184);
  DrawBulb(picture);
  DrawTube(picture);
  DrawScale(picture);
  return picture;
}
