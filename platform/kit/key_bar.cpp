// ShowKeyBar: ten ink boxes on rows 190..199 with their labels cut out.
#include <cstring>

#include "platform/kit/drawing_state.h"
#include "platform/kit/framebuffer.h"
#include "platform/kit/pixels.h"
#include "platform/kit/screen_kit.h"

namespace {
constexpr int BarTop = 190;
constexpr int BarBottom = 199;
constexpr int LabelTop = 191;
constexpr int BoxWidthLess1 = 57;
constexpr int SmallCellWidth = 8;

// Boxes start 60 pixels apart, with 4 more pixels after every fourth: key 0 at 31, key 4 at 31 +
// 240 + 4 = 275, key 8 at 519.
int BoxLeft(int key) { return 31 + 60 * key + 4 * (key / 4); }
}  // namespace

void ShowKeyBar(const char* const labels[10]) {
  const DrawingState saved = TheDrawingState();
  FillArea(0, BarTop, ScreenWidth - 1, BarBottom, 0, RuleReplace);
  UseFont(FontSmall);
  // Under invert, a label's glyph pixels flip the ink box to background, so the text is cut out.
  // The saved state is written back at the end, so the caller's ink, rule and font survive.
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
