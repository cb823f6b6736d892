/*
 * Routes chosen menu items and runs the enabling pass. HandleMenuCommand finds the item by its
 * identifier, and DispatchMenuItem offers it along the chain until one handler takes it.
 * HandleInitMenu runs the pass when the bar opens. Both lock the front window, the application and
 * the items while handlers run. The pass ends by bringing every native menu into line with the
 * requested states. InstallMenus connects the bar reader to start-up and the bar to new windows.
 */
#include "ui/menu_commands.h"

#include <vector>

#include "core/object_model.h"
#include "loader/startup.h"
#include "ui/menu_bar_reader.h"
#include "ui/menu_item.h"
#include "ui/menu_model.h"
#include "ui/pane_state.h"
#include "ui/runtime_view_window.h"
#include "ui/standard_edit_items.h"
#include "ui/window_object.h"
#include "ui/window_registry.h"

namespace {

// Holds references to the targets' objects while handlers run: a handler may close the front
// window.
class HeldTargets {
 public:
  explicit HeldTargets(const MenuTargets& targets) : targets_(targets) {
    RuntimeLockObject(targets_.frontWindow);
    RuntimeLockObject(targets_.application);
  }
  ~HeldTargets() {
    RuntimeUnlockObject(targets_.frontWindow);
    RuntimeUnlockObject(targets_.application);
  }
  HeldTargets(const HeldTargets&) = delete;
  HeldTargets& operator=(const HeldTargets&) = delete;

 private:
  MenuTargets targets_;
};

RuntimeObject* FrontWindow() {
  RuntimeViewWindow* view = nullptr;
  // In MDI mode the front window is the active document, asked of the client; otherwise it is the
  // bar's carrier, but only when that is a language view window.
  if (InMdiMode()) {
    if (HWND client = MdiClientWindow())
      view = LanguageWindowOf(reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)));
  } else {
    view = dynamic_cast<RuntimeViewWindow*>(MenuBarCarrier());
  }
  return view ? view->window : nullptr;
}

// A window whose view has gone was closed by an earlier handler; nil counts as not open too.
bool WindowStillOpen(RuntimeObject* window) { return window && AsWindow(window)->view != nullptr; }

}  // namespace

MenuTargets CurrentMenuTargets() { return {FocusedPane(), FrontWindow(), ApplicationObject()}; }

bool DispatchMenuItem(RuntimeObject* item, const MenuTargets& targets) {
  if (item == nullptr) return false;
  HeldTargets held(targets);
  // The item is locked as well, since a handler may close it.
  RuntimeLockObject(item);
  // The pane's handling may have closed the front window: a closed window handles nothing.
  bool handled = (targets.focusedPane && targets.focusedPane->MenuCommand(item)) ||
                 (WindowStillOpen(targets.frontWindow) && OfferToMenuHandlers(targets.frontWindow, item, false)) ||
                 OfferToMenuHandlers(targets.application, item, false) || RaiseMenuItemAction(item);
  RuntimeUnlockObject(item);
  return handled;
}

bool HandleMenuCommand(int32_t commandId) {
  RuntimeObject* item = FindMenuItemByCommand(commandId);
  return item && DispatchMenuItem(item, CurrentMenuTargets());
}

void RunMenuEnablingPass(const MenuTargets& targets) {
  if (MenuBarHandle() == nullptr) return;
  HeldTargets held(targets);
  // Handlers may close items and windows: the items are held, the pane watched.
  PaneWatch focus;
  WatchPane(&focus, targets.focusedPane);
  // The list is taken before any handler runs, so an item a handler closes is still visited, and
  // it stays locked until the end.
  std::vector<RuntimeObject*> items = AllMenuItems();
  for (RuntimeObject* item : items) {
    RuntimeLockObject(item);
    // Every item starts disabled: only those a handler enables stay enabled after the pass.
    AsMenuItem(item)->enabled = 0;
  }
  for (RuntimeObject* item : items)
    if (AsMenuItem(item)->menu) RaiseMenuItemEnableMenu(item);
  // The pane is used only while the watch still holds it, since it may have been destroyed.
  if (focus.pane) focus.pane->EnableMenuItems();
  UnwatchPane(&focus);
  if (WindowStillOpen(targets.frontWindow)) RaiseObjectEvent(targets.frontWindow, "EnableMenuItems");
  if (targets.application) RaiseObjectEvent(targets.application, "EnableMenuItems");
  // Native entries change only here, after every handler has set the requested states.
  for (MenuModel* menu : AllMenus()) SynchroniseMenu(menu);
  for (RuntimeObject* item : items) RuntimeUnlockObject(item);
}

void HandleInitMenu(HMENU menu) {
  // The null check keeps a null menu from matching the bar when no bar exists.
  if (menu && menu == MenuBarHandle()) RunMenuEnablingPass(CurrentMenuTargets());
}

void InstallMenus() {
  TheStartupHooks().readMenuBar = ReadMenuBar;
  SetMenuBarProvider(MenuBarHandle);
}
