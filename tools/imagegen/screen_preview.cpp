/*
 * The four pictures are laid out on a 640 x 200 bitmap at the screen positions pictures.h gives,
 * together with the key bar, outlined text areas and a thermometer column; EncodePbm writes the
 * result. AboutWindowPreview starts from the finished main screen and draws the window over it, so
 * both previews share one layout.
 */
#include "tools/imagegen/screen_preview.h"

#include "tools/imagegen/pictures.h"

namespace {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 200;

// The box a text of this many cells takes at (x, y).
void OutlineText(Bitmap& screen, int x, int y, int cells, int cellWidth, int cellHeight) {
  FrameRect(screen, x, y, x + cells * cellWidth - 1, y + cellHeight - 1, 1, 1);
}

void DrawKeyBar(Bitmap& screen) {
  for (int key = 0; key < 10; ++key) {
    // Each key is 58 pixels wide on a 60-pixel pitch, with 4 more pixels after every fourth key:
    // key 3 starts at 211, key 4 at 275, and key 9 at 579, ending at 636.
    const int left = 31 + 60 * key + 4 * (key / 4);
    FillRect(screen, left, 190, left + 57, 199, 1);
  }
}

}  // namespace

PictureSet DrawAllPictures() {
  return {TitlePicture(), ThermometerPicture(), BatteryPicture(), ProgramIconPicture()};
}

Bitmap MainScreenPreview(const PictureSet& pictures) {
  Bitmap screen = BlankBitmap(ScreenWidth, ScreenHeight);
  DrawKeyBar(screen);
  Paste(screen, pictures.title, 30, 16);
  Paste(screen, pictures.thermometer, 530, 5);
  OutlineText(screen, 30, 85, 12, 16, 12);     // "Temperature:"
  OutlineText(screen, 50, 105, 7, 10, 11);     // "20.0 °C"
  OutlineText(screen, 50, 125, 7, 10, 11);     // "293.1 K"
  OutlineText(screen, 50, 145, 7, 10, 11);     // "68.0 °F"
  OutlineText(screen, 50, 170, 12, 16, 12);    // "measuring..."
  OutlineText(screen, 280, 105, 20, 10, 11);   // the series' texts
  OutlineText(screen, 280, 125, 20, 10, 11);
  OutlineText(screen, 280, 145, 20, 10, 11);
  Paste(screen, pictures.battery, 230, 120);
  // The column's top is 127 - 1.34 * 20 = 100.2, cut to row 100, the same formula the
  // thermometer's scale uses, so it reaches the 20 mark.
  FillRect(screen, 553, static_cast<int>(127 - 1.34 * 20), 556, 153, 1);
  return screen;
}

Bitmap AboutWindowPreview(const PictureSet& pictures) {
  Bitmap screen = MainScreenPreview(pictures);
  // The cleared area reaches x 616 and y 174 so that the shading to the right of and below the
  // 30..610 by 30..170 frame falls on blank ground.
  FillRect(screen, 30, 30, 616, 174, 0);
  ShadeRect(screen, 611, 34, 616, 174);
  ShadeRect(screen, 36, 171, 616, 174);
  FrameRect(screen, 30, 30, 610, 170, 2, 1);
  FillRect(screen, 30, 30, 610, 41, 1);
  OutlineText(screen, 42, 52, 6, 16, 12);     // "Kalvex"
  OutlineText(screen, 42, 72, 24, 10, 11);    // the version
  OutlineText(screen, 42, 92, 40, 10, 11);    // author, contact and credit lines
  OutlineText(screen, 42, 107, 40, 10, 11);
  OutlineText(screen, 42, 122, 40, 10, 11);
  OutlineText(screen, 42, 142, 56, 10, 11);   // the readme pointer
  Paste(screen, pictures.icon, 555, 55);
  return screen;
}

std::string EncodePbm(const Bitmap& bitmap) {
  // A PBM file's 1 bits are black, so PackedRows' ink bits can be written unchanged after the
  // "P4", width and height header.
  return "P4\n" + std::to_string(bitmap.width) + " " + std::to_string(bitmap.height) + "\n" +
         PackedRows(bitmap);
}
