// What a person does in a running menu loop. The mouse: moving highlights what lies under the
// pointer (another bar entry switches drop-downs, a submenu entry opens its submenu), a press
// outside every menu closes them all and goes no further, a release on an item chooses it (a
// grey item stays open and chooses nothing), a press and release on the open bar entry closes
// its menu. The keyboard: arrows walk the bar and the items, Enter chooses or opens, Esc
// closes one level, Alt or F10 close all, an access letter chooses its item.
#include <cctype>

#include "platform/user/menu_loop_state.h"
#include "platform/user/menu_popup_window.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

bool Inside(const RECT& area, POINT point) {
  return point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
}

bool IsSeparator(HMENU menu, int index) {
  std::shared_ptr<Menu> holder;
  const MenuItem* item = ItemOf(menu, index, &holder);
  return item != nullptr && item->type == MFT_SEPARATOR;
}

MenuHit HitTest(const MenuLoopState& loop, POINT point) {
  for (size_t level = loop.popups.size(); level-- > 0;) {
    RECT area;
    if (!GetWindowRect(loop.popups[level].window, &area) || !Inside(area, point)) continue;
    int item = PopupItemAt(loop.popups[level].window, point);
    if (IsSeparator(loop.popups[level].menu, item)) item = -1;
    return {static_cast<int>(level), item};
  }
  if (loop.bar == nullptr) return {};
  std::shared_ptr<Window> owner = LookUpOwnWindow(loop.owner);
  if (!owner) return {};
  std::vector<RECT> entries = MenuBarEntriesOnScreen(*owner);
  for (size_t index = 0; index < entries.size(); index++)
    if (entries[index].right > entries[index].left && Inside(entries[index], point))
      return {BarLevel, static_cast<int>(index)};
  return {};
}

// An item of a popup under the pointer: highlighted, and its submenu opened. Over the item
// whose submenu is open, the submenus beyond that one close.
void PointAtItem(MenuLoopState& loop, size_t level, int index) {
  if (SelectedPopupItem(loop.popups[level].window) != index) {
    SelectInPopup(loop, level, index, true);
    if (!loop.ended) OpenSubmenu(loop, level, false);
    return;
  }
  std::shared_ptr<Menu> holder;
  const MenuItem* item = ItemOf(loop.popups[level].menu, index, &holder);
  bool submenuOpen = item && loop.popups.size() > level + 1 && loop.popups[level + 1].menu == item->popup;
  ClosePopupsFrom(loop, level + (submenuOpen ? 2 : 1));
}

void MovePointer(MenuLoopState& loop, const MenuHit& hit) {
  if (loop.buttonDown && !(hit == loop.pressed)) loop.dragged = true;
  if (hit.level == BarLevel) {
    if (hit.item != loop.barSelected) {
      // With a drop-down showing, the new entry's drop-down replaces it; in the keyboard's
      // highlight only the highlight moves.
      bool open = loop.dropped || loop.buttonDown;
      SelectBarEntry(loop, hit.item, open, false, true);
    }
    return;
  }
  if (hit.level >= 0) {
    size_t level = static_cast<size_t>(hit.level);
    if (hit.item >= 0) return PointAtItem(loop, level, hit.item);
    // Over a frame or separator the deepest menu loses its highlight; a parent keeps the entry
    // whose submenu is open.
    if (level + 1 == loop.popups.size()) SelectInPopup(loop, level, -1, true);
    return;
  }
  if (!loop.popups.empty()) SelectInPopup(loop, loop.popups.size() - 1, -1, true);
}

void Press(MenuLoopState& loop, const MenuHit& hit) {
  loop.buttonDown = true;
  loop.pressed = hit;
  loop.dragged = false;
  loop.closeOnRelease = false;
  if (hit.level == NoLevel) return CancelMenus(loop);  // a click outside closes all and goes no further
  if (hit.level == BarLevel) {
    if (hit.item == loop.barSelected && !loop.popups.empty()) {
      loop.closeOnRelease = true;
      return;
    }
    return SelectBarEntry(loop, hit.item, true, false, true);
  }
  if (hit.item >= 0) PointAtItem(loop, static_cast<size_t>(hit.level), hit.item);
}

void Release(MenuLoopState& loop, const MenuHit& hit) {
  bool dragged = loop.dragged;
  bool closeOnRelease = loop.closeOnRelease;
  bool wasDown = loop.buttonDown;
  loop.buttonDown = false;
  loop.dragged = false;
  loop.closeOnRelease = false;
  std::shared_ptr<Menu> holder;
  if (hit.level == BarLevel && hit.item == loop.barSelected) {
    if (closeOnRelease) return CancelMenus(loop);
    const MenuItem* entry = ItemOf(loop.bar, hit.item, &holder);
    // An entry of the bar without a drop-down is a command of its own.
    if (entry && entry->popup == nullptr && IsSelectable(*entry)) ChooseItem(loop, loop.bar, hit.item, true);
    return;
  }
  if (hit.level >= 0 && hit.item >= 0) {
    HMENU menu = loop.popups[static_cast<size_t>(hit.level)].menu;
    const MenuItem* item = ItemOf(menu, hit.item, &holder);
    if (item && item->popup == nullptr && IsSelectable(*item)) ChooseItem(loop, menu, hit.item, true);
    return;
  }
  // Dragged from a menu and let go over nothing: the menus close.
  if (wasDown && dragged && hit.level == NoLevel) CancelMenus(loop);
}

enum class MouseAction { Move, Press, Release, Ignore };

// The mouse messages, in the client area and over frames, as what the menus do with them;
// button is 0 for the left button, 1 for the right.
MouseAction ActionOf(UINT message, int* button) {
  UINT client = message;
  if (message >= WM_NCMOUSEMOVE && message <= WM_NCMOUSEMOVE + 9) client = message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
  switch (client) {
    case WM_MOUSEMOVE: return MouseAction::Move;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: *button = 0; return MouseAction::Press;
    case WM_LBUTTONUP: *button = 0; return MouseAction::Release;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: *button = 1; return MouseAction::Press;
    case WM_RBUTTONUP: *button = 1; return MouseAction::Release;
    default: return MouseAction::Ignore;
  }
}

bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMOUSEMOVE + 9);
}

// Enter, an access letter: the highlighted item of the deepest menu is chosen, or its submenu
// opens with its first item highlighted; a grey item closes the menus, as in Win32.
void PerformSelected(MenuLoopState& loop) {
  std::shared_ptr<Menu> holder;
  if (loop.popups.empty()) {
    const MenuItem* entry = ItemOf(loop.bar, loop.barSelected, &holder);
    if (entry == nullptr) return;
    if (IsGrey(*entry)) return CancelMenus(loop);
    if (entry->popup == nullptr) return ChooseItem(loop, loop.bar, loop.barSelected, false);
    loop.dropped = true;
    OpenDropDown(loop, true);
    return;
  }
  size_t level = loop.popups.size() - 1;
  int index = -1;
  const MenuItem* item = SelectedItem(loop, level, &index, &holder);
  if (item == nullptr) return;
  if (IsGrey(*item)) return CancelMenus(loop);
  if (item->popup != nullptr) {
    OpenSubmenu(loop, level, true);
    return;
  }
  ChooseItem(loop, loop.popups[level].menu, index, false);
}

void EscapeOneLevel(MenuLoopState& loop) {
  if (loop.popups.size() > 1) return ClosePopupsFrom(loop, loop.popups.size() - 1);
  if (loop.popups.size() == 1 && loop.bar != nullptr) {
    // The drop-down closes; its bar entry stays highlighted for the keyboard.
    ClosePopupsFrom(loop, 0);
    loop.dropped = false;
    return;
  }
  CancelMenus(loop);
}

void MoveAlongBar(MenuLoopState& loop, int direction) {
  if (loop.bar == nullptr) return;
  int next = NextBarEntry(loop, loop.barSelected, direction);
  if (next < 0) return;
  bool open = loop.dropped;
  SelectBarEntry(loop, next, open, open, false);
}

void MoveUpOrDown(MenuLoopState& loop, int direction) {
  if (loop.popups.empty()) {
    if (loop.bar == nullptr || loop.barSelected < 0) return;
    loop.dropped = true;
    OpenDropDown(loop, true);
    return;
  }
  size_t level = loop.popups.size() - 1;
  HWND window = loop.popups[level].window;
  SelectInPopup(loop, level, NextSelectable(loop.popups[level].menu, SelectedPopupItem(window), direction), false);
}

void MoveToEnd(MenuLoopState& loop, int direction) {
  if (loop.popups.empty()) return;
  size_t level = loop.popups.size() - 1;
  SelectInPopup(loop, level, NextSelectable(loop.popups[level].menu, -1, direction), false);
}

void PressKey(MenuLoopState& loop, MSG& message) {
  switch (static_cast<int>(message.wParam)) {
    case VK_MENU:
    case VK_F10:
      return CancelMenus(loop);
    case VK_ESCAPE:
      return EscapeOneLevel(loop);
    case VK_LEFT:
      if (loop.popups.size() > 1) return ClosePopupsFrom(loop, loop.popups.size() - 1);
      return MoveAlongBar(loop, -1);
    case VK_RIGHT:
      if (!loop.popups.empty()) {
        // Into a submenu the pointer opened, or the highlighted item's submenu.
        size_t level = loop.popups.size() - 1;
        if (level > 0 && SelectedPopupItem(loop.popups[level].window) < 0)
          return SelectInPopup(loop, level, NextSelectable(loop.popups[level].menu, -1, 1), false);
        if (OpenSubmenu(loop, level, true)) return;
      }
      return MoveAlongBar(loop, 1);
    case VK_UP:
      return MoveUpOrDown(loop, -1);
    case VK_DOWN:
      return MoveUpOrDown(loop, 1);
    case VK_HOME:
      return MoveToEnd(loop, 1);
    case VK_END:
      return MoveToEnd(loop, -1);
    case VK_RETURN:
      return PerformSelected(loop);
    default:
      // Other keys may make an access letter: it comes as WM_CHAR or WM_SYSCHAR.
      TranslateMessage(&message);
      return;
  }
}

}  // namespace

bool TakeMenuMouseMessage(MenuLoopState& loop, const MSG& message) {
  if (!IsMouseMessage(message.message)) return false;
  int button = 0;
  MouseAction action = ActionOf(message.message, &button);
  if (action == MouseAction::Ignore) return true;
  MenuHit hit = HitTest(loop, message.pt);
  // The right button chooses only with TPM_RIGHTBUTTON; otherwise a right press outside the
  // menus still closes them.
  if (button == 1 && !(loop.flags & TPM_RIGHTBUTTON) && action != MouseAction::Move) {
    if (action == MouseAction::Press && hit.level == NoLevel) CancelMenus(loop);
    return true;
  }
  switch (action) {
    case MouseAction::Move: MovePointer(loop, hit); break;
    case MouseAction::Press: Press(loop, hit); break;
    case MouseAction::Release: Release(loop, hit); break;
    default: break;
  }
  return true;
}

bool TakeMenuKeyMessage(MenuLoopState& loop, MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      PressKey(loop, message);
      return true;
    case WM_CHAR:
    case WM_SYSCHAR:
      if (!PressAccessLetter(loop, static_cast<char>(message.wParam))) MessageBeep(0);
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return true;
    default:
      return false;
  }
}

bool PressAccessLetter(MenuLoopState& loop, char character) {
  bool onBar = loop.popups.empty();
  HMENU handle = onBar ? loop.bar : loop.popups.back().menu;
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  if (!menu) return false;
  char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  std::vector<int> matches;
  for (size_t index = 0; index < menu->items.size(); index++)
    if (wanted != 0 && MnemonicOf(menu->items[index].text) == wanted) matches.push_back(static_cast<int>(index));
  int current = onBar ? loop.barSelected : SelectedPopupItem(loop.popups.back().window);
  auto highlight = [&](int index) {
    if (onBar)
      SelectBarEntry(loop, index, false, false, false);
    else
      SelectInPopup(loop, loop.popups.size() - 1, index, false);
  };
  if (matches.empty()) {
    // The owner may know the letter (WM_MENUCHAR): it answers with an item to choose or to
    // highlight, or asks to close the menus.
    UINT flags = (onBar ? 0 : MF_POPUP) | (menu->system ? MF_SYSMENU : 0);
    LRESULT answer = 0;
    if (!(loop.flags & TPM_NONOTIFY) && IsWindow(loop.owner))
      answer = SendMessageA(loop.owner, WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(static_cast<unsigned char>(character)), flags),
                            reinterpret_cast<LPARAM>(handle));
    int index = LOWORD(answer);
    switch (HIWORD(answer)) {
      case MNC_CLOSE: CancelMenus(loop); return true;
      case MNC_SELECT: highlight(index); return true;
      case MNC_EXECUTE: highlight(index); PerformSelected(loop); return true;
      default: return false;
    }
  }
  // A letter that several items share moves the highlight among them; a letter of one item
  // chooses it.
  if (matches.size() > 1) {
    int next = matches.front();
    for (int match : matches)
      if (match > current) {
        next = match;
        break;
      }
    highlight(next);
    return true;
  }
  highlight(matches.front());
  if (!loop.ended) PerformSelected(loop);
  return true;
}

}  // namespace kwplatform
