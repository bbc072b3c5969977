#include "tools/imagegen/pictures.h"
#include "tools/imagegen/pixel_font.h"

// The icon is a two-pixel frame with its corner pixels cleared, holding a thermometer: a ringed
// bulb and an open tube, with a column drawn back into the tube's middle.
Bitmap ProgramIconPicture() {
  Bitmap picture = BlankBitmap(48, 48);
  // A rounded frame.
  FrameRect(picture, 0, 0, 47, 47, 2, 1);
  for (int x : {0, 47}) {
    for (int y : {0, 47}) PutPixel(picture, x, y, 0);
  }
  // A small thermometer, half full.
  FillDisc(picture, 16.5, 36, 7, 1);
  FillDisc(picture, 16.5, 36, 5.5, 0);
  FillDisc(picture, 16.5, 36, 4, 1);
  FillRect(picture, 13, 7, 20, 31, 1);
  FillRect(picture, 14, 6, 19, 6, 1);
  FillRect(picture, 15, 8, 18, 31, 0);
  FillRect(picture, 16, 20, 17, 33, 1);
  // Its scale and unit.
  for (int row = 10; row <= 30; row += 4) FillRect(picture, 23, row, row % 8 == 2 ? 28 : 26, row, 1);
  DrawPixelText(picture, LabelFont(), 31, 12, "\xF8" "C", 1);
  return picture;
}
