/*
 * Opens the screen and draws the start screen that kalvex and kalvlog share. Pictures are loaded
 * once into ScreenImages and drawn only when they loaded.
 */
#include "app/start_screen.h"

#include "platform/kit/image_loading.h"

// Index i labels key F(i+1), so "Now" at index 2 is F3 and "Config" at index 6 is F7.
const char* const MainKeyLabels[10] = {nullptr,  nullptr, "Now",   "Series", nullptr,
                                       nullptr,  "Config", nullptr, "About",  "Quit"};

void OpenScreenOrFail() {
  // A result of 0 from ScreenOpen ends the program with status 1.
  if (ScreenOpen(1) == 0) FailAndExit("Init failed - CGAGRAPH not loaded ?", 1);
}

void LoadScreenImages(ScreenImages& images) {
  images.TempImage = LoadPcxImage("temp.kvx", 0);
  images.ThermoImage = LoadPcxImage("thermo.kvx", 0);
  images.BatteryImage = LoadImageFile("batt.kvx");
}

void DrawImageIfAny(int x, int y, const ImageRecord& image) {
  if (!image.empty()) DrawImageAt(x, y, 0, image);
}

void DrawStartScreen(const ScreenImages& images) {
  ShowKeyBar(MainKeyLabels);
  DrawImageIfAny(30, 16, images.TempImage);
  DrawImageIfAny(530, 5, images.ThermoImage);
  UseFont(FontLarge);
  DrawTextAt(30, 85, "Temperature:");
}
