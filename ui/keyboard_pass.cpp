#include "ui/keyboard_pass.h"

#include "ui/pane_state.h"
#include "ui/tab_order.h"
#include "ui/window_view.h"

namespace {

int32_t KeyModifiers() {
  return ((GetKeyState(VK_SHIFT) & 0x8000) ? ShiftModifier : 0) |
         ((GetKeyState(VK_CONTROL) & 0x8000) ? ControlModifier : 0);
}

// What the pass does with the key once the focused pane and the window have declined it.
// Handlers may close the window on the way; the caller checks that.
bool TabKey(WindowView* view, Pane* focused, int32_t modifiers) {
  // Control+Tab belongs to the focused control (a text field inserts a tab).
  if (modifiers & ControlModifier) return false;
  Pane* next = NextTabPane(view, focused, (modifiers & ShiftModifier) != 0);
  if (next == nullptr || next == focused) return false;
  WatchedPane watchedNext(next);
  next->TabEntered();
  if (!watchedNext.Alive() || WindowViewOf(next) != view) return true;
  view->rememberedFocus = next;
  if (view->active) ChangeFocus(next);
  return true;
}

bool ReturnKey(WindowView* view, Pane* focused) {
  Pane* button = view->DefaultButton();
  if (button == nullptr) return false;
  // A pane that claims Return (a multi-line field, a push button) takes it from the default
  // button.
  Pane* chosen = focused && focused->ClaimsReturn() ? focused : button;
  chosen->PerformDefaultAction();
  return true;
}

bool EscapeKey(WindowView* view) {
  // Escape is consumed whether or not the window has a cancel button.
  if (Pane* button = view->CancelButton()) button->PerformDefaultAction();
  return true;
}

}  // namespace

int32_t TranslatedKey(int32_t virtualKey) {
  switch (virtualKey) {
    case VK_PRIOR: return 11;
    case VK_NEXT: return 12;
    case VK_END: return 4;
    case VK_HOME: return 1;
    case VK_LEFT: return 28;
    case VK_RIGHT: return 29;
    case VK_UP: return 30;
    case VK_DOWN: return 31;
    default: return virtualKey;
  }
}

bool KeyboardPass(MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  WindowView* view = ViewContainingWindow(message.hwnd);
  if (view == nullptr) return false;

  // Event handlers may close the window or destroy the focused pane: the pass then stops and
  // reports the key handled, so that nothing reaches a window that has gone.
  Pane* focused = FocusedPane();
  WatchedPane watchedView(view);
  WatchedPane watchedFocus(focused);
  auto gone = [&] { return !watchedView.Alive() || (focused && !watchedFocus.Alive()); };

  const int32_t modifiers = KeyModifiers();
  const int32_t virtualKey = static_cast<int32_t>(message.wParam);
  const int32_t key = TranslatedKey(virtualKey);
  if (focused) {
    if (focused->KeyDown(key, 0, modifiers)) return true;
    if (gone()) return true;
  }
  // The window hears the key translated too: KeyDown gets the same code for an arrow whether
  // the window itself or one of its controls has the focus.
  if (focused != view) {
    if (view->WindowKeyDown(key)) return true;
    if (gone()) return true;
  }
  bool handled = false;
  switch (virtualKey) {
    case VK_TAB: handled = TabKey(view, focused, modifiers); break;
    case VK_RETURN: handled = ReturnKey(view, focused); break;
    case VK_ESCAPE: handled = EscapeKey(view); break;
    default: break;
  }
  return handled || gone();
}
