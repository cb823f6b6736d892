// The "COMBOBOX" control, drop-down list kind: a field showing the selected row with a button
// that drops a list of the rows below it. The height given at creation (and by later moves) is
// the room of the dropped list; the window itself keeps the height of the field, set by the
// font. The user picks a row by clicking it in the dropped list or moves the selection with the
// arrow keys, Home, End, Page Up, Page Down or a row's first letter; each such pick sends
// CBN_SELCHANGE, while CB_SETCURSEL sends nothing. F4 or Alt with an arrow drops or closes the
// list. Rows keep the order they are added in (no sorting); each has a data word.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace kwplatform {

struct ComboRow {
  std::string text;
  LPARAM data = 0;
};

struct ComboBox {
  HWND window = nullptr;
  HWND list = nullptr;  // the dropped list's window, made on the first drop
  std::vector<ComboRow> rows;
  int selection = -1;
  HFONT font = nullptr;
  int itemHeight = 0;  // one row of the list
  int listRoom = 0;    // the height asked for, the field included
  bool focused = false;
  bool dropped = false;
  int topRow = 0;         // the first row the dropped list shows
  int hotRow = -1;        // the row under the mouse or the keys in the dropped list
  bool resizing = false;  // the control is setting its own height
};

// The control behind a combo box window (or its dropped list's window), or null.
std::shared_ptr<ComboBox> ComboBoxOf(HWND window);

LRESULT CALLBACK ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends a notification to the control's parent through WM_COMMAND.
void NotifyParent(const ComboBox& combo, WORD code);
// The user picks a row: it becomes the selection, and the parent hears CBN_SELCHANGE.
void PickRow(ComboBox& combo, int row);

// The field: a row's height from the font, and the field's from the row's.
int FieldHeight(const ComboBox& combo);
void MeasureItemHeight(ComboBox& combo);

// The dropped list (combo_list.cpp).
void DropList(ComboBox& combo);
void CloseList(ComboBox& combo);
int VisibleRows(const ComboBox& combo);
// Scrolls the dropped list so that a row is shown.
void ShowRowInList(ComboBox& combo, int row);
// Where a row of the dropped list lies on the screen; false when the list is closed or the
// row is scrolled out of it.
bool ListRowRectangle(const ComboBox& combo, int row, RECT* screen);

// Painting (combo_painting.cpp).
void PaintComboField(ComboBox& combo);
void PaintComboList(ComboBox& combo);
// The list's scroll bar on its right edge, present when not every row fits: its arrow buttons,
// the track between them and the thumb, in the list's client coordinates.
struct ListScrollBar {
  bool present = false;
  RECT upButton = {};
  RECT downButton = {};
  RECT track = {};
  RECT thumb = {};
};
ListScrollBar ScrollBarOfList(const ComboBox& combo);
constexpr int ListScrollBarWidth = 16;

}  // namespace kwplatform
