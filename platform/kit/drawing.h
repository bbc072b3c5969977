// The kit's drawing family: the drawing state (ink, rule, font, fill
// pattern), single pixels and solid areas, boxes, text and images. Every
// operation draws on the one framebuffer and is clipped to the screen.
#pragma once
#include <cstdint>
#include <vector>

// Font codes: high byte the cell width, low byte the cell height.
constexpr int FontLarge = 0x100C;   // 16 x 12
constexpr int FontMedium = 0x0A0B;  // 10 x 11
constexpr int FontSmall = 0x0808;   // 8 x 8

constexpr int ColourBackground = 0;  // SetInk, EraseBox, PlotPixel
constexpr int ColourInk = 1;

constexpr int RuleReplace = 0;  // drawn pixels take the colour
constexpr int RuleInvert = 1;   // drawn pixels flip

// FillBox styles.
constexpr int BoxOutline = 0;
constexpr int BoxSolid = 1;
constexpr int BoxPattern = 2;  // the current fill pattern

// DrawImageAt rules: replace sets the area (1 bits ink, 0 bits background);
// any other rule, such as invert, flips the screen under the 1 bits.
constexpr int ImageReplace = 0;
constexpr int ImageInvert = 1;

// A monochrome image as the kit takes it, little-endian: the 16-bit words
// 1, 1, width, height, then the rows, each (width + 7) / 8 bytes, most
// significant bit leftmost, 1 = ink. An empty block stands for no image.
using ImageRecord = std::vector<uint8_t>;

struct DrawingState {
  int colour;          // 1 ink, 0 background
  int rule;            // RuleReplace or RuleInvert
  int fontCode;        // FontLarge, FontMedium or FontSmall
  uint8_t pattern[2];  // fill pattern: row byte for even y, for odd y
};

DrawingState& TheDrawingState();
// Ink 1, rule replace, FontMedium, the checker pattern 55h / AAh.
void ResetDrawingState();

// An unknown code keeps the font that is selected.
void UseFont(int fontCode);
void SetInk(int colour);
// Glyph ink by the current rule and colour; a cell's background is left.
void DrawTextAt(int x, int y, const char* text);
// A BoxOutline, BoxSolid or BoxPattern box; both corners included.
void FillBox(int x1, int y1, int x2, int y2, int style);
void EraseBox(int x1, int y1, int x2, int y2, int colour);
// Draws only as much of the image as its block holds.
void DrawImageAt(int x, int y, int rule, const ImageRecord& image);

// Single pixels and solid areas of the framebuffer, clipped to the screen.

// Replace: the pixel takes the colour; invert: it flips whatever the colour.
void PlotPixel(int x, int y, int colour, int rule);
// Every pixel of the rectangle, both corners included, corners in any order.
void FillArea(int x1, int y1, int x2, int y2, int colour, int rule);
// Clips the rectangle (corners put in order) to the screen; false when
// nothing of it is on the screen.
bool ClipToScreen(int* x1, int* y1, int* x2, int* y2);
