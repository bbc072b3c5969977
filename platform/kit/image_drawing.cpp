// DrawImageAt: draws only as much of the image as its block holds.
#include <algorithm>
#include <cstddef>

#include "platform/kit/framebuffer.h"
#include "platform/kit/image_extent.h"
#include "platform/kit/pixels.h"
#include "platform/kit/screen_kit.h"

// Rule 0 replaces the area (1 bits ink, 0 bits background); any other rule
// flips the screen under the 1 bits.
void DrawImageAt(int x, int y, int rule, const ImageRecord& image) {
  const ImageExtent extent = DrawableExtent(image);
  // Only the part that lands on the screen is visited: an image may be far
  // larger than the screen, or lie mostly beside it.
  const int firstRow = std::max(0, -y), endRow = std::min(extent.rows, ScreenHeight - y);
  const int firstColumn = std::max(0, -x), endColumn = std::min(extent.width, ScreenWidth - x);
  for (int row = firstRow; row < endRow; ++row) {
    const uint8_t* bits = image.data() + ImageHeaderBytes + row * extent.rowBytes;
    for (int column = firstColumn; column < endColumn; ++column) {
      const int ink = (bits[column >> 3] >> (7 - (column & 7))) & 1;
      if (rule == 0)
        PlotPixel(x + column, y + row, ink, 0);
      else if (ink)
        PlotPixel(x + column, y + row, 1, 1);
    }
  }
}
