/*
 * Holds the one drawing state every operation shares, created on first use, and puts its starting
 * values back on reset.
 */
#include "platform/kit/drawing_state.h"

#include "platform/kit/screen_kit.h"

DrawingState& TheDrawingState() {
  static DrawingState state{1, RuleReplace, FontMedium, {0x55, 0xAA}};
  return state;
}

void ResetDrawingState() { TheDrawingState() = DrawingState{1, RuleReplace, FontMedium, {0x55, 0xAA}}; }
