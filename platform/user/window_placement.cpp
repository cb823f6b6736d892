#include "platform/user/window_placement.h"

#include <algorithm>

#include "platform/display/display_driver.h"
#include "platform/user/focus.h"
#include "platform/user/painting.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_surfaces.h"

namespace kwplatform {

namespace {

// Commands that show a window without activating it.
bool Activates(int command) {
  return command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE &&
         command != SW_MINIMIZE && command != SW_FORCEMINIMIZE;
}

// Commands that minimise a top-level window, and those that bring it back from being minimised.
bool Minimises(int command) {
  return command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE ||
         command == SW_FORCEMINIMIZE;
}
bool Restores(int command) {
  return command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWMAXIMIZED ||
         command == SW_SHOWDEFAULT;
}

}  // namespace

void SendSizeMessage(const std::shared_ptr<Window>& window) {
  RECT client = ClientRectangle(*window);
  SendToWindow(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void SendMoveMessage(const std::shared_ptr<Window>& window) {
  RECT client = ClientRectangleInParent(*window);
  SendToWindow(window, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
}

bool ShowWindowAs(const std::shared_ptr<Window>& window, int command) {
  bool wasShown = (window->style & WS_VISIBLE) != 0;
  bool show = command != SW_HIDE;
  bool topLevel = window->parent == nullptr;
  DWORD wasMinimised = window->style & WS_MINIMIZE;
  if (topLevel && Minimises(command)) window->style |= WS_MINIMIZE;
  if (topLevel && Restores(command)) window->style &= ~WS_MINIMIZE;
  // A minimised window keeps its rectangle here; the display shows it as an icon.
  if ((window->style & WS_MINIMIZE) != wasMinimised && window->stage == WindowStage::Alive) {
    RECT client = ClientRectangle(*window);
    SendToWindow(window, WM_SIZE, (window->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED,
                 MAKELPARAM(client.right, client.bottom));
    if (window->stage != WindowStage::Alive) return wasShown;
  }
  if (wasShown != show) {
    // WM_SHOWWINDOW comes before the change takes effect.
    SendToWindow(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (window->stage != WindowStage::Alive) return wasShown;
    bool wasVisible = IsVisible(*window);
    if (show) {
      window->style |= WS_VISIBLE;
    } else {
      window->style &= ~WS_VISIBLE;
      if (wasVisible) InvalidateUnder(*window);
      WithdrawInput(window, false);
    }
  }
  if (topLevel && !window->messageOnly && window->stage == WindowStage::Alive &&
      (wasShown != show || (window->style & WS_MINIMIZE) != wasMinimised))
    Display().showWindow(window->handle);
  // A window that appears needs its frame and its whole client area painted and erased. The
  // frame is drawn once: by the activation's WM_NCACTIVATE when there is one, else here.
  if (show && !wasShown && IsVisible(*window)) {
    window->frameDirty = true;
    InvalidateClient(window, nullptr, true);
  }
  if (show && window->parent == nullptr && Activates(command) && IsEnabled(*window)) Activate(window->handle, true);
  // A document window of an MDI client that appears becomes the client's active child.
  if (show && !wasShown && window->parent != nullptr && (window->exStyle & WS_EX_MDICHILD) && Activates(command) &&
      window->stage == WindowStage::Alive)
    SendToWindow(window, WM_CHILDACTIVATE, 0, 0);
  if (window->frameDirty && window->stage == WindowStage::Alive) {
    RedrawFrame(window);
    // A child's parent may still paint over the place it appeared (its pending update covers
    // it): the frame is drawn again with the child's own painting, which comes after.
    if (window->parent != nullptr && show && !wasShown) window->frameDirty = true;
  }
  return wasShown;
}

void ChangeFrame(const std::shared_ptr<Window>& window) {
  FitSurfaceAndUpdateRegion(*window);
  if (IsVisible(*window)) {
    RedrawFrame(window);
    InvalidateClient(window, nullptr, true);
  }
  if (window->stage == WindowStage::Alive) SendSizeMessage(window);
}

void HideWithoutNotice(const std::shared_ptr<Window>& window) {
  bool wasVisible = IsVisible(*window);
  bool wasShown = (window->style & WS_VISIBLE) != 0;
  window->style &= ~WS_VISIBLE;
  if (wasVisible) InvalidateUnder(*window);
  if (wasShown && window->parent == nullptr && !window->messageOnly) Display().showWindow(window->handle);
}

}  // namespace kwplatform

using kwplatform::LookUpOwnWindow;
using kwplatform::LookUpWindow;

extern "C" {

BOOL WINAPI ShowWindow(HWND handle, int command) {
  std::shared_ptr<kwplatform::Window> window = LookUpOwnWindow(handle);
  if (!window || window->messageOnly || window->stage != kwplatform::WindowStage::Alive) return FALSE;
  return kwplatform::ShowWindowAs(window, command) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND handle) {
  std::shared_ptr<kwplatform::Window> window = LookUpWindow(handle);
  return window && kwplatform::IsVisible(*window) ? TRUE : FALSE;
}

BOOL WINAPI MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  std::shared_ptr<kwplatform::Window> window = LookUpOwnWindow(handle);
  if (!window || window->stage != kwplatform::WindowStage::Alive) return FALSE;
  RECT previous = window->rectangle;
  RECT next = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  bool moved = next.left != previous.left || next.top != previous.top;
  bool sized = next.right - next.left != previous.right - previous.left ||
               next.bottom - next.top != previous.bottom - previous.top;
  if (!moved && !sized) return TRUE;
  bool visible = kwplatform::IsVisible(*window);
  // The parent repaints where the window was.
  if (visible && repaint) kwplatform::InvalidateUnder(*window);
  window->rectangle = next;
  if (sized) kwplatform::FitSurfaceAndUpdateRegion(*window);
  if (visible) {
    // The frame is redrawn whenever the size changes, so that it stays whole; the client area
    // only on request.
    if (repaint || sized) kwplatform::RedrawFrame(window);
    if (repaint) kwplatform::InvalidateClient(window, nullptr, true);
  }
  if (window->parent == nullptr && !window->messageOnly) kwplatform::Display().placeWindow(handle);
  if (moved) kwplatform::SendMoveMessage(window);
  if (sized && window->stage == kwplatform::WindowStage::Alive) kwplatform::SendSizeMessage(window);
  return TRUE;
}

}  // extern "C"
