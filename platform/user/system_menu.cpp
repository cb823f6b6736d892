// System menus: each window's own copy of the standard one, made on first use. Its items are
// system commands (WM_SYSCOMMAND with their SC_ code). The layer neither moves nor sizes,
// minimises or maximises windows by command, so those items show grey; Close works, and a
// document of an MDI frame also goes to the next document.
#include "platform/user/menu.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

HMENU StandardSystemMenu(const Window& window) {
  HMENU menu = MakeMenu(true);
  std::shared_ptr<Menu> record = LookUpMenu(menu);
  if (!record) return nullptr;
  record->system = true;
  constexpr UINT grey = MF_STRING | MF_GRAYED;
  AppendMenuA(menu, grey, SC_RESTORE, "&Restore");
  AppendMenuA(menu, grey, SC_MOVE, "&Move");
  AppendMenuA(menu, grey, SC_SIZE, "&Size");
  AppendMenuA(menu, grey, SC_MINIMIZE, "Mi&nimize");
  AppendMenuA(menu, grey, SC_MAXIMIZE, "Ma&ximize");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  if (window.exStyle & WS_EX_MDICHILD) {
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tCtrl+F4");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
  } else {
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  }
  return menu;
}

}  // namespace

}  // namespace kwplatform

extern "C" HMENU WINAPI GetSystemMenu(HWND handle, BOOL revert) {
  std::shared_ptr<kwplatform::Window> window = kwplatform::LookUpOwnWindow(handle);
  if (!window) return nullptr;
  // Reverting drops the window's copy; the next use makes a fresh standard one.
  if (revert) {
    if (window->systemMenu != nullptr) DestroyMenu(window->systemMenu);
    window->systemMenu = nullptr;
    return nullptr;
  }
  if (!kwplatform::LookUpMenu(window->systemMenu)) window->systemMenu = kwplatform::StandardSystemMenu(*window);
  return window->systemMenu;
}
