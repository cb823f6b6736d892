// The dropped list of a combo box: a bordered popup window below the field (above it when the
// screen ends first), owned by the field's top-level window and never activated. While it is
// shown it holds the mouse capture: a click on a row picks it, a click outside closes the list,
// the scroll bar's arrows and track scroll it.
#include <algorithm>

#include "platform/controls/combo_box.h"

namespace kwplatform {

namespace {

constexpr int Border = 1;  // of WS_BORDER, on each side

int RowCount(const ComboBox& combo) { return static_cast<int>(combo.rows.size()); }

// Rows the list shows at once: as many as fit in the room below the field, all when fewer.
int ShownRows(const ComboBox& combo) { return std::clamp(RowCount(combo), 1, VisibleRows(combo)); }

RECT ListClient(const ComboBox& combo) {
  RECT client = {};
  GetClientRect(combo.list, &client);
  return client;
}

bool Inside(const RECT& area, POINT point) {
  return point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
}

POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// The row at a point of the list's client area, or -1.
int RowAt(const ComboBox& combo, POINT point) {
  RECT client = ListClient(combo);
  ListScrollBar bar = ScrollBarOfList(combo);
  if (!Inside(client, point) || (bar.present && point.x >= bar.track.left)) return -1;
  int row = combo.topRow + point.y / std::max(1, combo.itemHeight);
  return row < RowCount(combo) ? row : -1;
}

void ScrollTo(ComboBox& combo, int topRow) {
  topRow = std::clamp(topRow, 0, std::max(0, RowCount(combo) - ShownRows(combo)));
  if (topRow == combo.topRow) return;
  combo.topRow = topRow;
  InvalidateRect(combo.list, nullptr, TRUE);
}

void ClickScrollBar(ComboBox& combo, const ListScrollBar& bar, POINT point) {
  int page = std::max(1, ShownRows(combo) - 1);
  if (Inside(bar.upButton, point))
    ScrollTo(combo, combo.topRow - 1);
  else if (Inside(bar.downButton, point))
    ScrollTo(combo, combo.topRow + 1);
  else if (point.y < bar.thumb.top)
    ScrollTo(combo, combo.topRow - page);
  else if (point.y >= bar.thumb.bottom)
    ScrollTo(combo, combo.topRow + page);
}

void PlaceList(const ComboBox& combo) {
  RECT field;
  GetWindowRect(combo.window, &field);
  int height = ShownRows(combo) * combo.itemHeight + 2 * Border;
  int top = field.bottom;
  if (top + height > GetSystemMetrics(SM_CYSCREEN)) top = field.top - height;
  MoveWindow(combo.list, field.left, top, field.right - field.left, height, FALSE);
}

}  // namespace

int VisibleRows(const ComboBox& combo) {
  return std::max(1, (combo.listRoom - FieldHeight(combo) - 2 * Border) / std::max(1, combo.itemHeight));
}

void ShowRowInList(ComboBox& combo, int row) {
  if (row < 0) return;
  int shown = ShownRows(combo);
  if (row < combo.topRow) combo.topRow = row;
  if (row >= combo.topRow + shown) combo.topRow = row - shown + 1;
  combo.topRow = std::clamp(combo.topRow, 0, std::max(0, RowCount(combo) - shown));
}

ListScrollBar ScrollBarOfList(const ComboBox& combo) {
  ListScrollBar bar;
  if (combo.list == nullptr || RowCount(combo) <= ShownRows(combo)) return bar;
  RECT client = ListClient(combo);
  bar.present = true;
  int left = client.right - ListScrollBarWidth;
  int button = std::min<int>(ListScrollBarWidth, (client.bottom - client.top) / 2);
  bar.upButton = RECT{left, client.top, client.right, client.top + button};
  bar.downButton = RECT{left, client.bottom - button, client.right, client.bottom};
  bar.track = RECT{left, bar.upButton.bottom, client.right, bar.downButton.top};
  int trackHeight = bar.track.bottom - bar.track.top;
  int shown = ShownRows(combo);
  int hidden = RowCount(combo) - shown;
  int thumbHeight = std::min(trackHeight, std::max(8, trackHeight * shown / RowCount(combo)));
  int thumbTop = bar.track.top + (trackHeight - thumbHeight) * combo.topRow / std::max(1, hidden);
  bar.thumb = RECT{left, thumbTop, client.right, thumbTop + thumbHeight};
  return bar;
}

void DropList(ComboBox& combo) {
  if (combo.dropped || !IsWindowEnabled(combo.window)) return;
  NotifyParent(combo, CBN_DROPDOWN);
  if (combo.list == nullptr)
    combo.list =
        CreateWindowExA(0, "ComboLBox", "", WS_POPUP | WS_BORDER, 0, 0, 1, 1, combo.window, nullptr, nullptr, nullptr);
  if (combo.list == nullptr) return;
  combo.dropped = true;
  combo.hotRow = combo.selection;
  PlaceList(combo);
  ShowRowInList(combo, combo.selection);
  ShowWindow(combo.list, SW_SHOWNA);
  InvalidateRect(combo.list, nullptr, TRUE);
  SetCapture(combo.list);
  InvalidateRect(combo.window, nullptr, TRUE);
}

void CloseList(ComboBox& combo) {
  if (!combo.dropped) return;
  combo.dropped = false;
  if (GetCapture() == combo.list) ReleaseCapture();
  ShowWindow(combo.list, SW_HIDE);
  InvalidateRect(combo.window, nullptr, TRUE);
  NotifyParent(combo, CBN_CLOSEUP);
}

bool ListRowRectangle(const ComboBox& combo, int row, RECT* screen) {
  if (!combo.dropped || row < combo.topRow || row >= std::min(RowCount(combo), combo.topRow + ShownRows(combo)))
    return false;
  RECT client = ListClient(combo);
  ListScrollBar bar = ScrollBarOfList(combo);
  int top = (row - combo.topRow) * combo.itemHeight;
  RECT rectangle = {client.left, top, bar.present ? bar.track.left : client.right, top + combo.itemHeight};
  MapWindowPoints(combo.list, nullptr, reinterpret_cast<POINT*>(&rectangle), 2);
  *screen = rectangle;
  return true;
}

LRESULT CALLBACK ComboListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ComboBox> found = ComboBoxOf(window);
  if (!found || found->list != window) return DefWindowProcA(window, message, wParam, lParam);
  ComboBox& combo = *found;
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
      int row = RowAt(combo, PointOf(lParam));
      if (row >= 0 && row != combo.hotRow) {
        combo.hotRow = row;
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      POINT point = PointOf(lParam);
      ListScrollBar bar = ScrollBarOfList(combo);
      // A click anywhere but on the list closes it and does nothing else.
      if (!Inside(ListClient(combo), point))
        CloseList(combo);
      else if (bar.present && point.x >= bar.track.left)
        ClickScrollBar(combo, bar, point);
      return 0;
    }
    case WM_LBUTTONUP: {
      // The release of the click that dropped the list lands on the field and picks nothing.
      int row = RowAt(combo, PointOf(lParam));
      if (row < 0) return 0;
      CloseList(combo);
      PickRow(combo, row);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the list goes.
      if (combo.dropped && reinterpret_cast<HWND>(lParam) != window) CloseList(combo);
      return 0;
    case WM_PAINT:
      PaintComboList(combo);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace kwplatform
