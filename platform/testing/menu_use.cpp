// The test interface's view of menus: their items, where a bar's entries lie, the menu loop
// in use, and shortcuts that walk a bar with the keyboard through the real menu loop.
#include <strings.h>

#include <functional>

#include "platform/testing/menu_walk.h"
#include "platform/testing/testing.h"
#include "platform/user/menu.h"
#include "platform/user/menu_loop.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace {

using kwplatform::LookUpMenu;
using kwplatform::Menu;
using kwplatform::MenuItem;

// Separators never match. A name matches the item's shown text without regard to case, or its raw
// text exactly, so both "File" and "&File" find "&File".
bool NameMatches(const MenuItem& item, const std::string& name) {
  return item.type != MFT_SEPARATOR &&
         (strcasecmp(kwplatform::ShownText(item.text).c_str(), name.c_str()) == 0 || item.text == name);
}

// The first matching index; -1 for an unknown menu or no match.
int FindNamed(HMENU handle, const std::string& name) {
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  if (!menu) return -1;
  for (size_t index = 0; index < menu->items.size(); index++)
    if (NameMatches(menu->items[index], name)) return static_cast<int>(index);
  return -1;
}

// Runs the menu loop of a window's bar from the keyboard (SC_KEYMENU, as F10 does) with the
// walk as the idle handler.
kwtesting::MenuChoice Walk(HWND window, const std::vector<std::string>& path, bool leaveAtOnce) {
  // NoMenu when the window has no record, no bar, an unknown bar menu, or a menu loop already has
  // an owner, so a walk never starts inside another loop.
  std::shared_ptr<kwplatform::Window> record = kwplatform::LookUpOwnWindow(window);
  if (!record || !kwplatform::HasMenuBar(*record) || !LookUpMenu(record->menu) || kwplatform::MenuLoopOwner())
    return kwtesting::MenuChoice::NoMenu;
  std::shared_ptr<kwplatform::MessageQueue> queue = kwplatform::MessageQueue::ForCurrentThread();
  // The walk lives on this stack and the handler refers to it, so the previous handler must be
  // back in place before returning; SendMessageA returns only once the loop it started has ended.
  std::function<bool()> previous = queue->IdleHandler();
  kwtesting::MenuWalk walk(path, leaveAtOnce);
  queue->SetIdleHandler([&walk] { return walk.Step(); });
  SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
  queue->SetIdleHandler(previous);
  return walk.Outcome();
}

}  // namespace

namespace kwtesting {

// With leaveAtOnce the outcome is decided up front, so the first Step only presses Esc.
MenuWalk::MenuWalk(std::vector<std::string> path, bool leaveAtOnce) : path_(std::move(path)) {
  if (leaveAtOnce) Decide(MenuChoice::NotFound);
}

// One key per call. In the bar (level 0) Right moves the highlight and Down opens; in a drop-down
// Down moves and Right opens. For {"File","Open"}: Right until File is highlighted, Down to open
// it, Down until Open is highlighted, then Enter with Chosen.
bool MenuWalk::Step() {
  MenuLoopDescription loop = DescribeMenuLoop();
  if (!loop.running) return false;
  // A walk that does not arrive (an entry the arrows never reach) gives up.
  if (decided_ || ++steps_ > StepLimit) return Press(VK_ESCAPE, MenuChoice::NotFound);
  size_t level = loop.popups.size();
  HMENU menu = level == 0 ? loop.bar : loop.popups.back().menu;
  int selected = level == 0 ? loop.barSelected : loop.popups.back().selected;
  // A menu deeper than the path, or a name not in it, gives -1 and so NotFound.
  int target = level < path_.size() ? FindNamed(menu, path_[level]) : -1;
  if (target < 0) return Press(VK_ESCAPE, MenuChoice::NotFound);
  if (selected != target) {
    PressKey(level == 0 ? VK_RIGHT : VK_DOWN);
    return true;
  }
  MenuItem item = LookUpMenu(menu)->items[static_cast<size_t>(target)];
  bool last = level + 1 == path_.size();
  if (!kwplatform::IsSelectable(item)) return Press(VK_ESCAPE, MenuChoice::Grey);
  // A submenu is opened, not chosen; a command item ends the path.
  if ((item.popup != nullptr) == last) return Press(VK_ESCAPE, MenuChoice::NotFound);
  if (item.popup != nullptr) {
    PressKey(level == 0 ? VK_DOWN : VK_RIGHT);
    return true;
  }
  return Press(VK_RETURN, MenuChoice::Chosen);
}

// The first outcome stands; later ones are ignored.
void MenuWalk::Decide(MenuChoice outcome) {
  if (decided_) return;
  decided_ = true;
  outcome_ = outcome;
}

// Always true, so the menu loop looks again for the key just queued.
bool MenuWalk::Press(int key, MenuChoice outcome) {
  Decide(outcome);
  PressKey(key);
  return true;
}

// Empty for an unknown menu; enabled is the opposite of IsGrey, and checked reads MF_CHECKED.
std::vector<MenuItemState> ListMenuItems(HMENU handle) {
  std::vector<MenuItemState> items;
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  if (!menu) return items;
  for (const MenuItem& item : menu->items)
    items.push_back(MenuItemState{item.text, item.id, !kwplatform::IsGrey(item), (item.state & MF_CHECKED) != 0,
                                  item.type == MFT_SEPARATOR, item.popup});
  return items;
}

// Also false for an entry with no width, though screen has been written by then.
bool MenuBarEntryRectangle(HWND window, int position, RECT* screen) {
  std::shared_ptr<kwplatform::Window> record = kwplatform::LookUpWindow(window);
  if (!record || screen == nullptr || position < 0) return false;
  std::vector<RECT> entries = kwplatform::MenuBarEntriesOnScreen(*record);
  if (static_cast<size_t>(position) >= entries.size()) return false;
  *screen = entries[static_cast<size_t>(position)];
  return screen->right > screen->left;
}

// running stays false, with the other fields at their defaults, when no menu loop is described.
MenuLoopDescription DescribeMenuLoop() {
  MenuLoopDescription description;
  kwplatform::MenuLoopView view;
  if (!kwplatform::DescribeMenuLoop(&view)) return description;
  description.running = true;
  description.owner = view.owner;
  description.bar = view.bar;
  description.barSelected = view.barSelected;
  for (const kwplatform::OpenMenuView& open : view.popups)
    description.popups.push_back({open.menu, open.window, open.selected});
  return description;
}

// An empty path with leaveAtOnce: the bar opens and Esc leaves it.
bool OpenMenuBar(HWND window) { return Walk(window, {}, true) != MenuChoice::NoMenu; }

// An empty path only opens and leaves the bar, reporting NotFound unless there is no bar at all.
MenuChoice ChooseMenuItem(HWND window, const std::vector<std::string>& path) {
  if (path.empty()) return Walk(window, path, true) == MenuChoice::NoMenu ? MenuChoice::NoMenu : MenuChoice::NotFound;
  return Walk(window, path, false);
}

}  // namespace kwtesting
