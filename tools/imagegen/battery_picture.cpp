#include "tools/imagegen/pictures.h"
#include "tools/imagegen/pixel_font.h"

// 48 pixels wide, so that at (230, 120) it ends at x 277, inside the box that
// a series reading erases (up to x 279).
Bitmap BatteryPicture() {
  Bitmap picture = BlankBitmap(48, 40);
  // The case with rounded corners and the terminal on the right.
  FrameRect(picture, 0, 0, 43, 23, 2, 1);
  for (int x : {0, 43}) {
    for (int y : {0, 23}) PutPixel(picture, x, y, 0);
  }
  FillRect(picture, 44, 7, 47, 16, 1);
  // One charge bar of four.
  FillRect(picture, 4, 4, 11, 19, 1);
  DrawPixelText(picture, LabelFont(), 5, 26, "LOW", 2);
  return picture;
}
