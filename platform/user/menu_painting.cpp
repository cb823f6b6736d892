// Menus in the classic look: the bar in a window's frame and the popup windows, in the system
// colours and the menu font, with access letters underlined, grey items etched, check marks,
// separators, accelerators and submenu arrows.
#include "platform/user/classic_look.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup_layout.h"

namespace kwplatform {

namespace {

// A label or accelerator; a grey one is etched (a light copy one pixel down and right under
// the grey text) unless it lies on the highlight, where the grey alone shows.
void DrawMenuText(HDC dc, const std::string& text, const RECT& area, UINT format, bool grey, bool highlighted) {
  if (text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  if (grey && !highlighted) {
    RECT etched = {area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text.c_str(), -1, &etched, format);
  }
  SetTextColor(dc, GetSysColor(grey ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  DrawTextA(dc, text.c_str(), -1, const_cast<RECT*>(&area), format);
}

// The classic check mark, seven pixels square.
void CheckMark(HDC dc, int left, int top, int colour) {
  static constexpr const char* rows[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
  COLORREF ink = GetSysColor(colour);
  for (int row = 0; row < 7; row++)
    for (int column = 0; column < 7; column++)
      if (rows[row][column] == '#') SetPixelV(dc, left + column, top + row, ink);
}

void PaintSeparator(HDC dc, const RECT& row) {
  int middle = (row.top + row.bottom) / 2;
  FillWithSystemColor(dc, RECT{row.left + 1, middle - 1, row.right - 1, middle}, COLOR_BTNSHADOW);
  FillWithSystemColor(dc, RECT{row.left + 1, middle, row.right - 1, middle + 1}, COLOR_BTNHIGHLIGHT);
}

void PaintPopupItem(HDC dc, const MenuItem& item, const RECT& row, const PopupLayout& layout, bool highlighted) {
  if (item.type == MFT_SEPARATOR) return PaintSeparator(dc, row);
  bool grey = IsGrey(item);
  if (highlighted) FillWithSystemColor(dc, row, COLOR_HIGHLIGHT);
  int ink = grey ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
  if (item.state & MF_CHECKED) CheckMark(dc, (PopupEdge + layout.labelLeft - 7) / 2, (row.top + row.bottom - 7) / 2, ink);
  constexpr UINT line = DT_SINGLELINE | DT_VCENTER;
  RECT label = {layout.labelLeft, row.top, layout.acceleratorRight, row.bottom};
  DrawMenuText(dc, LabelOf(item.text), label, DT_LEFT | line, grey, highlighted);
  DrawMenuText(dc, AcceleratorOf(item.text), label, DT_RIGHT | DT_NOPREFIX | line, grey, highlighted);
  if (item.popup != nullptr)
    Arrow(dc, RECT{layout.arrowLeft, row.top, row.right, row.bottom}, ink, ArrowDirection::Right);
}

}  // namespace

void PaintMenuBar(HDC dc, HMENU handle, const RECT& bar, int selected, bool open) {
  FillWithSystemColor(dc, bar, COLOR_MENU);
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  if (!menu) return;
  std::vector<RECT> entries = LayOutMenuBar(dc, *menu, bar);
  HGDIOBJ previous = SelectObject(dc, MenuFont());
  for (size_t index = 0; index < entries.size(); index++) {
    RECT entry = entries[index];
    if (entry.right <= entry.left) continue;
    const MenuItem& item = menu->items[index];
    // The entry in use stands out of the bar, or sinks into it while its menu is open; its
    // text moves with it.
    if (static_cast<int>(index) == selected) {
      if (open) {
        Bevel(dc, entry, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        entry = RECT{entry.left + 1, entry.top + 1, entry.right + 1, entry.bottom + 1};
      } else {
        Bevel(dc, entry, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
      }
    }
    DrawMenuText(dc, LabelOf(item.text), entry, DT_CENTER | DT_VCENTER | DT_SINGLELINE, IsGrey(item), false);
  }
  SelectObject(dc, previous);
}

void PaintMenuPopup(HDC dc, const Menu& menu, const PopupLayout& layout, int selected) {
  RECT whole = {0, 0, layout.width, layout.height};
  FillWithSystemColor(dc, whole, COLOR_MENU);
  RaisedEdge(dc, whole);
  HGDIOBJ previous = SelectObject(dc, MenuFont());
  for (size_t index = 0; index < menu.items.size() && index < layout.items.size(); index++)
    PaintPopupItem(dc, menu.items[index], layout.items[index], layout, static_cast<int>(index) == selected);
  SelectObject(dc, previous);
}

}  // namespace kwplatform
