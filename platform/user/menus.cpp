// Menus: the menu table and the functions that build, change and read menus.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/kernel/handle_table.h"
#include "platform/user/menu.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

// The table is a function-local static, so it is built on first use; every lookup, creation and
// removal of a menu goes through it, keyed by the handle's value.
HandleTable<Menu>& Menus() {
  static HandleTable<Menu> table(HandleKind::Menu);
  return table;
}

// These are the only bits an item keeps as its state; DescribeNewItem and SetMenuItemInfoA mask
// with them, so any other flags passed in are dropped.
constexpr UINT StateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;

// A menu shown as some window's bar is redrawn when it changes, so that the bar never shows
// items that are gone.
void RedrawBarsShowing(HMENU menu) {
  // Only top-level windows are checked, and only those whose own menu is this handle, so a change
  // to a submenu redraws a bar only if that submenu is itself some window's menu.
  for (HWND top : TopLevelWindows())
    if (std::shared_ptr<Window> window = LookUpOwnWindow(top); window && window->menu == menu) RedrawFrame(window);
}

// The item an AppendMenuA or InsertMenuA call describes; false for kinds the layer does not
// draw (bitmaps, owner-drawn items) and for a popup entry whose submenu is not a menu.
bool DescribeNewItem(UINT flags, UINT_PTR id, LPCSTR text, MenuItem* item) {
  // An item with either bit fails the whole AppendMenuA or InsertMenuA call, so nothing is added
  // to the menu.
  constexpr UINT unsupported = 0x00000004 /* MF_BITMAP */ | 0x00000100 /* MF_OWNERDRAW */;
  if (flags & unsupported) return false;
  item->state = flags & StateBits;
  if (flags & MF_SEPARATOR) {
    // A separator keeps its identifier, which it answers with once its type is changed to a string.
    item->type = MFT_SEPARATOR;
    item->id = static_cast<UINT>(id);
    return true;
  }
  if (flags & MF_POPUP) {
    // For MF_POPUP the id argument carries the submenu's handle, and the item's id is left at its
    // default.
    item->popup = reinterpret_cast<HMENU>(id);
    if (!LookUpMenu(item->popup)) return false;
  } else {
    item->id = static_cast<UINT>(id);
  }
  // A null text becomes an empty string, so later reads of the text never see null.
  item->text = text != nullptr ? text : "";
  return true;
}

void DestroyMenuTree(HMENU handle) {
  // The menu leaves the table before its submenus are visited, so a submenu reached a second time
  // is already gone and the recursion stops there.
  std::shared_ptr<Menu> menu = Menus().Remove(HandleValue(handle));
  if (!menu) return;
  for (const MenuItem& item : menu->items)
    if (item.popup != nullptr) DestroyMenuTree(item.popup);
}

// Takes an item out of its menu; its submenu is destroyed too unless keepSubmenu.
BOOL TakeOut(HMENU handle, UINT position, UINT flags, bool keepSubmenu) {
  std::shared_ptr<Menu> owner;
  // Searching by command can find the item inside a submenu; owner is then that submenu, and the
  // erase and the redraw act on it.
  int index = FindMenuItem(LookUpMenu(handle), position, (flags & MF_BYPOSITION) != 0, &owner);
  if (index < 0) return FALSE;
  // The submenu handle is copied before the erase, which destroys the item it came from.
  HMENU popup = owner->items[static_cast<size_t>(index)].popup;
  owner->items.erase(owner->items.begin() + index);
  if (popup != nullptr && !keepSubmenu) DestroyMenuTree(popup);
  RedrawBarsShowing(owner->handle);
  return TRUE;
}

// The pointer aims into the owner's item vector and stays valid only until that vector changes;
// owner keeps the menu alive while it is used.
MenuItem* ItemAt(HMENU handle, UINT position, UINT flags, std::shared_ptr<Menu>* owner) {
  int index = FindMenuItem(LookUpMenu(handle), position, (flags & MF_BYPOSITION) != 0, owner);
  return index < 0 ? nullptr : &(*owner)->items[static_cast<size_t>(index)];
}

// The smallest MENUITEMINFOA Win32 accepts: the record without its last member.
constexpr UINT OldestItemInfoSize = sizeof(MENUITEMINFOA) - sizeof(HBITMAP);

}  // namespace

std::shared_ptr<Menu> LookUpMenu(HMENU menu) { return Menus().Find(HandleValue(menu)); }

HMENU MakeMenu(bool popup) {
  auto menu = std::make_shared<Menu>();
  menu->popup = popup;
  uint32_t value = Menus().Add(menu);
  // A zero value means the table took no entry; the new menu is then dropped and the caller gets a
  // null handle.
  if (value == 0) return nullptr;
  menu->handle = HandleFromValue<HMENU>(value);
  return menu->handle;
}

// Searching by position looks only at this menu's own items. Searching by command goes depth
// first: a popup entry's submenu is searched before the items after it, and popup entries and
// separators never match. For example, in [File popup holding Open with id 10, Exit with id 10], a
// search for 10 returns 0 with owner set to the File submenu. The index always refers to *owner,
// which is left untouched on failure.
int FindMenuItem(const std::shared_ptr<Menu>& menu, UINT item, bool byPosition, std::shared_ptr<Menu>* owner) {
  if (!menu) return -1;
  if (byPosition) {
    if (item >= menu->items.size()) return -1;
    *owner = menu;
    return static_cast<int>(item);
  }
  for (size_t index = 0; index < menu->items.size(); index++) {
    const MenuItem& candidate = menu->items[index];
    if (candidate.popup != nullptr) {
      if (int found = FindMenuItem(LookUpMenu(candidate.popup), item, false, owner); found >= 0) return found;
    } else if (candidate.type != MFT_SEPARATOR && candidate.id == item) {
      *owner = menu;
      return static_cast<int>(index);
    }
  }
  return -1;
}

bool IsGrey(const MenuItem& item) { return (item.state & (MF_GRAYED | MF_DISABLED)) != 0; }

bool IsSelectable(const MenuItem& item) { return item.type != MFT_SEPARATOR && !IsGrey(item); }

// Each single '&' is dropped, "&&" becomes one '&', and copying stops at the first tab, so "Save
// &As\tCtrl+S" gives "Save As".
std::string ShownText(const std::string& text) {
  std::string shown;
  for (size_t index = 0; index < text.size(); index++) {
    char character = text[index];
    if (character == '&') {
      if (index + 1 < text.size() && text[index + 1] == '&') {
        shown += '&';
        index++;
      }
      continue;
    }
    if (character == '\t') break;  // an accelerator's text after a tab is not part of the name
    shown += character;
  }
  return shown;
}

// Without a tab, find returns npos and the whole text is the label.
std::string LabelOf(const std::string& text) { return text.substr(0, text.find('\t')); }

std::string AcceleratorOf(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The first '&' not followed by another '&' marks the key, lowercased; "&&" pairs are skipped, and
// a '&' at the label's end is never read. For example, "Fish && &Chips" gives 'c'. The result is 0
// when there is no key.
char MnemonicOf(const std::string& text) {
  std::string label = LabelOf(text);
  for (size_t index = 0; index + 1 < label.size(); index++)
    if (label[index] == '&') {
      if (label[index + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(label[index + 1])));
      index++;
    }
  return 0;
}

}  // namespace kwplatform

using kwplatform::LookUpMenu;
using kwplatform::Menu;
using kwplatform::MenuItem;

extern "C" {

HMENU WINAPI CreateMenu(void) { return kwplatform::MakeMenu(false); }
HMENU WINAPI CreatePopupMenu(void) { return kwplatform::MakeMenu(true); }

// Every submenu reachable from the menu is destroyed with it.
BOOL WINAPI DestroyMenu(HMENU handle) {
  if (!LookUpMenu(handle)) return FALSE;
  kwplatform::DestroyMenuTree(handle);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU handle) { return LookUpMenu(handle) ? TRUE : FALSE; }

BOOL WINAPI AppendMenuA(HMENU handle, UINT flags, UINT_PTR id, LPCSTR text) {
  // -1 as a UINT is its largest value, which InsertMenuA clamps to the item count, so the item
  // lands at the end.
  return InsertMenuA(handle, static_cast<UINT>(-1), flags | MF_BYPOSITION, id, text);
}

// Searching by command takes position as an existing item's id. The new item goes before that
// item, in whichever menu holds it, which may be a submenu. The new item is checked before the
// position is looked up.
BOOL WINAPI InsertMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  MenuItem item;
  if (!menu || !kwplatform::DescribeNewItem(flags, id, text, &item)) return FALSE;
  std::shared_ptr<Menu> owner = menu;
  size_t index = menu->items.size();  // a position past the end appends, as in Win32
  if (flags & MF_BYPOSITION) {
    index = std::min<size_t>(position, menu->items.size());
  } else {
    int found = kwplatform::FindMenuItem(menu, position, false, &owner);
    if (found < 0) return FALSE;
    index = static_cast<size_t>(found);
  }
  owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  kwplatform::RedrawBarsShowing(owner->handle);
  return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU handle, UINT position, UINT flags) {
  // The submenu of the item is destroyed, so its handle stops being valid.
  return kwplatform::TakeOut(handle, position, flags, false);
}

BOOL WINAPI RemoveMenu(HMENU handle, UINT position, UINT flags) {
  // The submenu is only detached, so its handle stays a live menu.
  return kwplatform::TakeOut(handle, position, flags, true);
}

// The same flags pick the item (MF_BYPOSITION) and give its new state. The call returns the
// previous grayed and disabled bits, or -1 when there is no such item. For example, with MF_GRAYED
// set, MF_ENABLED clears it and returns MF_GRAYED. The bar is redrawn only when the bits changed.
BOOL WINAPI EnableMenuItem(HMENU handle, UINT item, UINT enable) {
  std::shared_ptr<Menu> owner;
  MenuItem* found = kwplatform::ItemAt(handle, item, enable, &owner);
  if (found == nullptr) return -1;
  UINT previous = found->state & (MF_GRAYED | MF_DISABLED);
  found->state = (found->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  if (previous != (found->state & (MF_GRAYED | MF_DISABLED))) kwplatform::RedrawBarsShowing(owner->handle);
  return static_cast<BOOL>(previous);
}

// The call returns MF_CHECKED or 0 for the previous state, and does not redraw.
DWORD WINAPI CheckMenuItem(HMENU handle, UINT item, UINT check) {
  std::shared_ptr<Menu> owner;
  MenuItem* found = kwplatform::ItemAt(handle, item, check, &owner);
  if (found == nullptr) return static_cast<DWORD>(-1);
  DWORD previous = found->state & MF_CHECKED;
  found->state = (found->state & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL WINAPI SetMenuItemInfoA(HMENU handle, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  if (info == nullptr || info->cbSize < kwplatform::OldestItemInfoSize) return FALSE;
  std::shared_ptr<Menu> owner;
  MenuItem* found = kwplatform::ItemAt(handle, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, &owner);
  if (found == nullptr) return FALSE;
  // The submenu is checked before anything changes, so a bad handle leaves the item as it was; a
  // null handle is allowed and clears the submenu.
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu != nullptr && !LookUpMenu(info->hSubMenu)) return FALSE;
  // MIIM_TYPE carries the type and, for a string item, its text; MIIM_FTYPE and MIIM_STRING
  // carry them separately.
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) found->type = info->fType & MFT_SEPARATOR;
  bool setsText = (info->fMask & MIIM_STRING) || ((info->fMask & MIIM_TYPE) && !(info->fType & MFT_SEPARATOR));
  if (setsText) found->text = info->dwTypeData != nullptr ? info->dwTypeData : "";
  if (info->fMask & MIIM_STATE) found->state = info->fState & kwplatform::StateBits;
  if (info->fMask & MIIM_ID) found->id = info->wID;
  // A submenu that is replaced here is neither destroyed nor detached from elsewhere.
  if (info->fMask & MIIM_SUBMENU) found->popup = info->hSubMenu;
  if (info->fMask & MIIM_DATA) found->data = info->dwItemData;
  kwplatform::RedrawBarsShowing(owner->handle);
  return TRUE;
}

BOOL WINAPI GetMenuItemInfoA(HMENU handle, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
  if (info == nullptr || info->cbSize < kwplatform::OldestItemInfoSize) return FALSE;
  std::shared_ptr<Menu> owner;
  MenuItem* found = kwplatform::ItemAt(handle, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, &owner);
  if (found == nullptr) return FALSE;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = found->type;
  if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
    // cch is the buffer's size in; the text's length out. Without a buffer only the length.
    if (info->dwTypeData != nullptr && info->cch > 0) {
      // The text is truncated to fit with its terminator: "Open" with cch 3 copies "Op", and cch
      // then becomes 4, the full length without the terminator.
      size_t count = std::min<size_t>(found->text.size(), info->cch - 1);
      memcpy(info->dwTypeData, found->text.data(), count);
      info->dwTypeData[count] = 0;
    }
    info->cch = static_cast<UINT>(found->text.size());
  }
  if (info->fMask & MIIM_STATE) info->fState = found->state;
  if (info->fMask & MIIM_ID) info->wID = found->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = found->popup;
  if (info->fMask & MIIM_DATA) info->dwItemData = found->data;
  return TRUE;
}

int WINAPI GetMenuItemCount(HMENU handle) {
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  // An unknown handle gives -1, not 0.
  return menu ? static_cast<int>(menu->items.size()) : -1;
}

HMENU WINAPI GetSubMenu(HMENU handle, int position) {
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return nullptr;
  // An item without a submenu gives null.
  return menu->items[static_cast<size_t>(position)].popup;
}

UINT WINAPI GetMenuItemID(HMENU handle, int position) {
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return static_cast<UINT>(-1);
  const MenuItem& item = menu->items[static_cast<size_t>(position)];
  // Popup entries report -1 instead of an id.
  return item.popup != nullptr ? static_cast<UINT>(-1) : item.id;
}

UINT WINAPI GetMenuState(HMENU handle, UINT item, UINT flags) {
  std::shared_ptr<Menu> owner;
  MenuItem* found = kwplatform::ItemAt(handle, item, flags, &owner);
  if (found == nullptr) return static_cast<UINT>(-1);
  UINT state = found->state | found->type;
  // A popup entry reports MF_POPUP and its submenu's item count in the high byte.
  if (found->popup != nullptr) state |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(found->popup) & 0xFF) << 8);
  return state;
}

// Without a buffer the call returns the full length. Otherwise the text is truncated, so "Open"
// with size 4 gives "Ope" and returns 3. A missing item returns 0, the same as an empty text.
int WINAPI GetMenuStringA(HMENU handle, UINT item, LPSTR buffer, int size, UINT flags) {
  std::shared_ptr<Menu> owner;
  MenuItem* found = kwplatform::ItemAt(handle, item, flags, &owner);
  if (found == nullptr) return 0;
  if (buffer == nullptr || size <= 0) return static_cast<int>(found->text.size());
  size_t count = std::min<size_t>(found->text.size(), static_cast<size_t>(size) - 1);
  memcpy(buffer, found->text.data(), count);
  buffer[count] = 0;
  return static_cast<int>(count);
}

}  // extern "C"
