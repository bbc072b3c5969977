// Whole-screen previews of the pictures at their places, for looking at them
// while drawing: the texts' areas are outlined, the key bar and a bar of
// 20 degrees are drawn as the program draws them.
#pragma once
#include <string>

#include "tools/imagegen/bitmap.h"

struct PictureSet {
  Bitmap title;
  Bitmap thermometer;
  Bitmap battery;
  Bitmap icon;
};

PictureSet DrawAllPictures();
Bitmap MainScreenPreview(const PictureSet& pictures);
Bitmap AboutWindowPreview(const PictureSet& pictures);
// A binary PBM (P4), 1 = ink.
std::string EncodePbm(const Bitmap& bitmap);
