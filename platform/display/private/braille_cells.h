// The screen as Unicode braille cells (U+2800..U+28FF) for a text terminal,
// and the bytes that bring a terminal from the cells it shows to new ones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/framebuffer.h"

// Cell columns and rows the screen needs: 2 x 4 pixels per cell, or, on a
// narrower terminal, 4 x 4 pixels per cell with each dot two pixels wide.
constexpr int BrailleFullColumns = ScreenWidth / 2;   // 320
constexpr int BrailleHalfColumns = ScreenWidth / 4;   // 160
constexpr int BrailleRows = ScreenHeight / 4;         // 50

struct BrailleLayout {
  int columns = 0;        // cells across: 320, 160, or 0 when the terminal is too small
  int pixelsPerDot = 1;   // 1, or 2 side by side (see CellsFromFramebuffer)
};

// The largest layout that fits a terminal of that many columns and rows.
BrailleLayout ChooseBrailleLayout(int terminalColumns, int terminalRows);

// One byte per cell, row by row: bit k is braille dot k + 1 (the offset
// from U+2800). layout.columns must not be 0. With two pixels per dot, a
// dot is ink when either pixel is, except in cells whose surroundings (the
// cell and its eight neighbours) are mostly ink: there only when both are,
// so that light text on ink stays as readable as dark text on paper.
std::vector<uint8_t> CellsFromFramebuffer(const Framebuffer& screen, const BrailleLayout& layout);

// Appends to out what makes the terminal show `cells` when it shows `shown`
// now: cursor moves (1-based, from the top left) and the UTF-8 of the
// changed cells only. An empty `shown` means the terminal shows nothing of
// ours: everything is sent. Afterwards `shown` equals `cells`.
void AppendCellChanges(const std::vector<uint8_t>& cells, int columns,
                       std::vector<uint8_t>* shown, std::string* out);
