// WindowOpen, WindowText and WindowClose, the window layout, and the key bar.
// A window keeps a copy of the whole screen when it saves what is under it,
// and puts back only the area it covered.
#include "platform/kit/windows.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/kit/drawing.h"
#include "platform/kit/font.h"
#include "platform/base/framebuffer.h"

namespace {
// One slot per handle; a closed slot is reused by a later WindowOpen, so a handle number can be
// handed out again.
struct OpenWindow {
  bool open;
  WindowLayout layout;
  std::unique_ptr<Framebuffer> under;  // only with WindowSaveUnder
};

// Handle h is slot h - 1; 0 is never a window.
std::vector<OpenWindow>& Windows() {
  static std::vector<OpenWindow> windows;
  return windows;
}

// Null for 0, negatives, numbers past the table and closed slots, so a stale handle is treated
// like an unknown one.
OpenWindow* FindWindow(int window) {
  auto& windows = Windows();
  if (window < 1 || window > static_cast<int>(windows.size())) return nullptr;
  OpenWindow& slot = windows[window - 1];
  return slot.open ? &slot : nullptr;
}

// The lowest closed slot is taken first, and the table grows by one only when all are open.
// Growing may move the slots, so references into the table are taken after this call, as
// WindowOpen does.
int FreeSlot() {
  auto& windows = Windows();
  for (size_t i = 0; i < windows.size(); ++i)
    if (!windows[i].open) return static_cast<int>(i) + 1;
  windows.emplace_back();
  return static_cast<int>(windows.size());
}

// The area is cleared first because the pattern only sets its own pixels; otherwise old screen
// content would show through its gaps.
void DrawCheckered(int x1, int y1, int x2, int y2) {
  FillArea(x1, y1, x2, y2, 0, RuleReplace);
  SetInk(ColourInk);
  FillBox(x1, y1, x2, y2, BoxPattern);
}

// A strip right of the window starting ShadowBelow rows down, and a strip under it starting
// ShadowRight pixels in, both reach the covered corner.
void DrawShadow(const WindowLayout& w) {
  DrawCheckered(w.x2 + 1, w.y1 + ShadowBelow, w.coveredX2, w.coveredY2);
  // The bottom strip is cleared one pixel further left than it is checkered.
  FillArea(w.x1 + ShadowRight - 1, w.y2 + 1, w.coveredX2, w.coveredY2, 0, RuleReplace);
  FillBox(w.x1 + ShadowRight, w.y2 + 1, w.coveredX2, w.coveredY2, BoxPattern);
}

// Layers go shadow, cleared body, frame rings, title bar, each covering the one before; ring i is
// an outline inset by i. The title is inverted over the solid bar, leaving background-coloured
// letters, and the rule is left changed for the caller to restore.
void DrawWindow(const WindowLayout& w, const char* title) {
  if (w.shadow) DrawShadow(w);
  FillArea(w.x1, w.y1, w.x2, w.y2, 0, RuleReplace);
  SetInk(ColourInk);
  for (int i = 0; i < w.frame; ++i) FillBox(w.x1 + i, w.y1 + i, w.x2 - i, w.y2 - i, BoxOutline);
  if (w.barHeight == 0) return;
  FillArea(w.x1, w.y1, w.x2, w.y1 + w.barHeight - 1, 1, RuleReplace);
  UseFont(w.titleFont);
  TheDrawingState().rule = RuleInvert;
  DrawTextAt(w.titleX, w.titleY, title);
}
}  // namespace

// The screen is copied before drawing so WindowClose can put it back; the caller's drawing state
// is saved around DrawWindow, which changes ink, rule and font.
int WindowOpen(int flags, int x1, int y1, int x2, int y2, const char* title) {
  const int handle = FreeSlot();
  OpenWindow& window = Windows()[handle - 1];
  window.open = true;
  window.layout = LayOutWindow(flags, x1, y1, x2, y2, title);
  if (window.layout.saveUnder) window.under = std::make_unique<Framebuffer>(TheFramebuffer());
  const DrawingState saved = TheDrawingState();
  TheDrawingState().rule = RuleReplace;
  DrawWindow(window.layout, title);
  TheDrawingState() = saved;
  return handle;
}

// Coordinates are relative to the client origin; an unknown handle gets origin 0, 0, so its text
// lands relative to the screen.
void WindowText(int window, int x, int y, const char* text) {
  int originX = 0, originY = 0;
  WindowClientOrigin(window, &originX, &originY);
  DrawTextAt(originX + x, originY + y, text);
}

// Only the covered area, shadow included, is copied back from the saved screen, clipped pixel by
// pixel; drawing elsewhere since opening stays. Without a saved copy the window's pixels remain
// and only the slot is freed.
void WindowClose(int window) {
  OpenWindow* found = FindWindow(window);
  if (!found) return;
  if (found->under) {
    const WindowLayout& w = found->layout;
    for (int y = w.y1; y <= w.coveredY2; ++y)
      for (int x = w.x1; x <= w.coveredX2; ++x)
        if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight)
          PlotPixel(x, y, PixelIsInk(*found->under, x, y), RuleReplace);
  }
  found->under.reset();
  found->open = false;
}

void WindowClientOrigin(int window, int* x, int* y) {
  const OpenWindow* found = FindWindow(window);
  *x = found ? found->layout.clientX : 0;
  *y = found ? found->layout.clientY : 0;
}

WindowLayout LayOutWindow(int flags, int x1, int y1, int x2, int y2, const char* title) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  WindowLayout layout{};
  layout.x1 = x1;
  layout.y1 = y1;
  layout.x2 = x2;
  layout.y2 = y2;
  layout.frame = flags & WindowFrameMask;
  layout.shadow = (flags & WindowShadow) != 0;
  layout.saveUnder = (flags & WindowSaveUnder) != 0;
  layout.titleFont = (flags & WindowSmallTitle) ? FontSmall : FontMedium;
  const Font& font = *FontForCode(layout.titleFont);
  const int length = title ? static_cast<int>(std::strlen(title)) : 0;
  layout.barHeight = length > 0 ? font.cellHeight + 1 : 0;
  layout.titleX = x1 + (x2 - x1 - font.cellWidth * length) / 2;
  // With a bar one row taller than the cell, titleY = y1 + 1 / 2 + 1 = y1 + 1.
  layout.titleY = y1 + (layout.barHeight - font.cellHeight) / 2 + 1;
  layout.clientX = x1 + layout.frame;
  layout.clientY = y1 + (length > 0 ? layout.barHeight : layout.frame);
  layout.coveredX2 = x2 + (layout.shadow ? ShadowRight : 0);
  layout.coveredY2 = y2 + (layout.shadow ? ShadowBelow : 0);
  return layout;
}

// The key bar: ten ink boxes on rows 190..199 with their labels cut out.
namespace {
constexpr int BarTop = 190;
constexpr int BarBottom = 199;
constexpr int LabelTop = 191;
constexpr int BoxWidthLess1 = 57;
constexpr int SmallCellWidth = 8;

int BoxLeft(int key) { return 31 + 60 * key + 4 * (key / 4); }
}  // namespace

void ShowKeyBar(const char* const labels[10]) {
  const DrawingState saved = TheDrawingState();
  FillArea(0, BarTop, ScreenWidth - 1, BarBottom, 0, RuleReplace);
  UseFont(FontSmall);
  TheDrawingState().rule = RuleInvert;
  for (int key = 0; key < 10; ++key) {
    const int left = BoxLeft(key);
    FillArea(left, BarTop, left + BoxWidthLess1, BarBottom, 1, RuleReplace);
    const char* label = labels ? labels[key] : nullptr;
    if (!label || !*label) continue;
    const int length = static_cast<int>(std::strlen(label));
    DrawTextAt(left + (BoxWidthLess1 - SmallCellWidth * length) / 2, LabelTop, label);
  }
  TheDrawingState() = saved;
}
