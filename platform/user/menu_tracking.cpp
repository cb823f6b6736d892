// Popup menus a program shows itself (TrackPopupMenu, TrackPopupMenuEx), ending a menu in
// use (EndMenu), and where a menu's items lie (GetMenuItemRect).
#include "platform/user/menu.h"
#include "platform/user/menu_loop.h"
#include "platform/user/menu_popup_window.h"
#include "platform/user/window.h"

extern "C" {

BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS parameters) {
  const RECT* exclude = parameters != nullptr && parameters->cbSize >= sizeof(TPMPARAMS) ? &parameters->rcExclude : nullptr;
  int chosen = kwplatform::TrackPopup(menu, flags, POINT{x, y}, owner, exclude);
  if (chosen < 0) return FALSE;
  // With TPM_RETURNCMD the identifier chosen is the result (0: none) and nothing is sent;
  // otherwise the choice came as WM_COMMAND and the call succeeded, chosen or cancelled.
  return (flags & TPM_RETURNCMD) ? static_cast<BOOL>(chosen) : TRUE;
}

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  // The rectangle is ignored, as in Win32.
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL WINAPI EndMenu(void) { return kwplatform::EndMenuLoop() ? TRUE : FALSE; }

BOOL WINAPI GetMenuItemRect(HWND window, HMENU menu, UINT item, LPRECT screen) {
  if (screen == nullptr || !kwplatform::LookUpMenu(menu)) return FALSE;
  // An entry of a window's bar, on the screen.
  if (std::shared_ptr<kwplatform::Window> record = kwplatform::LookUpWindow(window); record && record->menu == menu) {
    std::vector<RECT> entries = kwplatform::MenuBarEntriesOnScreen(*record);
    if (item >= entries.size()) return FALSE;
    *screen = entries[item];
    return TRUE;
  }
  // An item of a menu open in the calling thread's menu loop, found without its window.
  kwplatform::MenuLoopView view;
  if (!kwplatform::DescribeMenuLoop(&view)) return FALSE;
  for (const kwplatform::OpenMenuView& open : view.popups)
    if (open.menu == menu) return kwplatform::PopupItemRectangle(open.window, static_cast<int>(item), screen);
  return FALSE;
}

}  // extern "C"
