/*
 * Keeps the focus, active and capture windows as three handles for the process, and changes them
 * while sending the affected windows their activation, focus or capture messages. Activate and
 * ChangeFocus store the new handle before they notify the old window. They then re-check the
 * stored handle after each send, because a handler may have moved it again, and they skip the
 * later notifications in that case. Activate clears the focus when it lies outside the new active
 * window. WithdrawInput moves activation and focus, and capture when destroying, off a window,
 * while ForgetInputState silently clears any slot still naming it.
 */
#include "platform/user/focus.h"

#include <atomic>

#include "platform/display/display_driver.h"
#include "platform/user/dialog.h"

namespace kwplatform {

namespace {

// Written on the windows' thread; atomics so that the test interface may read them anywhere.
std::atomic<HWND> focus{nullptr};
std::atomic<HWND> active{nullptr};
std::atomic<HWND> capture{nullptr};

// A null window is never within a tree, so a null focus or capture never counts as inside one.
bool WithinTree(HWND root, HWND window) { return window != nullptr && (window == root || IsDescendant(root, window)); }

std::shared_ptr<Window> LiveWindow(HWND handle) {
  std::shared_ptr<Window> window = LookUpWindow(handle);
  // Any stage but Destroyed passes, so a window being torn down still receives notifications;
  // Successor and the exported setters demand Alive instead.
  return window && window->stage != WindowStage::Destroyed ? window : nullptr;
}

// The window that becomes active when the active window goes: its owner when that can be
// active, else the topmost top-level window that can.
HWND Successor(const Window& leaving) {
  auto eligible = [&](HWND candidate) {
    std::shared_ptr<Window> window = LookUpWindow(candidate);
    // Only another Alive, visible, enabled window on the leaving window's own queue can take over.
    return window && candidate != leaving.handle && window->stage == WindowStage::Alive && IsVisible(*window) &&
           IsEnabled(*window) && window->queue == leaving.queue;
  };
  if (leaving.owner != nullptr && eligible(leaving.owner)) return leaving.owner;
  // The first eligible entry wins; when none qualifies the result is null and nothing is left
  // active.
  for (HWND candidate : TopLevelWindows())
    if (eligible(candidate)) return candidate;
  return nullptr;
}

void ReleaseCaptureOf(HWND window) {
  HWND expected = window;
  // Releases only if the capture still names this window; if another window took it meanwhile,
  // nothing changes and no message is sent.
  if (!capture.compare_exchange_strong(expected, nullptr)) return;
  if (std::shared_ptr<Window> record = LiveWindow(window)) SendToWindow(record, WM_CAPTURECHANGED, 0, 0);
}

}  // namespace

HWND FocusWindow() { return focus.load(); }
HWND ActiveWindow() { return active.load(); }
HWND CaptureWindow() { return capture.load(); }

void Activate(HWND window, bool bringToTop, bool byClick) {
  HWND previous = active.load();
  // Raising happens even when the window is already active, so re-activating still brings it to
  // the top.
  if (window != nullptr && bringToTop) BringToTop(window);
  if (window == previous) return;
  // Stored before any message is sent, so handlers calling GetActiveWindow already see the new
  // window.
  active = window;
  Display().activateWindow(window);
  if (std::shared_ptr<Window> old = LiveWindow(previous)) {
    SendToWindow(old, WM_NCACTIVATE, FALSE, 0);
    // The lParam names the window gaining activation, which may be null.
    SendToWindow(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(window));
  }
  if (std::shared_ptr<Window> next = LiveWindow(window)) {
    if (active.load() != window) return;  // the old window's handler activated another
    SendToWindow(next, WM_NCACTIVATE, TRUE, 0);
    SendToWindow(next, WM_ACTIVATE, MAKEWPARAM(byClick ? WA_CLICKACTIVE : WA_ACTIVE, 0),
                 reinterpret_cast<LPARAM>(previous));
  }
  // The focus always lies inside the active window, or nowhere.
  HWND focused = focus.load();
  // Example: the focus is on a child of window A and B becomes active; that child is outside B's
  // tree, so it gets WM_KILLFOCUS and the focus becomes null. This is skipped when a handler
  // redirected the activation.
  if (focused != nullptr && active.load() == window && !WithinTree(window, focused)) ChangeFocus(nullptr);
}

HWND ChangeFocus(HWND window) {
  HWND previous = focus.load();
  // Setting the current focus again sends nothing; the return value is always the focus before the
  // call.
  if (previous == window) return previous;
  focus = window;
  if (std::shared_ptr<Window> old = LiveWindow(previous))
    SendToWindow(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // The old window's handler may have moved the focus elsewhere: then the new window never got it.
  if (std::shared_ptr<Window> next = LiveWindow(window); next && focus.load() == window) {
    SendToWindow(next, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    // The dialog is told only if the WM_SETFOCUS handler left the focus where it was set.
    if (focus.load() == window) DialogFocusMoved(previous, window);
  }
  return previous;
}

void WithdrawInput(const std::shared_ptr<Window>& window, bool destroying) {
  HWND handle = window->handle;
  // Only a window with no parent passes activation on.
  if (window->parent == nullptr && active.load() == handle) Activate(Successor(*window), true);
  if (WithinTree(handle, focus.load())) {
    std::shared_ptr<Window> parent = window->parent ? LiveWindow(window->parent) : nullptr;
    // The focus falls back to the parent only while that parent is Alive, otherwise to nowhere.
    ChangeFocus(parent && parent->stage == WindowStage::Alive ? parent->handle : nullptr);
  }
  // Capture is released only when destroying; a window withdrawn without destruction keeps it.
  if (destroying && WithinTree(handle, capture.load())) ReleaseCaptureOf(capture.load());
}

void ForgetInputState(HWND window) {
  // Clears just the slots still holding this handle and, unlike WithdrawInput, sends no messages.
  for (std::atomic<HWND>* held : {&focus, &active, &capture}) {
    HWND expected = window;
    held->compare_exchange_strong(expected, nullptr);
  }
}

}  // namespace kwplatform

using kwplatform::LookUpOwnWindow;

extern "C" {

HWND WINAPI GetFocus(void) { return kwplatform::FocusWindow(); }
HWND WINAPI GetActiveWindow(void) { return kwplatform::ActiveWindow(); }
// There is no separate foreground window; it is always the active one.
HWND WINAPI GetForegroundWindow(void) { return kwplatform::ActiveWindow(); }
HWND WINAPI GetCapture(void) { return kwplatform::CaptureWindow(); }

HWND WINAPI SetFocus(HWND handle) {
  if (handle == nullptr) return kwplatform::ChangeFocus(nullptr);
  std::shared_ptr<kwplatform::Window> window = LookUpOwnWindow(handle);
  // A handle that LookUpOwnWindow does not return, or a window that is not Alive, fails with null
  // and changes nothing.
  if (!window || window->stage != kwplatform::WindowStage::Alive) return nullptr;
  HWND previous = kwplatform::FocusWindow();
  // Focusing a window activates its top-level window first.
  std::shared_ptr<kwplatform::Window> top = kwplatform::TopLevelOf(handle);
  if (top && top->handle != kwplatform::ActiveWindow() && !top->messageOnly) kwplatform::Activate(top->handle, true);
  // Activation sends messages whose handlers may destroy the window; in that case the focus is not
  // set.
  if (window->stage != kwplatform::WindowStage::Alive) return nullptr;
  kwplatform::ChangeFocus(handle);
  return previous;
}

HWND WINAPI SetActiveWindow(HWND handle) {
  std::shared_ptr<kwplatform::Window> window = LookUpOwnWindow(handle);
  if (!window || window->stage != kwplatform::WindowStage::Alive) return nullptr;
  std::shared_ptr<kwplatform::Window> top = kwplatform::TopLevelOf(handle);
  // A disabled or message-only top-level window cannot be activated, so the call fails with null.
  if (!top || top->messageOnly || !kwplatform::IsEnabled(*top)) return nullptr;
  HWND previous = kwplatform::ActiveWindow();
  kwplatform::Activate(top->handle, true);
  return previous;
}

BOOL WINAPI SetForegroundWindow(HWND handle) {
  std::shared_ptr<kwplatform::Window> window = LookUpOwnWindow(handle);
  // Succeeds even when the window is already active; Activate then only raises it.
  if (!window || window->stage != kwplatform::WindowStage::Alive || window->messageOnly) return FALSE;
  std::shared_ptr<kwplatform::Window> top = kwplatform::TopLevelOf(handle);
  if (!top) return FALSE;
  kwplatform::Activate(top->handle, true);
  return TRUE;
}

HWND WINAPI SetCapture(HWND handle) {
  std::shared_ptr<kwplatform::Window> window = LookUpOwnWindow(handle);
  if (!window || window->stage != kwplatform::WindowStage::Alive) return nullptr;
  HWND previous = kwplatform::CaptureWindow();
  if (previous == handle) return previous;
  // Only the old holder is notified, with the new holder in lParam; the new holder receives no
  // message.
  kwplatform::capture = handle;
  if (std::shared_ptr<kwplatform::Window> old = kwplatform::LiveWindow(previous))
    kwplatform::SendToWindow(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
  return previous;
}

BOOL WINAPI ReleaseCapture(void) {
  // Always reports success, even when nothing held the capture.
  if (HWND held = kwplatform::CaptureWindow()) kwplatform::ReleaseCaptureOf(held);
  return TRUE;
}

BOOL WINAPI EnableWindow(HWND handle, BOOL enable) {
  std::shared_ptr<kwplatform::Window> window = LookUpOwnWindow(handle);
  if (!window || window->stage != kwplatform::WindowStage::Alive) return FALSE;
  bool wasDisabled = !kwplatform::IsEnabled(*window);
  // Returns the previous disabled state. Example: enabling an enabled window gives wasDisabled
  // false and !enable false, so it returns FALSE at once and sends no WM_ENABLE.
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  if (!enable) {
    // Modes end first (the default handling of WM_CANCELMODE releases this window's capture);
    // a disabled window keeps neither the focus nor a focused child.
    kwplatform::SendToWindow(window, WM_CANCELMODE, 0, 0);
    window->style |= WS_DISABLED;
    // The focus is cleared, not handed to the parent as WithdrawInput does.
    if (kwplatform::WithinTree(handle, kwplatform::FocusWindow())) kwplatform::ChangeFocus(nullptr);
  } else {
    window->style &= ~WS_DISABLED;
  }
  kwplatform::SendToWindow(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND handle) {
  std::shared_ptr<kwplatform::Window> window = kwplatform::LookUpWindow(handle);
  // Looks up any window, not just those LookUpOwnWindow returns; an unknown handle reads as
  // disabled.
  return window && kwplatform::IsEnabled(*window) ? TRUE : FALSE;
}

}  // extern "C"
