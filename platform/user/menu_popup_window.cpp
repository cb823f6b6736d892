/*
 * Makes the "#32768" windows that show menus, keeping in each window's extra bytes only its menu's
 * handle value and the index of its highlighted item. Everything else is worked out again from the
 * menu as it stands on each call: painting, hit testing and item rectangles all lay the menu out
 * afresh, while the window keeps the size it opened with. OpenMenuPopup creates and shows the
 * window at a given screen rectangle. SelectPopupItem stores a new highlight and invalidates only
 * the rows that changed, and the window procedure repaints them.
 */
#include "platform/user/menu_popup_window.h"

#include "platform/kernel/handle_table.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup_layout.h"

namespace kwplatform {

namespace {

constexpr const char* PopupClass = "#32768";
// Window extra bytes: the menu's handle value, then the highlighted item.
constexpr int MenuSlot = 0;
// The menu's value fills the first four bytes as a LONG, so the highlight starts at byte 4;
// cbWndExtra of 8 holds both.
constexpr int SelectionSlot = 4;

// Right and bottom edges are excluded, so a point on the boundary of two adjacent rows belongs
// only to the lower one.
bool Inside(const RECT& area, POINT point) {
  return point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
}

void Paint(HWND popup) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(popup, &paint);
  if (dc == nullptr) return;
  if (std::shared_ptr<Menu> menu = LookUpMenu(MenuOfPopup(popup))) {
    // The items are laid out as they stand now; the window keeps the size it opened with.
    PaintMenuPopup(dc, *menu, LayOutPopup(*menu), SelectedPopupItem(popup));
  }
  EndPaint(popup, &paint);
}

LRESULT CALLBACK PopupProcedure(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(popup);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_MOUSEACTIVATE:
      // A click on a popup leaves the owner window active.
      return MA_NOACTIVATE;
    default:
      return DefWindowProcA(popup, message, wParam, lParam);
  }
}

// An item's row in the window's client coordinates.
bool ItemRow(HWND popup, int index, RECT* row) {
  std::shared_ptr<Menu> menu = LookUpMenu(MenuOfPopup(popup));
  if (!menu || index < 0) return false;
  PopupLayout layout = LayOutPopup(*menu);
  if (static_cast<size_t>(index) >= layout.items.size()) return false;
  *row = layout.items[static_cast<size_t>(index)];
  return true;
}

}  // namespace

void RegisterMenuPopupClass() {
  WNDCLASSA description = {};
  description.lpfnWndProc = PopupProcedure;
  description.cbWndExtra = 8;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A system colour index plus one stands for that colour's brush.
  description.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_MENU + 1));
  description.lpszClassName = PopupClass;
  RegisterClassA(&description);
}

SIZE MenuPopupSize(HMENU handle) {
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  if (!menu) return SIZE{0, 0};
  PopupLayout layout = LayOutPopup(*menu);
  return SIZE{layout.width, layout.height};
}

HWND OpenMenuPopup(HWND owner, HMENU menu, const RECT& screen) {
  HWND popup = CreateWindowExA(0, PopupClass, "", WS_POPUP, screen.left, screen.top, screen.right - screen.left,
                               screen.bottom - screen.top, owner, nullptr, nullptr, nullptr);
  if (popup == nullptr) return nullptr;
  // Stored as the handle's 32-bit value; MenuOfPopup turns it back into the handle with
  // HandleFromValue.
  SetWindowLongA(popup, MenuSlot, static_cast<LONG>(HandleValue(menu)));
  SetWindowLongA(popup, SelectionSlot, -1);
  // SW_SHOWNA shows the popup without activating it.
  ShowWindow(popup, SW_SHOWNA);
  return popup;
}

HMENU MenuOfPopup(HWND popup) {
  return HandleFromValue<HMENU>(static_cast<uint32_t>(GetWindowLongA(popup, MenuSlot)));
}

// A window that no longer exists reads as having nothing highlighted.
int SelectedPopupItem(HWND popup) { return IsWindow(popup) ? GetWindowLongA(popup, SelectionSlot) : -1; }

void SelectPopupItem(HWND popup, int index) {
  int previous = SelectedPopupItem(popup);
  if (previous == index || !IsWindow(popup)) return;
  SetWindowLongA(popup, SelectionSlot, index);
  // Both the old and the new row are repainted; a -1 on either side is skipped because ItemRow
  // rejects negative indexes. For example, moving from 2 to 3 invalidates rows 2 and 3 only.
  for (int changed : {previous, index}) {
    RECT row;
    if (ItemRow(popup, changed, &row)) InvalidateRect(popup, &row, FALSE);
  }
}

int PopupItemAt(HWND popup, POINT screen) {
  std::shared_ptr<Menu> menu = LookUpMenu(MenuOfPopup(popup));
  if (!menu) return -1;
  POINT local = screen;
  ScreenToClient(popup, &local);
  PopupLayout layout = LayOutPopup(*menu);
  for (size_t index = 0; index < layout.items.size(); index++)
    if (Inside(layout.items[index], local)) return static_cast<int>(index);
  return -1;
}

bool PopupItemRectangle(HWND popup, int index, RECT* screen) {
  RECT row;
  if (screen == nullptr || !ItemRow(popup, index, &row)) return false;
  // Treating the RECT as two POINTs maps both corners to screen coordinates in one call.
  MapWindowPoints(popup, nullptr, reinterpret_cast<POINT*>(&row), 2);
  *screen = row;
  return true;
}

}  // namespace kwplatform
