// The menu bar: attaching a menu to a top-level window and laying out its entries in the
// window's frame.
#include "platform/user/menu.h"
#include "platform/user/painting.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_placement.h"

namespace kwplatform {

namespace {

constexpr int EntryPadding = 6;  // on each side of an entry's text

}  // namespace

HFONT MenuFont() {
  static HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  return font;
}

// An entry without text (such as a submenu's popup entry added to the bar without a label) and
// a separator take no room and cannot be hit: the bar shows only what has a name. An entry
// with a name that finds no room left in the bar is not shown either; its menu still opens
// from the keyboard, under the bar's right end.
std::vector<RECT> LayOutMenuBar(HDC dc, const Menu& menu, const RECT& bar) {
  std::vector<RECT> entries;
  HGDIOBJ previous = SelectObject(dc, MenuFont());
  int x = bar.left;
  for (const MenuItem& item : menu.items) {
    std::string shown = ShownText(item.text);
    if (item.type == MFT_SEPARATOR || shown.empty()) {
      entries.push_back(RECT{x, bar.top, x, bar.top});
      continue;
    }
    if (x >= bar.right) {
      entries.push_back(RECT{bar.right, bar.top, bar.right, bar.bottom});
      continue;
    }
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
    int right = std::min<int>(x + extent.cx + 2 * EntryPadding, bar.right);
    entries.push_back(RECT{x, bar.top, right, bar.bottom});
    x = right;
  }
  SelectObject(dc, previous);
  return entries;
}

std::vector<RECT> MenuBarEntriesOnScreen(const Window& window) {
  std::shared_ptr<Menu> menu = HasMenuBar(window) ? LookUpMenu(window.menu) : nullptr;
  if (!menu) return {};
  HDC dc = CreateCompatibleDC(nullptr);
  std::vector<RECT> entries = LayOutMenuBar(dc, *menu, LayOutFrame(window).menuBar);
  DeleteDC(dc);
  POINT origin = WindowOriginOnScreen(window);
  for (RECT& entry : entries) entry = OffsetRectangle(entry, origin.x, origin.y);
  return entries;
}

}  // namespace kwplatform

extern "C" {

BOOL WINAPI SetMenu(HWND handle, HMENU menu) {
  std::shared_ptr<kwplatform::Window> window = kwplatform::LookUpOwnWindow(handle);
  if (!window || window->parent != nullptr || window->stage != kwplatform::WindowStage::Alive) return FALSE;
  if (menu != nullptr && !kwplatform::LookUpMenu(menu)) return FALSE;
  if (window->menu == menu) return TRUE;
  RECT before = kwplatform::ClientRectangle(*window);
  window->menu = menu;
  // The bar takes its room from the client area, which the window learns as a new size.
  RECT after = kwplatform::ClientRectangle(*window);
  if (before.bottom != after.bottom) {
    kwplatform::SendSizeMessage(window);
    kwplatform::InvalidateClient(window, nullptr, true);
  }
  kwplatform::RedrawFrame(window);
  return TRUE;
}

HMENU WINAPI GetMenu(HWND handle) {
  std::shared_ptr<kwplatform::Window> window = kwplatform::LookUpWindow(handle);
  return window && window->parent == nullptr ? window->menu : nullptr;
}

BOOL WINAPI DrawMenuBar(HWND handle) {
  std::shared_ptr<kwplatform::Window> window = kwplatform::LookUpOwnWindow(handle);
  if (!window || !kwplatform::HasMenuBar(*window)) return FALSE;
  kwplatform::RedrawFrame(window);
  return TRUE;
}

}  // extern "C"
