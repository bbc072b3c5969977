// Framebuffer to braille cells, and the difference to what a terminal shows.
#include "platform/display/private/braille_cells.h"

#include <cstdio>

namespace {

// Braille dot bits of the left and right dot column, by pixel row 0..3 of a cell.
constexpr uint8_t LeftDot[4] = {0x01, 0x02, 0x04, 0x40};
constexpr uint8_t RightDot[4] = {0x08, 0x10, 0x20, 0x80};

// A cursor move costs about 8 bytes, an unchanged cell resent 3: runs of
// changes closer than this are sent as one run.
constexpr int LongestGapResent = 2;

void AppendCell(uint8_t dots, std::string* out) {
  out->push_back(static_cast<char>(0xE2));
  out->push_back(static_cast<char>(0xA0 | (dots >> 6)));
  out->push_back(static_cast<char>(0x80 | (dots & 0x3F)));
}

void AppendCursorMove(int row, int column, std::string* out) {
  char move[24];
  int length = std::snprintf(move, sizeof move, "\x1b[%d;%dH", row + 1, column + 1);
  out->append(move, static_cast<size_t>(length));
}

// One dot per pixel.
std::vector<uint8_t> FullWidthCells(const Framebuffer& screen) {
  std::vector<uint8_t> cells(static_cast<size_t>(BrailleFullColumns) * BrailleRows, 0);
  for (int row = 0; row < BrailleRows; ++row) {
    uint8_t* cellRow = &cells[static_cast<size_t>(row) * BrailleFullColumns];
    for (int line = 0; line < 4; ++line) {
      const uint8_t* pixels = screen.bits[row * 4 + line];
      for (int byteIndex = 0; byteIndex < ScreenRowBytes; ++byteIndex) {
        const unsigned byte = pixels[byteIndex];
        if (byte == 0) continue;
        for (int part = 0; part < 4; ++part) {
          // The cell's two pixels, leftmost first.
          const unsigned cellBits = (byte >> (6 - 2 * part)) & 3u;
          uint8_t dots = 0;
          if (cellBits & 2u) dots |= LeftDot[line];
          if (cellBits & 1u) dots |= RightDot[line];
          cellRow[byteIndex * 4 + part] |= dots;
        }
      }
    }
  }
  return cells;
}

constexpr int PixelsPerHalfWidthCell = 16;  // 4 x 4

// Ink pixels of each cell's 4 x 4 block, for the half-width layout.
std::vector<int> InkPerHalfWidthCell(const Framebuffer& screen) {
  std::vector<int> ink(static_cast<size_t>(BrailleHalfColumns) * BrailleRows, 0);
  for (int y = 0; y < ScreenHeight; ++y) {
    int* cellRow = &ink[static_cast<size_t>(y / 4) * BrailleHalfColumns];
    for (int byteIndex = 0; byteIndex < ScreenRowBytes; ++byteIndex) {
      const unsigned byte = screen.bits[y][byteIndex];
      cellRow[byteIndex * 2] += __builtin_popcount(byte >> 4);
      cellRow[byteIndex * 2 + 1] += __builtin_popcount(byte & 15u);
    }
  }
  return ink;
}

// True when ink is more than half of the cell and its eight neighbours (as
// far as the screen reaches): there the text is light on ink.
bool InkDominates(const std::vector<int>& ink, int row, int column) {
  int inked = 0;
  int cellsCounted = 0;
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int c = column - 1; c <= column + 1; ++c) {
      if (r < 0 || r >= BrailleRows || c < 0 || c >= BrailleHalfColumns) continue;
      inked += ink[static_cast<size_t>(r) * BrailleHalfColumns + c];
      ++cellsCounted;
    }
  }
  return 2 * inked > PixelsPerHalfWidthCell * cellsCounted;
}

// Each dot covers two pixels side by side. Where paper dominates, a dot is
// ink when either pixel is, so thin dark strokes stay; where ink dominates,
// only when both are, so thin light strokes (labels in the key bar, title
// bars, the field being edited) stay.
std::vector<uint8_t> HalfWidthCells(const Framebuffer& screen) {
  std::vector<uint8_t> cells(static_cast<size_t>(BrailleHalfColumns) * BrailleRows, 0);
  const std::vector<int> ink = InkPerHalfWidthCell(screen);
  for (int row = 0; row < BrailleRows; ++row) {
    for (int column = 0; column < BrailleHalfColumns; ++column) {
      const size_t at = static_cast<size_t>(row) * BrailleHalfColumns + column;
      if (ink[at] == 0) continue;
      const bool both = InkDominates(ink, row, column);
      uint8_t dots = 0;
      for (int line = 0; line < 4; ++line) {
        // The cell's four pixels, leftmost first.
        const unsigned cellBits = (screen.bits[row * 4 + line][column / 2] >> (column % 2 == 0 ? 4 : 0)) & 15u;
        const unsigned left = cellBits >> 2;
        const unsigned right = cellBits & 3u;
        if (both ? left == 3u : left != 0u) dots |= LeftDot[line];
        if (both ? right == 3u : right != 0u) dots |= RightDot[line];
      }
      cells[at] = dots;
    }
  }
  return cells;
}

}  // namespace

BrailleLayout ChooseBrailleLayout(int terminalColumns, int terminalRows) {
  BrailleLayout layout;
  if (terminalRows < BrailleRows) return layout;
  if (terminalColumns >= BrailleFullColumns) {
    layout.columns = BrailleFullColumns;
  } else if (terminalColumns >= BrailleHalfColumns) {
    layout.columns = BrailleHalfColumns;
    layout.pixelsPerDot = 2;
  }
  return layout;
}

std::vector<uint8_t> CellsFromFramebuffer(const Framebuffer& screen, const BrailleLayout& layout) {
  return layout.pixelsPerDot == 1 ? FullWidthCells(screen) : HalfWidthCells(screen);
}

void AppendCellChanges(const std::vector<uint8_t>& cells, int columns,
                       std::vector<uint8_t>* shown, std::string* out) {
  const bool everything = shown->size() != cells.size();
  if (everything) shown->assign(cells.size(), 0);
  const int rows = static_cast<int>(cells.size()) / columns;
  for (int row = 0; row < rows; ++row) {
    const size_t base = static_cast<size_t>(row) * columns;
    int column = 0;
    while (column < columns) {
      if (!everything && cells[base + column] == (*shown)[base + column]) {
        ++column;
        continue;
      }
      // A run of changes, with short gaps of unchanged cells taken along.
      AppendCursorMove(row, column, out);
      int gap = 0;
      int end = column;
      for (int scan = column; scan < columns && gap <= LongestGapResent; ++scan) {
        if (everything || cells[base + scan] != (*shown)[base + scan]) {
          end = scan + 1;
          gap = 0;
        } else {
          ++gap;
        }
      }
      for (int at = column; at < end; ++at) {
        AppendCell(cells[base + at], out);
        (*shown)[base + at] = cells[base + at];
      }
      column = end;
    }
  }
}
