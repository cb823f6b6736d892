// The "SysTabControl32" control: one row of labelled tabs over a page. A click on another tab
// selects it and tells the parent (TCN_SELCHANGING, which may refuse, then TCN_SELCHANGE);
// TCM_SETCURSEL selects without telling. Points that are not on a tab let the pointer through
// to the windows beneath (WM_NCHITTEST answers HTTRANSPARENT), so that clicks in the page
// reach the controls lying on it and the window around them. The control does not take the
// keyboard focus. Tabs that do not fit the row's width are cut off at its right end.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/common_controls.h"
#include "platform/controls/control_state.h"
#include "platform/testing/testing.h"
#include "platform/user/classic_look.h"

namespace kwplatform {

namespace {

constexpr int RowTop = 2;            // the unselected tabs start this far down; the selected one at 0
constexpr int LabelPadding = 6;      // on each side of a label
constexpr int SelectedOverhang = 2;  // how far the selected tab reaches beyond its place

struct TabControl {
  TabControl(HWND window, const CREATESTRUCTA&) : window(window) {}
  HWND window;
  std::vector<std::string> labels;
  int selected = -1;
  HFONT font = nullptr;  // from WM_SETFONT; the default GUI font without one
};

ControlStates<TabControl> tabControls;

HFONT FontOf(const TabControl& control) {
  return control.font ? control.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The tabs' places in the client area, and the top of the page below them.
struct TabRow {
  std::vector<RECT> tabs;
  int pageTop = 0;
};

TabRow LayOutTabs(const TabControl& control) {
  TabRow row;
  HDC dc = GetDC(control.window);
  if (dc == nullptr) return row;
  HGDIOBJ previous = SelectObject(dc, FontOf(control));
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  row.pageTop = RowTop + metrics.tmHeight + 6;
  int x = RowTop;
  for (const std::string& label : control.labels) {
    SIZE size = {};
    GetTextExtentPoint32A(dc, label.c_str(), static_cast<int>(label.size()), &size);
    int width = size.cx + 2 * LabelPadding;
    row.tabs.push_back(RECT{x, RowTop, x + width, row.pageTop});
    x += width;
  }
  SelectObject(dc, previous);
  ReleaseDC(control.window, dc);
  return row;
}

bool Inside(const RECT& area, POINT point) {
  return point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
}

int TabAt(const TabControl& control, POINT client) {
  TabRow row = LayOutTabs(control);
  for (size_t index = 0; index < row.tabs.size(); index++)
    if (Inside(row.tabs[index], client)) return static_cast<int>(index);
  return -1;
}

// Tells the parent; its answer (TCN_SELCHANGING: non-zero refuses).
LRESULT Notify(const TabControl& control, UINT code) {
  HWND parent = GetParent(control.window);
  if (parent == nullptr) return 0;
  NMHDR header = {control.window, static_cast<UINT_PTR>(GetWindowLongA(control.window, GWL_ID)), code};
  return SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void Choose(TabControl& control, int index) {
  if (index < 0 || index == control.selected) return;
  if (Notify(control, TCN_SELCHANGING) != 0) return;
  control.selected = index;
  InvalidateRect(control.window, nullptr, TRUE);
  Notify(control, TCN_SELCHANGE);
}

// A tab's outline: light on the left and top with a cut corner, dark on the right.
void DrawTabEdge(HDC dc, const RECT& tab) {
  FillWithSystemColor(dc, RECT{tab.left, tab.top + 2, tab.left + 1, tab.bottom}, COLOR_BTNHIGHLIGHT);
  FillWithSystemColor(dc, RECT{tab.left + 1, tab.top + 1, tab.left + 2, tab.top + 2}, COLOR_BTNHIGHLIGHT);
  FillWithSystemColor(dc, RECT{tab.left + 2, tab.top, tab.right - 2, tab.top + 1}, COLOR_BTNHIGHLIGHT);
  FillWithSystemColor(dc, RECT{tab.right - 2, tab.top + 1, tab.right - 1, tab.top + 2}, COLOR_3DDKSHADOW);
  FillWithSystemColor(dc, RECT{tab.right - 2, tab.top + 2, tab.right - 1, tab.bottom}, COLOR_BTNSHADOW);
  FillWithSystemColor(dc, RECT{tab.right - 1, tab.top + 2, tab.right, tab.bottom}, COLOR_3DDKSHADOW);
}

void DrawTab(HDC dc, const TabControl& control, const TabRow& row, size_t index, bool selected) {
  RECT tab = row.tabs[index];
  RECT label = tab;
  if (selected) {
    // The selected tab stands out of the row and joins the page: no line beneath it.
    tab = RECT{tab.left - SelectedOverhang, 0, tab.right + SelectedOverhang, row.pageTop + 1};
    FillWithSystemColor(dc, tab, COLOR_BTNFACE);
    label.top--;
    label.bottom--;
  }
  DrawTabEdge(dc, tab);
  const std::string& text = control.labels[index];
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &label,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(TabControl& control) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(control.window, &paint);
  if (dc == nullptr) return;
  RECT client = {};
  GetClientRect(control.window, &client);
  TabRow row = LayOutTabs(control);
  FillWithSystemColor(dc, client, COLOR_BTNFACE);
  // The page: a raised frame below the row.
  RECT page = {client.left, row.pageTop, client.right, client.bottom};
  Bevel(dc, page, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
  Bevel(dc, Shrink(page, 1), COLOR_BTNFACE, COLOR_BTNSHADOW);
  HGDIOBJ previous = SelectObject(dc, FontOf(control));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(control.window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  // The selected tab last: it stands out over its neighbours' edges.
  for (size_t index = 0; index < row.tabs.size(); index++)
    if (static_cast<int>(index) != control.selected) DrawTab(dc, control, row, index, false);
  if (control.selected >= 0 && control.selected < static_cast<int>(row.tabs.size()))
    DrawTab(dc, control, row, static_cast<size_t>(control.selected), true);
  SelectObject(dc, previous);
  EndPaint(control.window, &paint);
}

LRESULT InsertTab(TabControl& control, WPARAM where, const TCITEMA* item) {
  if (item == nullptr || static_cast<int>(where) < 0) return -1;
  size_t index = std::min(static_cast<size_t>(where), control.labels.size());
  const char* text = (item->mask & TCIF_TEXT) && item->pszText ? item->pszText : "";
  control.labels.insert(control.labels.begin() + static_cast<std::ptrdiff_t>(index), text);
  // The first tab is selected; a tab inserted before the selected one keeps that one selected.
  if (control.selected < 0)
    control.selected = 0;
  else if (static_cast<int>(index) <= control.selected)
    control.selected++;
  InvalidateRect(control.window, nullptr, TRUE);
  return static_cast<LRESULT>(index);
}

LRESULT CopyTab(const TabControl& control, WPARAM index, TCITEMA* item) {
  if (item == nullptr || index >= control.labels.size()) return FALSE;
  if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    const std::string& text = control.labels[index];
    size_t length = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
    memcpy(item->pszText, text.data(), length);
    item->pszText[length] = 0;
  }
  return TRUE;
}

LRESULT HandleMessage(TabControl& control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TCM_INSERTITEMA:
      return InsertTab(control, wParam, reinterpret_cast<const TCITEMA*>(lParam));
    case TCM_GETITEMCOUNT:
      return static_cast<LRESULT>(control.labels.size());
    case TCM_GETITEMA:
      return CopyTab(control, wParam, reinterpret_cast<TCITEMA*>(lParam));
    case TCM_DELETEALLITEMS:
      control.labels.clear();
      control.selected = -1;
      InvalidateRect(control.window, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMRECT: {
      TabRow row = LayOutTabs(control);
      if (lParam == 0 || wParam >= row.tabs.size()) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = row.tabs[wParam];
      return TRUE;
    }
    case TCM_GETCURSEL:
      return control.selected;
    case TCM_SETCURSEL: {
      if (wParam >= control.labels.size()) return -1;
      int previous = control.selected;
      control.selected = static_cast<int>(wParam);
      if (previous != control.selected) InvalidateRect(control.window, nullptr, TRUE);
      return previous;
    }
    case WM_SETFONT:
      control.font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(control.window, nullptr, TRUE);
      return 0;
    case WM_NCHITTEST: {
      POINT point = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      ScreenToClient(control.window, &point);
      return TabAt(control, point) >= 0 ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_LBUTTONDOWN:
      Choose(control,
             TabAt(control, POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))}));
      return 0;
    case WM_PAINT:
      Paint(control);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
    case WM_ENABLE:
      InvalidateRect(control.window, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProcA(control.window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return tabControls.Procedure<HandleMessage>(window, message, wParam, lParam);
}

}  // namespace kwplatform

namespace kwtesting {

bool TabRectangle(HWND window, int index, RECT* screen) {
  RECT area = {};
  if (screen == nullptr ||
      !SendMessageA(window, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&area)))
    return false;
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
  *screen = area;
  return true;
}

}  // namespace kwtesting
