// The "LISTBOX" control: rows of text (and a data word each) under one another, scrolled by a
// standard vertical bar (WS_VSCROLL) and the wheel. One row is selected at a time, or with
// LBS_MULTIPLESEL each click toggles a row, or with LBS_EXTENDEDSEL a click selects one row,
// Shift+click a range and Control+click toggles. The caret row (the focus rectangle) moves with
// the arrows, Page Up, Page Down, Home, End and a row's first letter; Space toggles it in a
// multiple-selection list. With LBS_NOTIFY the parent hears LBN_SELCHANGE when the user changes
// the selection (never for LB_SETCURSEL), LBN_DBLCLK, and the focus notifications. LBS_SORT
// keeps the rows in case-insensitive order; LBS_OWNERDRAWFIXED rows are drawn by the parent
// (WM_DRAWITEM), whose WM_MEASUREITEM gives their height. With LBS_WANTKEYBOARDINPUT the parent
// sees each key first (WM_VKEYTOITEM).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace kwplatform {

struct ListBoxRow {
  std::string text;
  LPARAM data = 0;
  bool selected = false;
};

struct ListBox {
  ListBox(HWND window, const CREATESTRUCTA& creation);

  HWND window;
  DWORD style;
  std::vector<ListBoxRow> rows;
  int caret = -1;       // the row with the focus rectangle
  int anchor = -1;      // where a Shift range starts
  int topRow = 0;
  int itemHeight = 0;
  HFONT font = nullptr;
  bool focused = false;
  bool tracking = false;          // the mouse is captured since a press
  bool selectionChanged = false;  // by the press being tracked
  int wheelDelta = 0;
};

std::shared_ptr<ListBox> ListBoxOf(HWND window);

LRESULT CALLBACK ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Rows that show whole in the client area (at least one).
int RowsShown(const ListBox& list);
// A row's rectangle in the client area (it may lie outside it).
RECT RowRectangle(const ListBox& list, int row);

// Painting (list_box_painting.cpp).
void PaintListBox(ListBox& list);

}  // namespace kwplatform
