// Using menus: opening the menu bar and choosing an item, and popup menus shown with
// TrackPopupMenu. The display is headless, so a person's choice comes from the test interface:
// it opens the bar and chooses by path, and it presets the answers of popup menus.
#include <strings.h>

#include <cctype>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/testing/testing.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace kwplatform {

namespace {

std::mutex popupLock;
std::deque<std::optional<std::vector<std::string>>> popupAnswers;  // nullopt: cancel
std::vector<kwtesting::PopupMenuRecord> popupsShown;

bool NameMatches(const MenuItem& item, const std::string& name) {
  return strcasecmp(ShownText(item.text).c_str(), name.c_str()) == 0 || item.text == name;
}

// Follows a path of item names from an open menu, telling the owner of each submenu it opens
// (WM_INITMENUPOPUP, as Win32 does before showing one). The item at the end comes back in
// chosen; the result says whether it can be chosen.
kwtesting::MenuChoice FollowPath(HWND owner, HMENU menu, const std::vector<std::string>& path, MenuItem* chosen) {
  if (path.empty()) return kwtesting::MenuChoice::NotFound;
  for (size_t depth = 0; depth < path.size(); depth++) {
    std::shared_ptr<Menu> record = LookUpMenu(menu);
    if (!record) return kwtesting::MenuChoice::NotFound;
    size_t index = 0;
    while (index < record->items.size() && !NameMatches(record->items[index], path[depth])) index++;
    if (index == record->items.size()) return kwtesting::MenuChoice::NotFound;
    MenuItem item = record->items[index];
    bool last = depth + 1 == path.size();
    if (!IsSelectable(item)) return kwtesting::MenuChoice::Grey;
    if (item.popup != nullptr) {
      if (last) return kwtesting::MenuChoice::NotFound;  // a submenu is opened, not chosen
      SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.popup),
                   MAKELPARAM(static_cast<WORD>(index), FALSE));
      menu = item.popup;
      continue;
    }
    if (!last) return kwtesting::MenuChoice::NotFound;
    *chosen = item;
    return kwtesting::MenuChoice::Chosen;
  }
  return kwtesting::MenuChoice::NotFound;
}

// The choice delivers WM_COMMAND with the item's identifier through the queue, as Win32 posts
// it when the menu closes.
void DeliverCommand(HWND owner, const MenuItem& item) {
  PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(item.id), 0), 0);
}

// The next preset answer of a popup menu, recording the popup as shown.
std::optional<std::vector<std::string>> TakeAnswer(HMENU menu, HWND owner, POINT point) {
  std::lock_guard<std::mutex> guard(popupLock);
  popupsShown.push_back(kwtesting::PopupMenuRecord{menu, owner, point});
  if (popupAnswers.empty()) return std::nullopt;
  std::optional<std::vector<std::string>> answer = popupAnswers.front();
  popupAnswers.pop_front();
  return answer;
}

}  // namespace

namespace {

// Opens the bar entry at index: its submenu takes the next preset answer, a plain entry is chosen.
void OpenBarEntry(HWND window, const Menu& bar, size_t index, POINT point) {
  MenuItem item = bar.items[index];
  if (!IsSelectable(item)) return;
  if (item.popup == nullptr) return DeliverCommand(window, item);
  SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.popup), MAKELPARAM(static_cast<WORD>(index), FALSE));
  std::optional<std::vector<std::string>> answer = TakeAnswer(item.popup, window, point);
  MenuItem chosen;
  if (answer && FollowPath(window, item.popup, *answer, &chosen) == kwtesting::MenuChoice::Chosen)
    DeliverCommand(window, chosen);
}

// The bar of a window that carries one, after WM_INITMENU had its say.
std::shared_ptr<Menu> OpenBar(const std::shared_ptr<Window>& window) {
  if (!window || !HasMenuBar(*window) || !LookUpMenu(window->menu)) return nullptr;
  SendMessageA(window->handle, WM_INITMENU, reinterpret_cast<WPARAM>(window->menu), 0);
  return window->stage == WindowStage::Alive ? LookUpMenu(window->menu) : nullptr;
}

// The character after an entry's single '&', lower case; 0 without one.
char Mnemonic(const std::string& text) {
  for (size_t index = 0; index + 1 < text.size(); index++)
    if (text[index] == '&') {
      if (text[index + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(text[index + 1])));
      index++;
    }
  return 0;
}

}  // namespace

void TrackMenuBarClick(HWND window, POINT screen) {
  std::shared_ptr<Window> record = LookUpOwnWindow(window);
  std::shared_ptr<Menu> bar = OpenBar(record);
  if (!bar) return;
  HDC dc = GetWindowDC(window);
  std::vector<RECT> entries = LayOutMenuBar(dc, *bar, LayOutFrame(*record).menuBar);
  ReleaseDC(window, dc);
  POINT origin = WindowOriginOnScreen(*record);
  POINT local = {screen.x - origin.x, screen.y - origin.y};
  for (size_t index = 0; index < entries.size(); index++) {
    const RECT& entry = entries[index];
    if (local.x >= entry.left && local.x < entry.right && local.y >= entry.top && local.y < entry.bottom)
      return OpenBarEntry(window, *bar, index, screen);
  }
}

bool TrackMenuBarKey(HWND window, char character) {
  std::shared_ptr<Window> top = TopLevelOf(window);
  if (!top || !HasMenuBar(*top) || top->queue != LookUpWindow(window)->queue) return false;
  std::shared_ptr<Menu> bar = OpenBar(top);
  if (!bar) return false;
  char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  for (size_t index = 0; index < bar->items.size(); index++)
    if (Mnemonic(bar->items[index].text) == wanted) {
      OpenBarEntry(top->handle, *bar, index, POINT{0, 0});
      return true;
    }
  return false;
}

}  // namespace kwplatform

namespace kwtesting {

std::vector<MenuItemState> ListMenuItems(HMENU handle) {
  std::vector<MenuItemState> items;
  std::shared_ptr<kwplatform::Menu> menu = kwplatform::LookUpMenu(handle);
  if (!menu) return items;
  for (const kwplatform::MenuItem& item : menu->items)
    items.push_back(MenuItemState{item.text, item.id, (item.state & (MF_GRAYED | MF_DISABLED)) == 0,
                                  (item.state & MF_CHECKED) != 0, item.type == MFT_SEPARATOR, item.popup});
  return items;
}

bool OpenMenuBar(HWND window) {
  std::shared_ptr<kwplatform::Window> record = kwplatform::LookUpOwnWindow(window);
  if (!record || !kwplatform::HasMenuBar(*record) || !kwplatform::LookUpMenu(record->menu)) return false;
  SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(record->menu), 0);
  return true;
}

MenuChoice ChooseMenuItem(HWND window, const std::vector<std::string>& path) {
  if (!OpenMenuBar(window)) return MenuChoice::NoMenu;
  // The carrier's WM_INITMENU handler may have changed the bar: read it afterwards.
  std::shared_ptr<kwplatform::Window> record = kwplatform::LookUpOwnWindow(window);
  if (!record) return MenuChoice::NoMenu;
  kwplatform::MenuItem chosen;
  MenuChoice choice = kwplatform::FollowPath(window, record->menu, path, &chosen);
  if (choice == MenuChoice::Chosen) kwplatform::DeliverCommand(window, chosen);
  return choice;
}

bool MenuBarEntryRectangle(HWND window, int position, RECT* screen) {
  std::shared_ptr<kwplatform::Window> record = kwplatform::LookUpWindow(window);
  if (!record || !kwplatform::HasMenuBar(*record) || screen == nullptr) return false;
  std::shared_ptr<kwplatform::Menu> menu = kwplatform::LookUpMenu(record->menu);
  if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return false;
  HDC dc = GetWindowDC(window);
  std::vector<RECT> entries = kwplatform::LayOutMenuBar(dc, *menu, kwplatform::LayOutFrame(*record).menuBar);
  ReleaseDC(window, dc);
  POINT origin = kwplatform::WindowOriginOnScreen(*record);
  *screen = kwplatform::OffsetRectangle(entries[static_cast<size_t>(position)], origin.x, origin.y);
  return screen->right > screen->left;
}

void PresetPopupMenuChoice(const std::vector<std::string>& path) {
  std::lock_guard<std::mutex> guard(kwplatform::popupLock);
  kwplatform::popupAnswers.emplace_back(path);
}

void PresetPopupMenuCancel() {
  std::lock_guard<std::mutex> guard(kwplatform::popupLock);
  kwplatform::popupAnswers.emplace_back(std::nullopt);
}

std::vector<PopupMenuRecord> PopupMenusShown() {
  std::lock_guard<std::mutex> guard(kwplatform::popupLock);
  return kwplatform::popupsShown;
}

void ClearPopupMenus() {
  std::lock_guard<std::mutex> guard(kwplatform::popupLock);
  kwplatform::popupsShown.clear();
  kwplatform::popupAnswers.clear();
}

}  // namespace kwtesting

extern "C" BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!kwplatform::LookUpMenu(menu) || !kwplatform::LookUpOwnWindow(owner)) return FALSE;
  std::optional<std::vector<std::string>> answer = kwplatform::TakeAnswer(menu, owner, POINT{x, y});
  // The owner prepares the menu as for the bar: WM_INITMENU, then WM_INITMENUPOPUP for it.
  SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
  kwplatform::MenuItem chosen;
  bool picked = answer && kwplatform::FollowPath(owner, menu, *answer, &chosen) == kwtesting::MenuChoice::Chosen;
  // With TPM_RETURNCMD the identifier is the result and no message is sent; otherwise the
  // choice comes as WM_COMMAND and the call succeeds whether or not something was chosen.
  if (flags & TPM_RETURNCMD) return picked ? static_cast<BOOL>(chosen.id) : 0;
  if (picked) kwplatform::DeliverCommand(owner, chosen);
  return TRUE;
}
