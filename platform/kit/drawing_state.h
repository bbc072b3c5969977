// The kit's current drawing state, which every drawing operation reads.
#pragma once
#include <cstdint>

constexpr int RuleReplace = 0;  // drawn pixels take the colour
constexpr int RuleInvert = 1;   // drawn pixels flip

struct DrawingState {
  int colour;          // 1 ink, 0 background
  int rule;            // RuleReplace or RuleInvert
  int fontCode;        // FontLarge, FontMedium or FontSmall
  uint8_t pattern[2];  // fill pattern: row byte for even y, for odd y
};

DrawingState& TheDrawingState();
// Ink 1, rule replace, FontMedium, the checker pattern 55h / AAh.
void ResetDrawingState();
