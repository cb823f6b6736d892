/*
 * Routes the notifications a parent window receives from child controls to the NativeControlPane
 * found for the sending child, and reports whether a pane answered.
 */
#include "ui/control_messages.h"

#include "ui/native_control_pane.h"

bool ForwardControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  NativeControlPane* pane = nullptr;
  switch (message) {
    case WM_DRAWITEM:
      // For WM_DRAWITEM and WM_NOTIFY, lParam points at a structure naming the sender; for the
      // other messages lParam is the sender's handle itself.
      pane = NativeControlPaneOf(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem);
      if (pane) *result = pane->ControlDrawItem(lParam);
      break;
    case WM_NOTIFY:
      pane = NativeControlPaneOf(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom);
      if (pane) *result = pane->ControlNotify(lParam);
      break;
    case WM_COMMAND:
      // A menu or an accelerator sends no control window.
      if (lParam == 0) return false;
      pane = NativeControlPaneOf(reinterpret_cast<HWND>(lParam));
      // Only the notification code in the high word reaches the pane.
      if (pane) *result = pane->ControlCommand(HIWORD(wParam));
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      // A field's pane may choose its background; without a choice the window procedure's
      // default handling gives the system's.
      pane = NativeControlPaneOf(reinterpret_cast<HWND>(lParam));
      HBRUSH brush = pane ? pane->ControlColor(reinterpret_cast<HDC>(wParam)) : nullptr;
      // A pane that offers no brush is treated like no pane, leaving the colour to default
      // handling.
      if (brush == nullptr) return false;
      *result = reinterpret_cast<LRESULT>(brush);
      break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      pane = NativeControlPaneOf(reinterpret_cast<HWND>(lParam));
      if (pane) *result = pane->ControlScroll(LOWORD(wParam));
      break;
    default:
      return false;
  }
  // A message from a child without a pane is reported unhandled, so the caller falls back to its
  // own processing.
  return pane != nullptr;
}
