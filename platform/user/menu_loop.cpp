#include "platform/user/menu_loop.h"

#include "platform/user/menu_loop_state.h"
#include "platform/user/menu_placement.h"
#include "platform/user/menu_popup_window.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace kwplatform {

namespace {

// The loop the calling thread runs: one at a time, as in Win32 (a menu cannot open while
// another is in use).
thread_local MenuLoopState* running = nullptr;

class RunningLoop {
 public:
  explicit RunningLoop(MenuLoopState* loop) { running = loop; }
  ~RunningLoop() { running = nullptr; }
  RunningLoop(const RunningLoop&) = delete;
  RunningLoop& operator=(const RunningLoop&) = delete;
};

// The menus in use are still there: the owner, its bar, every open popup and its menu.
bool StillUsable(const MenuLoopState& loop) {
  if (!IsWindow(loop.owner)) return false;
  if (loop.bar != nullptr && GetMenu(loop.owner) != loop.bar) return false;
  for (const TrackedPopup& popup : loop.popups)
    if (!IsWindow(popup.window) || !LookUpMenu(popup.menu)) return false;
  return true;
}

// WM_ENTERMENULOOP (wParam: TrackPopupMenu's menu rather than a bar or a system menu) and
// WM_INITMENU; false when the owner's handling took the window or the menu away.
bool Enter(MenuLoopState& loop, HMENU menu) {
  // A window holding the mouse gives it up: the menus take every mouse message now.
  if (GetCapture() != nullptr) ReleaseCapture();
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  NotifyOwner(loop, WM_ENTERMENULOOP, loop.trackedPopupMenu ? TRUE : FALSE, 0);
  NotifyOwner(loop, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  return IsWindow(loop.owner) && LookUpMenu(menu);
}

void Run(MenuLoopState& loop) {
  std::shared_ptr<MessageQueue> queue = MessageQueue::ForCurrentThread();
  while (!loop.ended && StillUsable(loop)) {
    MSG message;
    // Wait only when something could still bring input; otherwise nothing can end the loop.
    if (!queue->Retrieve(&message, {}, true, MessageCanStillArrive())) break;
    if (message.message == WM_QUIT) {
      loop.quit = true;
      loop.quitCode = static_cast<int>(message.wParam);
      break;
    }
    if (TakeMenuMouseMessage(loop, message) || TakeMenuKeyMessage(loop, message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The menus close, the bar's entry comes back up, and the owner hears that the loop is over
// (WM_MENUSELECT with 0xFFFF and no menu, then WM_EXITMENULOOP). A choice is posted last.
void Finish(MenuLoopState& loop) {
  loop.ended = true;
  ClosePopupsFrom(loop, 0);
  if (loop.barSelected >= 0) {
    loop.barSelected = -1;
    if (std::shared_ptr<Window> owner = LookUpOwnWindow(loop.owner)) RedrawFrame(owner);
  }
  NotifyOwner(loop, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  NotifyOwner(loop, WM_EXITMENULOOP, loop.trackedPopupMenu ? TRUE : FALSE, 0);
  if (loop.chosen && !(loop.flags & TPM_RETURNCMD) && IsWindow(loop.owner)) {
    if (loop.systemCommand)
      PostMessageA(loop.owner, WM_SYSCOMMAND, loop.command, loop.commandPoint);
    else
      PostMessageA(loop.owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(loop.command), 0), 0);
  }
  if (loop.quit) PostQuitMessage(loop.quitCode);
}

// The owner of a bar: a top-level window of the calling thread that shows one.
std::shared_ptr<Window> BarCarrier(HWND window) {
  std::shared_ptr<Window> record = LookUpOwnWindow(window);
  return record && HasMenuBar(*record) && LookUpMenu(record->menu) ? record : nullptr;
}

int EntryAt(const Window& window, POINT screen) {
  std::vector<RECT> entries = MenuBarEntriesOnScreen(window);
  for (size_t index = 0; index < entries.size(); index++) {
    const RECT& entry = entries[index];
    if (entry.right > entry.left && screen.x >= entry.left && screen.x < entry.right && screen.y >= entry.top &&
        screen.y < entry.bottom)
      return static_cast<int>(index);
  }
  return -1;
}

bool LeftButtonDown() { return (GetKeyState(VK_LBUTTON) & 0x8000) != 0; }
bool RightButtonDown() { return (GetKeyState(VK_RBUTTON) & 0x8000) != 0; }

}  // namespace

void TrackMenuBarWithMouse(HWND window, POINT screen) {
  std::shared_ptr<Window> carrier = BarCarrier(window);
  if (!carrier || running != nullptr || EntryAt(*carrier, screen) < 0) return;
  MenuLoopState loop;
  loop.owner = window;
  loop.bar = carrier->menu;
  RunningLoop scope(&loop);
  if (Enter(loop, loop.bar)) {
    // The owner's WM_INITMENU may have changed the bar: the entry is found again.
    int entry = EntryAt(*carrier, screen);
    loop.buttonDown = LeftButtonDown();
    loop.pressed = {BarLevel, entry};
    if (entry >= 0) {
      SelectBarEntry(loop, entry, true, false, true);
      Run(loop);
    }
  }
  Finish(loop);
}

void TrackMenuBarWithKeyboard(HWND window, char character) {
  std::shared_ptr<Window> carrier = BarCarrier(window);
  if (!carrier || running != nullptr) {
    if (character != 0) MessageBeep(0);
    return;
  }
  MenuLoopState loop;
  loop.owner = window;
  loop.bar = carrier->menu;
  RunningLoop scope(&loop);
  if (Enter(loop, loop.bar)) {
    if (character == 0) {
      SelectBarEntry(loop, NextBarEntry(loop, -1, 1), false, false, false);
    } else if (!PressAccessLetter(loop, character)) {
      MessageBeep(0);
      loop.ended = true;
    }
    Run(loop);
  }
  Finish(loop);
}

void TrackSystemMenu(HWND window) {
  std::shared_ptr<Window> record = LookUpOwnWindow(window);
  HMENU menu = GetSystemMenu(window, FALSE);
  if (!record || menu == nullptr || running != nullptr) return;
  MenuLoopState loop;
  loop.owner = window;
  loop.popupMode = true;
  RunningLoop scope(&loop);
  if (Enter(loop, menu)) {
    // Under the caption's left end, where the window's icon would be.
    FrameLayout layout = LayOutFrame(*record);
    POINT origin = WindowOriginOnScreen(*record);
    POINT corner = {origin.x + layout.frame, origin.y + (layout.caption.bottom > 0 ? layout.caption.bottom + 1 : 0)};
    if (OpenTopPopup(loop, menu, PlacePopupMenu(corner, 0, MenuPopupSize(menu), nullptr))) {
      SelectInPopup(loop, 0, NextSelectable(menu, -1, 1), false);
      Run(loop);
    }
  }
  Finish(loop);
}

int TrackPopup(HMENU menu, UINT flags, POINT point, HWND owner, const RECT* exclude) {
  if (!LookUpMenu(menu) || !LookUpOwnWindow(owner) || running != nullptr) return -1;
  MenuLoopState loop;
  loop.owner = owner;
  loop.popupMode = true;
  loop.trackedPopupMenu = true;
  loop.flags = flags;
  RunningLoop scope(&loop);
  if (Enter(loop, menu) &&
      OpenTopPopup(loop, menu, PlacePopupMenu(point, flags, MenuPopupSize(menu), exclude))) {
    // Called from a press (a right-button menu), the release of that press chooses where it
    // lands, and lets go over nothing without closing.
    loop.buttonDown = LeftButtonDown() || ((flags & TPM_RIGHTBUTTON) && RightButtonDown());
    Run(loop);
  }
  Finish(loop);
  return loop.chosen ? static_cast<int>(loop.command) : 0;
}

bool EndMenuLoop() {
  if (running == nullptr) return false;
  running->ended = true;
  return true;
}

HWND MenuLoopOwner() { return running ? running->owner : nullptr; }

MenuBarHighlight MenuBarHighlightOf(HWND window) {
  if (running == nullptr || running->bar == nullptr || running->owner != window) return {};
  return {running->barSelected, !running->popups.empty()};
}

bool DescribeMenuLoop(MenuLoopView* view) {
  if (running == nullptr || view == nullptr) return false;
  view->owner = running->owner;
  view->bar = running->bar;
  view->barSelected = running->barSelected;
  view->popups.clear();
  for (const TrackedPopup& popup : running->popups)
    view->popups.push_back({popup.menu, popup.window, SelectedPopupItem(popup.window)});
  return true;
}

}  // namespace kwplatform
