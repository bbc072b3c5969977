/*
 * Works out a window's geometry from its flags, corners and title, without drawing anything. The
 * frame width comes from the low four flag bits. From there it finds the title bar height and the
 * centred title position, the client origin, and the covered area with any shadow added.
 */
#include <cstring>
#include <utility>

#include "platform/kit/font.h"
#include "platform/kit/screen_kit.h"
#include "platform/kit/window_geometry.h"

WindowLayout LayOutWindow(int flags, int x1, int y1, int x2, int y2, const char* title) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  WindowLayout layout{};
  layout.x1 = x1;
  layout.y1 = y1;
  layout.x2 = x2;
  layout.y2 = y2;
  layout.frame = flags & 0x0F;
  layout.shadow = (flags & WindowShadow) != 0;
  layout.saveUnder = (flags & WindowSaveUnder) != 0;
  layout.titleFont = (flags & WindowSmallTitle) ? FontSmall : FontMedium;
  const Font& font = *FontForCode(layout.titleFont);
  const int length = title ? static_cast<int>(std::strlen(title)) : 0;
  layout.barHeight = length > 0 ? font.cellHeight + 1 : 0;
  // Example: corners 100..299, 10-pixel cells and a five-character title give titleX = 100 + (199
  // - 50) / 2 = 174.
  layout.titleX = x1 + (x2 - x1 - font.cellWidth * length) / 2;
  layout.titleY = y1 + (layout.barHeight - font.cellHeight) / 2 + 1;
  layout.clientX = x1 + layout.frame;
  layout.clientY = y1 + (length > 0 ? layout.barHeight : layout.frame);
  layout.coveredX2 = x2 + (layout.shadow ? ShadowRight : 0);
  layout.coveredY2 = y2 + (layout.shadow ? ShadowBelow : 0);
  return layout;
}
