// The kit's windows: framed boxes with an optional title bar and shadow that
// may keep the screen beneath them, and the key bar on the bottom rows.
#pragma once

// WindowOpen flags: the frame thickness in bits 0..3, and these.
constexpr int WindowFrameMask = 0x0F;
constexpr int WindowShadow = 0x10;
constexpr int WindowSmallTitle = 0x20;
constexpr int WindowSaveUnder = 0x40;

// A handle from 1 up; the window is drawn at once.
int WindowOpen(int flags, int x1, int y1, int x2, int y2, const char* title);
// Text counted from the window's client origin, by the current drawing state.
void WindowText(int window, int x, int y, const char* text);
// Puts back what the window covered when it saved the screen beneath it.
void WindowClose(int window);
// Ten labels, F1 first; nullptr or "" leaves a box plain.
void ShowKeyBar(const char* const labels[10]);

// Where WindowOpen draws the parts of a window, from its flags, rectangle
// and title; also used by whoever places things in a window's client area.

struct WindowLayout {
  int x1, y1, x2, y2;  // the window itself, corners in order
  int frame;           // frame thickness in pixels
  bool shadow;         // checkered shadow 6 to the right, 4 below
  bool saveUnder;      // the screen beneath is kept until closing
  int titleFont;       // FontMedium, or FontSmall with WindowSmallTitle
  int barHeight;       // title bar rows from y1 (cell height + 1); 0 without a title
  int titleX, titleY;  // top-left of the title's first cell
  int clientX, clientY;  // the origin WindowText counts from
  int coveredX2, coveredY2;  // bottom-right of the window plus its shadow
};

constexpr int ShadowRight = 6;
constexpr int ShadowBelow = 4;

WindowLayout LayOutWindow(int flags, int x1, int y1, int x2, int y2, const char* title);
// The client origin of an open window; (0, 0) for a handle that is not open.
void WindowClientOrigin(int window, int* x, int* y);
