/*
 * Draws dialog items, and the option list opened under the focused field, in pixel boxes derived
 * from each item's description and the window's client origin. Boxes include both corners.
 * DrawDialogItem erases an item's whole extent before drawing it, including an option list's
 * drop-down mark and a check box's label band, so a redraw leaves no stale pixels. The choice list
 * is erased with the same geometry that draws it. Focus shows as background-coloured text on a
 * solid ink box.
 */
#include "platform/dialog/private/dialog_drawing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialog/private/dialog_choices.h"
#include "platform/kit/screen_kit.h"

namespace {

// FontMedium packs the cell width in its high byte and the cell height in its low byte.
constexpr int CellWidth = FontMedium >> 8;
constexpr int CellHeight = FontMedium & 0xFF;
constexpr int TextInset = 2;                   // text inside a frame
constexpr int MarkWidth = 14;                  // drop-down mark after the field
constexpr int ChoiceHeight = CellHeight + 1;  // one row of the list
constexpr int LabelGap = 2;                    // check box square to its label

struct Box {
  int x1, y1, x2, y2;
};

int TextWidth(const char* text) {
  return text == nullptr ? 0 : static_cast<int>(strlen(text)) * CellWidth;
}

Box ItemBox(const DialogItem& item, int originX, int originY) {
  // Right and bottom edges are inclusive: x 10 with width 20 spans columns 10 to 29, each plus
  // originX.
  return {originX + item.x, originY + item.y, originX + item.x + item.width - 1,
          originY + item.y + item.height - 1};
}

// The text's top row, the cell centred in the box's height.
int TextTop(const Box& box) { return box.y1 + (box.y2 - box.y1 + 2 - CellHeight) / 2; }

// The field begins after the label's cells.
Box FieldBox(const DialogItem& item, int originX, int originY) {
  Box box = ItemBox(item, originX, originY);
  // The label's width is capped at width - 1, so the field keeps at least one column even under a
  // long label.
  box.x1 += std::min(TextWidth(item.label), item.width - 1);
  return box;
}

Box CheckLabelBand(const DialogItem& item, int originX, int originY) {
  Box box = ItemBox(item, originX, originY);
  // The band begins LabelGap right of the square and runs one more LabelGap past the label, which
  // is drawn at band.x1 + LabelGap.
  return {box.x2 + LabelGap, box.y1, box.x2 + 2 * LabelGap + TextWidth(item.label), box.y2};
}

Box ChoiceListBox(const DialogItem& item, int originX, int originY) {
  Box field = FieldBox(item, originX, originY);
  int widest = 0;
  std::vector<std::string> choices = SplitDialogChoices(item.choices);
  for (const std::string& choice : choices) widest = std::max(widest, TextWidth(choice.c_str()));
  int count = static_cast<int>(choices.size());
  // The list starts on the row under the field. It is as wide as the field plus its mark, or as
  // the widest choice plus insets if that is wider. Its height holds a frame row at each end: with
  // three choices of height h under a field ending at row 50, the rows run from 52 and the frame
  // sits at 51 and 52 + 3h.
  return {field.x1, field.y2 + 1,
          std::max(field.x2 + MarkWidth, field.x1 + widest + 2 * TextInset - 1),
          field.y2 + 2 + count * ChoiceHeight};
}

// Everything the item draws on.
Box ItemExtent(const DialogItem& item, int originX, int originY) {
  Box box = ItemBox(item, originX, originY);
  // The extent grows to cover the drop-down mark and the check box's label band, which lie outside
  // the item's own box.
  if (item.kind == DialogItemKind::OptionList) box.x2 += MarkWidth;
  if (item.kind == DialogItemKind::CheckBox) box.x2 = CheckLabelBand(item, originX, originY).x2;
  return box;
}

void FillBoxAt(const Box& box, int style) { FillBox(box.x1, box.y1, box.x2, box.y2, style); }

// Ink text, or background-coloured text on a solid ink box.
void DrawLabel(const Box& box, int x, const char* text, bool inverted) {
  if (inverted) {
    FillBoxAt(box, BoxSolid);
    // Inverted text is drawn in the background colour over the solid box just filled.
    SetInk(ColourBackground);
  }
  if (text != nullptr) DrawTextAt(x, TextTop(box), text);
  // Ink is always put back to the ink colour, so callers can rely on it after any label.
  SetInk(ColourInk);
}

void DrawCursor(const Box& field, int cell, bool insertMode) {
  // cell counts from the first character shown, not from the start of the text.
  int x = field.x1 + TextInset + cell * CellWidth;
  int top = TextTop(field);
  SetInk(ColourBackground);
  if (insertMode) {
    // The focused field is inverted, so the cursor is drawn in the background colour. Insert mode
    // gets a one-pixel bar just left of the cell; overwrite mode gets a two-row underline beneath
    // it.
    FillBox(x - 1, top, x - 1, top + CellHeight - 1, BoxSolid);
  } else {
    FillBox(x, top + CellHeight - 2, x + CellWidth - 1, top + CellHeight - 1, BoxSolid);
  }
  SetInk(ColourInk);
}

void DrawDropDownMark(const Box& field) {
  Box mark = {field.x2 + 1, field.y1, field.x2 + MarkWidth, field.y2};
  FillBoxAt(mark, BoxOutline);
  int middle = (mark.x1 + mark.x2) / 2;
  int top = (mark.y1 + mark.y2) / 2 - 2;
  // Four rows shrinking from 7 pixels to 1 make a downward triangle.
  for (int row = 0; row < 4; ++row) FillBox(middle - 3 + row, top + row, middle + 3 - row, top + row, BoxSolid);
}

void DrawField(const DialogItem& item, const DialogState& state, int index, int originX,
               int originY) {
  Box box = ItemBox(item, originX, originY);
  Box field = FieldBox(item, originX, originY);
  DrawLabel(box, box.x1, item.label, false);

  bool focused = index == state.focus;
  const std::string& text = state.items[static_cast<size_t>(index)].text;
  // Count of whole cells inside the frame's insets, never negative.
  int visible = std::max(0, (field.x2 - field.x1 + 1 - 2 * TextInset) / CellWidth);
  // Only the focused field scrolls, keeping the cursor in the last visible cell: with 10 visible
  // cells and cursor 14, first is 5 and the cursor shows in cell 9.
  int first = focused ? std::max(0, state.cursor - visible + 1) : 0;
  // The start is clamped to the text's size because substr throws when it is past the end.
  std::string shown = text.substr(std::min(text.size(), static_cast<size_t>(first)),
                                  static_cast<size_t>(visible));
  FillBoxAt(field, BoxOutline);
  DrawLabel(field, field.x1 + TextInset, shown.c_str(), focused);
  // With no visible cell there is nowhere to put the cursor.
  if (focused && visible > 0) DrawCursor(field, state.cursor - first, state.insertMode);
  if (item.kind == DialogItemKind::OptionList) DrawDropDownMark(field);
}

void DrawCheckBox(const DialogItem& item, const DialogState& state, int index, int originX,
                  int originY) {
  Box box = ItemBox(item, originX, originY);
  FillBoxAt(box, BoxOutline);
  if (state.items[static_cast<size_t>(index)].check) {
    // The check mark is a solid square inset 4 pixels from the frame.
    FillBox(box.x1 + 4, box.y1 + 4, box.x2 - 4, box.y2 - 4, BoxSolid);
  }
  Box band = CheckLabelBand(item, originX, originY);
  DrawLabel(band, band.x1 + LabelGap, item.label, index == state.focus);
}

void DrawButton(const DialogItem& item, const DialogState& state, int index, int originX,
                int originY) {
  Box box = ItemBox(item, originX, originY);
  FillBoxAt(box, BoxOutline);
  // The label is centred in the box; a label wider than the box starts left of it.
  int x = box.x1 + (item.width - TextWidth(item.label)) / 2;
  DrawLabel(box, x, item.label, index == state.focus);
}

}  // namespace

void DrawDialogItem(const DialogDescription& description, const DialogState& state, int item,
                    int originX, int originY) {
  const DialogItem& described = description.items[item];
  Box extent = ItemExtent(described, originX, originY);
  EraseBox(extent.x1, extent.y1, extent.x2, extent.y2, ColourBackground);
  SetInk(ColourInk);
  switch (described.kind) {
    case DialogItemKind::EditField:
    case DialogItemKind::OptionList:
      DrawField(described, state, item, originX, originY);
      break;
    case DialogItemKind::CheckBox:
      DrawCheckBox(described, state, item, originX, originY);
      break;
    case DialogItemKind::Button:
      DrawButton(described, state, item, originX, originY);
      break;
  }
}

void DrawDialogChoiceList(const DialogDescription& description, const DialogState& state,
                          int originX, int originY) {
  // The open list always belongs to the focused item, so the caller must only call this while an
  // option list has the focus.
  const DialogItem& item = description.items[state.focus];
  Box list = ChoiceListBox(item, originX, originY);
  EraseBox(list.x1, list.y1, list.x2, list.y2, ColourBackground);
  SetInk(ColourInk);
  FillBoxAt(list, BoxOutline);
  std::vector<std::string> choices = SplitDialogChoices(item.choices);
  for (size_t i = 0; i < choices.size(); ++i) {
    // Row i starts below the top frame row, one ChoiceHeight per choice, inside the side frames.
    int top = list.y1 + 1 + static_cast<int>(i) * ChoiceHeight;
    Box row = {list.x1 + 1, top, list.x2 - 1, top + ChoiceHeight - 1};
    DrawLabel(row, list.x1 + TextInset, choices[i].c_str(),
              static_cast<int>(i) == state.listChoice);
  }
}

void EraseDialogChoiceList(const DialogDescription& description, int item, int originX,
                           int originY) {
  // The same ChoiceListBox geometry as the drawing, so the erase covers exactly what was drawn.
  Box list = ChoiceListBox(description.items[item], originX, originY);
  EraseBox(list.x1, list.y1, list.x2, list.y2, ColourBackground);
}
