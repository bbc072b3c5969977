// Reading snapshots and comparing screen areas, for tests of what the
// programs draw.
#pragma once
#include <string>

#include "platform/base/framebuffer.h"

// Reads a binary PBM (P4) of 640 x 200; false when it is not one.
bool ReadPbmSnapshot(const std::string& path, Framebuffer& screen);

// True when the cells of `text` drawn at (x, y) in `font` look in `screen`
// exactly as the kit draws that text on a blank screen.
bool AreaShowsText(const Framebuffer& screen, int x, int y, int font, const char* text);

// True when every pixel of the rectangle (both corners included) is `ink`.
bool AreaIs(const Framebuffer& screen, int x1, int y1, int x2, int y2, bool ink);

bool SameScreen(const Framebuffer& a, const Framebuffer& b);
