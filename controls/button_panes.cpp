/*
 * Builds the outer and inner panes of a button control, and moves the window focus onto the inner
 * native button when the pane takes the focus.
 */
#include "controls/button_panes.h"

#include "ui/pane_state.h"
#include "ui/window_view.h"

namespace {

constexpr DWORD TransparentExtendedStyle = 0x20;  // WS_EX_TRANSPARENT

}  // namespace

ButtonHostPane::ButtonHostPane(Pane* parent, PortRect bounds)
    : ContainerPane({parent, bounds, "", "KW_Pane", 0, TransparentExtendedStyle}) {}

void ButtonHostPane::SetBounds(PortRect rect, bool redraw) {
  ContainerPane::SetBounds(rect, redraw);
  // The inner button gets the same rectangle as its host, so the two move and size together.
  if (button) button->SetBounds(rect, redraw);
}

ButtonPane::ButtonPane(ButtonHostPane* host, RuntimeObject* control, DWORD style, bool replaceProcedure)
    : NativeControlPane({host, host->bounds, "", "BUTTON", style, 0}, replaceProcedure), listener(control) {}

void ButtonPane::GainFocus() {
  if (handle && GetFocus() != handle) SetFocus(handle);
}

void ButtonPane::TakeFocusFromWindow() {
  if (WindowView* view = WindowViewOf(this)) view->rememberedFocus = this;
  ChangeFocus(this);
}
