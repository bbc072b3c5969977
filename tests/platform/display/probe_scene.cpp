/*
 * Draws the fixed probe picture that kit_probe shows and the snapshot tests compare, ending with
 * the medium font selected.
 */
#include "probe_scene.h"

#include "platform/kit/screen_kit.h"

const char* const ProbeKeyLabels[10] = {nullptr, "", "Now", "Series", nullptr,
                                        nullptr, "Config", nullptr, "About", "Quit"};

void DrawProbeScene() {
  ShowKeyBar(ProbeKeyLabels);
  UseFont(FontLarge);
  DrawTextAt(30, 85, "Temperature:");
  UseFont(FontMedium);
  DrawTextAt(50, 105, "21.5 \xF8" "C");
  UseFont(FontSmall);
  DrawTextAt(50, 125, "Small 8x8 \xF8" "F");
  FillBox(300, 20, 340, 40, 0);
  FillBox(350, 20, 390, 40, 1);
  FillBox(400, 20, 440, 40, 2);
  // Width 8 and height 4 sit low byte first in bytes 4 to 7; one byte per row follows.
  const ImageRecord arrow = {1, 0, 1, 0, 8, 0, 4, 0, 0x18, 0x3C, 0x7E, 0xFF};
  DrawImageAt(460, 30, 0, arrow);
  UseFont(FontMedium);
}
