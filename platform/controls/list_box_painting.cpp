// List boxes in the classic look: rows on the window colour (or the parent's choice through
// WM_CTLCOLORLISTBOX), selected rows highlighted, the caret row framed by a focus rectangle
// while the list has the focus; owner-drawn rows are drawn by the parent through WM_DRAWITEM.
#include <algorithm>

#include "platform/controls/control_painting.h"
#include "platform/controls/list_box.h"
#include "platform/user/classic_look.h"

namespace kwplatform {

namespace {

// Pixels kept clear between each side of a row and its text; DrawRow narrows the text rectangle by
// this on both sides, so a row spanning 0 to 100 puts its text between 2 and 98.
constexpr int TextMargin = 2;

// The control draws nothing for an owner-drawn row: it fills a DRAWITEMSTRUCT for that row and
// sends WM_DRAWITEM to the parent. The action is always ODA_DRAWENTIRE because each paint redraws
// whole rows.
void AskOwnerToDraw(const ListBox& list, HDC dc, int row, const RECT& area, bool enabled) {
  const ListBoxRow& entry = list.rows[static_cast<size_t>(row)];
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_LISTBOX;
  item.CtlID = static_cast<UINT>(GetWindowLongA(list.window, GWL_ID));
  item.itemID = static_cast<UINT>(row);
  item.itemAction = ODA_DRAWENTIRE;
  // ODS_FOCUS is set only while the list has the focus and this row is the caret. PaintListBox
  // draws no focus rectangle on owner-drawn rows, so the parent must draw it.
  item.itemState = (entry.selected ? ODS_SELECTED : 0) | (list.focused && row == list.caret ? ODS_FOCUS : 0) |
                   (enabled ? 0 : ODS_DISABLED);
  item.hwndItem = list.window;
  item.hDC = dc;
  item.rcItem = area;
  item.itemData = static_cast<ULONG_PTR>(entry.data);
  SendMessageA(GetParent(list.window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void DrawRow(const ListBox& list, HDC dc, int row, const RECT& area, HBRUSH background, COLORREF ink, bool enabled) {
  const ListBoxRow& entry = list.rows[static_cast<size_t>(row)];
  // In a disabled list, selected rows get no highlight; they are drawn on the background in gray
  // text like any other row.
  bool highlighted = entry.selected && enabled;
  if (highlighted)
    FillWithSystemColor(dc, area, COLOR_HIGHLIGHT);
  else
    FillRect(dc, &area, background);
  SetTextColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : enabled ? ink : GetSysColor(COLOR_GRAYTEXT));
  RECT text = {area.left + TextMargin, area.top, area.right - TextMargin, area.bottom};
  DrawTextA(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
}

}  // namespace

void PaintListBox(ListBox& list) {
  ControlPainting painting(list.window, list.font);
  HDC dc = painting.dc();
  if (dc == nullptr) return;
  bool enabled = IsWindowEnabled(list.window) != FALSE;
  RECT client;
  GetClientRect(list.window, &client);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HBRUSH background = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(list.window), WM_CTLCOLORLISTBOX,
                                                            reinterpret_cast<WPARAM>(dc),
                                                            reinterpret_cast<LPARAM>(list.window)));
  // A parent that leaves WM_CTLCOLORLISTBOX unhandled returns null. The list then falls back to
  // the window colour, or to the button face while disabled.
  if (background == nullptr) background = GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
  // The text colour is read back after WM_CTLCOLORLISTBOX, so any text colour the parent set on
  // the DC is passed on to DrawRow as the ink.
  COLORREF ink = GetTextColor(dc);
  bool ownerDrawn = (list.style & LBS_OWNERDRAWFIXED) != 0;
  // One row beyond those shown whole is included so that a partly visible bottom row is painted
  // too, capped at the row count. With 10 rows, topRow 7 and 4 shown, this gives min(10, 12) = 10.
  int last = std::min(static_cast<int>(list.rows.size()), list.topRow + RowsShown(list) + 1);
  int bottom = client.top;
  for (int row = list.topRow; row < last; row++) {
    RECT area = RowRectangle(list, row);
    if (ownerDrawn)
      AskOwnerToDraw(list, dc, row, area, enabled);
    else
      DrawRow(list, dc, row, area, background, ink, enabled);
    if (list.focused && row == list.caret && !ownerDrawn) DrawFocusRect(dc, &area);
    // The bottom of the last row painted marks where the unfilled rest of the client area begins.
    bottom = area.bottom;
  }
  if (bottom < client.bottom) {
    RECT rest = {client.left, bottom, client.right, client.bottom};
    FillRect(dc, &rest, background);
  }
  // An empty list that has the focus shows the focus rectangle on its first row's place.
  if (list.focused && list.rows.empty()) {
    RECT first = RowRectangle(list, 0);
    DrawFocusRect(dc, &first);
  }
}

}  // namespace kwplatform
