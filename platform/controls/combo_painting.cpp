// Combo boxes in the classic look: a sunken field with the selected row (highlighted while the
// field has the focus) and a raised drop button; the dropped list on the window colour with the
// row under the mouse or the keys highlighted, and a scroll bar when the rows do not all fit.
#include <string>

#include "platform/controls/combo_box.h"
#include "platform/controls/control_painting.h"
#include "platform/user/classic_look.h"

namespace kwplatform {

namespace {

constexpr int TextMargin = 2;

void DrawRowText(HDC dc, const std::string& text, const RECT& area, int colour) {
  RECT inside = {area.left + TextMargin, area.top, area.right - TextMargin, area.bottom};
  SetTextColor(dc, GetSysColor(colour));
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inside,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PaintScrollBar(HDC dc, const ListScrollBar& bar) {
  FillWithSystemColor(dc, bar.track, COLOR_3DLIGHT);
  for (const RECT* button : {&bar.upButton, &bar.downButton, &bar.thumb}) {
    FillWithSystemColor(dc, *button, COLOR_BTNFACE);
    RaisedEdge(dc, *button);
  }
  Arrow(dc, bar.upButton, COLOR_BTNTEXT, ArrowDirection::Up);
  Arrow(dc, bar.downButton, COLOR_BTNTEXT, ArrowDirection::Down);
}

}  // namespace

void PaintComboField(ComboBox& combo) {
  ControlPainting painting(combo.window, combo.font);
  HDC dc = painting.dc();
  if (dc == nullptr) return;
  bool enabled = IsWindowEnabled(combo.window) != FALSE;
  RECT client;
  GetClientRect(combo.window, &client);
  SunkenEdge(dc, client);
  RECT inside = Shrink(client, 2);
  RECT button = {inside.right - ListScrollBarWidth, inside.top, inside.right, inside.bottom};
  FillWithSystemColor(dc, button, COLOR_BTNFACE);
  RECT arrow = button;
  if (combo.dropped) {
    Bevel(dc, button, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    arrow = RECT{button.left + 1, button.top + 1, button.right + 1, button.bottom + 1};
  } else {
    RaisedEdge(dc, button);
  }
  Arrow(dc, arrow, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT, ArrowDirection::Down);

  RECT text = {inside.left, inside.top, button.left, inside.bottom};
  FillWithSystemColor(dc, text, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
  std::string selected = combo.selection >= 0 ? combo.rows[static_cast<size_t>(combo.selection)].text : std::string();
  int colour = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
  if (combo.focused && !combo.dropped && enabled) {
    // The focused field shows its text selected, inside a focus frame.
    RECT highlight = Shrink(text, 1);
    FillWithSystemColor(dc, highlight, COLOR_HIGHLIGHT);
    DrawFocusRect(dc, &highlight);
    colour = COLOR_HIGHLIGHTTEXT;
  }
  DrawRowText(dc, selected, text, colour);
}

void PaintComboList(ComboBox& combo) {
  ControlPainting painting(combo.list, combo.font);
  HDC dc = painting.dc();
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(combo.list, &client);
  ListScrollBar bar = ScrollBarOfList(combo);
  RECT rows = client;
  if (bar.present) rows.right = bar.track.left;
  FillWithSystemColor(dc, rows, COLOR_WINDOW);
  for (int row = combo.topRow, top = 0; row < static_cast<int>(combo.rows.size()) && top < rows.bottom;
       row++, top += combo.itemHeight) {
    RECT area = {rows.left, top, rows.right, top + combo.itemHeight};
    bool hot = row == combo.hotRow;
    if (hot) FillWithSystemColor(dc, area, COLOR_HIGHLIGHT);
    DrawRowText(dc, combo.rows[static_cast<size_t>(row)].text, area, hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  }
  if (bar.present) PaintScrollBar(dc, bar);
}

}  // namespace kwplatform
