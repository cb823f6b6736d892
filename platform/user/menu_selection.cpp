// Changes of a running menu loop: highlighting bar entries and items, opening and closing
// drop-downs and submenus, choosing; each with Win32's notifications to the owner
// (WM_MENUSELECT, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP).
#include "platform/user/menu_loop_state.h"
#include "platform/user/menu_placement.h"
#include "platform/user/menu_popup_window.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

bool IsSystemMenu(HMENU handle) {
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  return menu && menu->system;
}

// WM_MENUSELECT for a highlighted item: its identifier (its index for a submenu entry) and its
// flags in wParam, its menu in lParam.
void ReportSelection(MenuLoopState& loop, HMENU menu, int index, bool byMouse) {
  std::shared_ptr<Menu> holder;
  const MenuItem* item = ItemOf(menu, index, &holder);
  if (item == nullptr) return;
  // MAKEWPARAM keeps only the low 16 bits of these flags.
  UINT flags = item->type | item->state | MF_HILITE | (item->popup ? MF_POPUP : 0) | (byMouse ? MF_MOUSESELECT : 0) |
               (holder->system ? MF_SYSMENU : 0);
  // A submenu entry reports its index rather than its identifier: an entry at index 2 that opens a
  // submenu sends 2.
  WORD first = static_cast<WORD>(item->popup ? static_cast<UINT>(index) : item->id);
  NotifyOwner(loop, WM_MENUSELECT, MAKEWPARAM(first, static_cast<WORD>(flags)), reinterpret_cast<LPARAM>(menu));
}

// With nothing highlighted in a popup, the entry that opened it is what stays selected.
void ReportParentOf(MenuLoopState& loop, size_t level, bool byMouse) {
  // At level 0, only a bar entry has a parent to report; a popup menu or system menu at level 0
  // reports nothing.
  if (level > 0) {
    HWND parent = loop.popups[level - 1].window;
    ReportSelection(loop, loop.popups[level - 1].menu, SelectedPopupItem(parent), byMouse);
  } else if (loop.bar != nullptr && loop.barSelected >= 0) {
    ReportSelection(loop, loop.bar, loop.barSelected, byMouse);
  }
}

void RedrawBar(const MenuLoopState& loop) {
  if (loop.bar == nullptr) return;
  if (std::shared_ptr<Window> owner = LookUpOwnWindow(loop.owner)) RedrawFrame(owner);
}

// Tells the owner a popup is about to open (WM_INITMENUPOPUP: the menu, its entry's index and
// whether it is a system menu), then opens it at the place the rule gives for its size. The
// owner may change the menu first, so the size is taken afterwards.
template <typename Placement>
bool OpenPopup(MenuLoopState& loop, HMENU menu, int entryIndex, Placement place) {
  // The owner may change the menu, destroy it or its own window, or end the loop during this send,
  // so each of these is checked before anything opens.
  NotifyOwner(loop, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
              MAKELPARAM(static_cast<WORD>(entryIndex), IsSystemMenu(menu) ? TRUE : FALSE));
  if (loop.ended || !LookUpMenu(menu) || !IsWindow(loop.owner)) return false;
  HWND window = OpenMenuPopup(loop.owner, menu, place(MenuPopupSize(menu)));
  if (window == nullptr) return false;
  loop.popups.push_back({menu, window});
  return true;
}

}  // namespace

void NotifyOwner(MenuLoopState& loop, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only TrackPopup can set TPM_NONOTIFY; a bar's loop keeps flags at 0 and always notifies a live
  // owner.
  if (!(loop.flags & TPM_NONOTIFY) && IsWindow(loop.owner)) SendMessageA(loop.owner, message, wParam, lParam);
}

const MenuItem* ItemOf(HMENU menu, int index, std::shared_ptr<Menu>* holder) {
  *holder = LookUpMenu(menu);
  // holder is set even when the index is out of range, so callers can still read the menu.
  if (!*holder || index < 0 || static_cast<size_t>(index) >= (*holder)->items.size()) return nullptr;
  return &(*holder)->items[static_cast<size_t>(index)];
}

const MenuItem* SelectedItem(MenuLoopState& loop, size_t level, int* index, std::shared_ptr<Menu>* holder) {
  if (level >= loop.popups.size()) return nullptr;
  *index = SelectedPopupItem(loop.popups[level].window);
  return ItemOf(loop.popups[level].menu, *index, holder);
}

int NextSelectable(HMENU handle, int index, int direction) {
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  if (!menu || menu->items.empty()) return -1;
  int count = static_cast<int>(menu->items.size());
  // From no selection, down starts at the first item and up at the last.
  int at = index < 0 ? (direction > 0 ? -1 : count) : index;
  for (int step = 0; step < count; step++) {
    // The double modulo keeps the index non-negative: (0 - 1) % 4 is -1, plus 4 is 3. Each item is
    // tried once, so a menu of only separators gives -1.
    at = ((at + direction) % count + count) % count;
    if (menu->items[static_cast<size_t>(at)].type != MFT_SEPARATOR) return at;
  }
  return -1;
}

int NextBarEntry(const MenuLoopState& loop, int index, int direction) {
  std::shared_ptr<Menu> bar = LookUpMenu(loop.bar);
  // With no bar, count is 0 and the loop never dereferences bar.
  int count = bar ? static_cast<int>(bar->items.size()) : 0;
  int at = index < 0 ? (direction > 0 ? -1 : count) : index;
  for (int step = 0; step < count; step++) {
    at = ((at + direction) % count + count) % count;
    const MenuItem& entry = bar->items[static_cast<size_t>(at)];
    if (entry.type != MFT_SEPARATOR && !ShownText(entry.text).empty()) return at;
  }
  return -1;
}

void SelectBarEntry(MenuLoopState& loop, int index, bool open, bool selectFirst, bool byMouse) {
  // Every open popup closes first, each with its WM_UNINITMENUPOPUP, before the highlight moves.
  ClosePopupsFrom(loop, 0);
  loop.barSelected = index;
  loop.dropped = open;
  RedrawBar(loop);
  if (index < 0) return;
  ReportSelection(loop, loop.bar, index, byMouse);
  // The owner may end the loop while handling WM_MENUSELECT; the drop-down then stays shut.
  if (open && !loop.ended) OpenDropDown(loop, selectFirst);
}

bool OpenDropDown(MenuLoopState& loop, bool selectFirst) {
  std::shared_ptr<Menu> holder;
  const MenuItem* entry = ItemOf(loop.bar, loop.barSelected, &holder);
  std::shared_ptr<Window> owner = LookUpOwnWindow(loop.owner);
  // Opens only when nothing is open yet, so a caller must close the popups first, as
  // SelectBarEntry does.
  if (entry == nullptr || entry->popup == nullptr || IsGrey(*entry) || !owner || !loop.popups.empty()) return false;
  int index = loop.barSelected;
  bool opened = OpenPopup(loop, entry->popup, index, [&](SIZE size) {
    std::vector<RECT> entries = MenuBarEntriesOnScreen(*owner);
    // If the bar's screen rectangles are fewer than the entries, the drop-down is placed from an
    // empty rectangle at the origin.
    RECT place = static_cast<size_t>(index) < entries.size() ? entries[static_cast<size_t>(index)] : RECT{};
    return PlaceDropDown(place, size);
  });
  if (!opened) return false;
  RedrawBar(loop);  // the entry now shows pressed
  // NextSelectable from -1 going down gives the first non-separator, or -1 when there is none.
  if (selectFirst) SelectInPopup(loop, 0, NextSelectable(loop.popups[0].menu, -1, 1), false);
  return true;
}

void SelectInPopup(MenuLoopState& loop, size_t level, int index, bool byMouse) {
  if (level >= loop.popups.size()) return;
  // Deeper popups close even when the highlight is unchanged; only the repaint and the
  // notification are skipped then.
  ClosePopupsFrom(loop, level + 1);
  HWND window = loop.popups[level].window;
  if (SelectedPopupItem(window) == index) return;
  SelectPopupItem(window, index);
  if (index >= 0)
    ReportSelection(loop, loop.popups[level].menu, index, byMouse);
  else
    ReportParentOf(loop, level, byMouse);
}

bool OpenSubmenu(MenuLoopState& loop, size_t level, bool selectFirst) {
  int index = -1;
  std::shared_ptr<Menu> holder;
  const MenuItem* item = SelectedItem(loop, level, &index, &holder);
  if (item == nullptr || item->popup == nullptr || IsGrey(*item)) return false;
  HMENU submenu = item->popup;
  // The submenu counts as open only when the next level shows this same menu; any other popup
  // there is closed and replaced.
  bool alreadyOpen = loop.popups.size() > level + 1 && loop.popups[level + 1].menu == submenu;
  if (!alreadyOpen) {
    ClosePopupsFrom(loop, level + 1);
    HWND parent = loop.popups[level].window;
    bool opened = OpenPopup(loop, submenu, index, [&](SIZE size) {
      RECT parentRectangle = {}, row = {};
      GetWindowRect(parent, &parentRectangle);
      // If the row cannot be found, it stays all zero and placement works from that.
      PopupItemRectangle(parent, index, &row);
      return PlaceSubmenu(parentRectangle, row, size);
    });
    if (!opened) return false;
  }
  // A submenu that was already open keeps its existing highlight.
  if (selectFirst && SelectedPopupItem(loop.popups[level + 1].window) < 0)
    SelectInPopup(loop, level + 1, NextSelectable(submenu, -1, 1), false);
  return true;
}

bool OpenTopPopup(MenuLoopState& loop, HMENU menu, const RECT& screen) {
  // The entry index is reported as 0, and the caller's rectangle is used as it is, whatever the
  // menu's size.
  return OpenPopup(loop, menu, 0, [&](SIZE) { return screen; });
}

void ClosePopupsFrom(MenuLoopState& loop, size_t level) {
  // Taken before the loop empties popups, since afterwards it could not tell whether the drop-down
  // was open.
  bool closedDropDown = level == 0 && !loop.popups.empty();
  while (loop.popups.size() > level) {
    // Copied before pop_back. The window is destroyed before the owner hears WM_UNINITMENUPOPUP,
    // and the deepest popup goes first.
    TrackedPopup closing = loop.popups.back();
    loop.popups.pop_back();
    DestroyWindow(closing.window);
    NotifyOwner(loop, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(closing.menu),
                MAKELPARAM(0, IsSystemMenu(closing.menu) ? MF_SYSMENU : 0));
  }
  if (closedDropDown) RedrawBar(loop);  // the entry no longer shows pressed
}

void ChooseItem(MenuLoopState& loop, HMENU menu, int index, bool byMouse) {
  std::shared_ptr<Menu> holder;
  const MenuItem* item = ItemOf(menu, index, &holder);
  // ended is set first, so a missing item, one that fails IsSelectable or a submenu entry still
  // ends the loop, with chosen left false.
  loop.ended = true;
  if (item == nullptr || !IsSelectable(*item) || item->popup != nullptr) return;
  loop.chosen = true;
  loop.command = item->id;
  loop.systemCommand = holder->system;
  if (byMouse) {
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    // Each screen coordinate is packed into 16 bits.
    loop.commandPoint = MAKELPARAM(cursor.x, cursor.y);
  }
}

// Only marks the end; chosen stays false, so the loop ends without a choice.
void CancelMenus(MenuLoopState& loop) { loop.ended = true; }

}  // namespace kwplatform
