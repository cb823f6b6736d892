/*
 * Keeps the pane framework's process-wide state in file-scope pointers: the focused pane, the
 * capture pane, the drawing target and a singly linked list of weak references. Focus and
 * drawing-target changes notify the old pane and then the new one. ForgetPane clears every one of
 * these that still points at a pane.
 */
#include "ui/pane_state.h"

#include "graphics/drawing_port.h"
#include "ui/window_view.h"

namespace {

Pane* focusedPane;
Pane* capturePane;
Pane* drawingTarget;
PaneWatch* watches;

}  // namespace

Pane* FocusedPane() { return focusedPane; }

void RequestFocus(Pane* pane) {
  if (pane == nullptr || !pane->AcceptsFocus()) return;
  WindowView* view = WindowViewOf(pane);
  if (view == nullptr) return;
  view->rememberedFocus = pane;
  if (view->active) ChangeFocus(pane);
}

void ChangeFocus(Pane* pane) {
  if (pane == focusedPane) return;
  if (Pane* old = focusedPane) {
    // Cleared before LoseFocus runs, so a ChangeFocus made from inside LoseFocus starts from no
    // focus and is not skipped.
    focusedPane = nullptr;
    old->LoseFocus();
  }
  // LoseFocus may have focused another pane; that one stays.
  if (focusedPane == nullptr && pane) {
    focusedPane = pane;
    pane->GainFocus();
  }
}

bool PaneHoldsFocus(const Pane* pane) {
  // Walks up from the focused pane through its parents; a null pane or no focus gives false.
  for (const Pane* focused = focusedPane; pane && focused; focused = focused->parent)
    if (focused == pane) return true;
  return false;
}

Pane* CapturePane() { return capturePane; }

void TakeCapture(Pane* pane) {
  // With no window, the native capture is released only if a pane held it; the pane is recorded
  // either way.
  HWND window = pane ? pane->TopLevelWindow() : nullptr;
  if (window)
    SetCapture(window);
  else if (capturePane)
    ReleaseCapture();
  capturePane = pane;
}

void ReleasePaneCapture() {
  if (capturePane == nullptr) return;
  capturePane = nullptr;
  ReleaseCapture();
}

Pane* DrawingTarget() { return drawingTarget; }

void MakeDrawingTarget(Pane* pane) {
  RetireCurrentPort();
  if (pane == drawingTarget) return;
  Pane* old = drawingTarget;
  // The global switches before EndDrawing runs, so the old pane's EndDrawing already sees the new
  // target.
  drawingTarget = pane;
  if (old) old->EndDrawing();
  if (pane) {
    pane->BeginDrawing();
    pane->PrepareDrawing();
  }
}

void EndDrawingTarget() {
  RetireCurrentPort();
  Pane* old = drawingTarget;
  drawingTarget = nullptr;
  if (old) old->EndDrawing();
}

void WatchPane(PaneWatch* watch, Pane* pane) {
  watch->pane = pane;
  watch->next = watches;
  watches = watch;
}

void UnwatchPane(PaneWatch* watch) {
  // Walking the links lets the head be unlinked like any other entry; a watch not in the list is
  // left alone.
  for (PaneWatch** link = &watches; *link; link = &(*link)->next) {
    if (*link == watch) {
      *link = watch->next;
      return;
    }
  }
}

void ForgetPane(Pane* pane) {
  // Close clears these first; a pane deleted directly must not leave them dangling either.
  if (focusedPane == pane) focusedPane = nullptr;
  if (drawingTarget == pane) {
    RetireCurrentPort();
    drawingTarget = nullptr;
  }
  // A port drawing on this pane is retired even when the pane is not the drawing target.
  if (CurrentPort() && CurrentPort()->device == pane) RetireCurrentPort();
  if (capturePane == pane) ReleasePaneCapture();
  for (PaneWatch* watch = watches; watch; watch = watch->next)
    if (watch->pane == pane) watch->pane = nullptr;
}
