// Framebuffer to braille cells, and the difference to what a terminal shows.
#include "platform/display/braille_cells.h"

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
  std::vector<uint8_t> cells(static_cast<size_t>(layout.columns) * BrailleRows, 0);
  const int cellsPerByte = layout.pixelsPerDot == 1 ? 4 : 2;
  const int bitsPerCell = 8 / cellsPerByte;
  const int bitsPerDot = layout.pixelsPerDot;
  for (int row = 0; row < BrailleRows; ++row) {
    uint8_t* cellRow = &cells[static_cast<size_t>(row) * layout.columns];
    for (int line = 0; line < 4; ++line) {
      const uint8_t* pixels = screen.bits[row * 4 + line];
      for (int byteIndex = 0; byteIndex < ScreenRowBytes; ++byteIndex) {
        unsigned byte = pixels[byteIndex];
        if (byte == 0) continue;
        for (int part = 0; part < cellsPerByte; ++part) {
          // The cell's pixels, leftmost first, in the low bitsPerCell bits.
          unsigned cellBits = (byte >> (8 - bitsPerCell * (part + 1))) & ((1u << bitsPerCell) - 1);
          unsigned dotMask = (1u << bitsPerDot) - 1;
          uint8_t dots = 0;
          if (cellBits & (dotMask << bitsPerDot)) dots |= LeftDot[line];
          if (cellBits & dotMask) dots |= RightDot[line];
          cellRow[byteIndex * cellsPerByte + part] |= dots;
        }
      }
    }
  }
  return cells;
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
