// The panes of push buttons, check boxes and radio buttons: an outer "KW_Pane" pane (with the
// transparent extended style) holding the native "BUTTON" pane. The outer pane is the control's
// pane, placed and shown like any other; the inner one takes the focus and hears the clicks.
#pragma once

#include "controls/captioned_control.h"
#include "controls/control_listener.h"
#include "ui/control_object.h"
#include "ui/native_control_pane.h"
#include "ui/window_view.h"

class ButtonPane;

class ButtonHostPane : public ContainerPane {
 public:
  ButtonHostPane(Pane* parent, PortRect bounds);
  // The button inside moves and sizes with it.
  void SetBounds(PortRect rect, bool redraw) override;

  ButtonPane* button = nullptr;
};

class ButtonPane : public NativeControlPane {
 public:
  ButtonPane(ButtonHostPane* host, RuntimeObject* control, DWORD style, bool replaceProcedure);

  // Focusable while enabled and shown; the focus given to the pane goes to its window.
  bool AcceptsFocus() override { return enabled && IsShown(); }
  void GainFocus() override;

  ControlListener listener;

 protected:
  // The window focus a click gave the button becomes the pane's, remembered by its window.
  void TakeFocusFromWindow();
};

// Makes the two panes of a button control at its bounds in its window view and makes the outer
// one the control's pane; the inner one shows the caption in the font of the record.
template <typename Button>
Button* MakeButtonPanes(RuntimeObject* control) {
  ControlObject* fields = AsControl(control);
  auto* host = new ButtonHostPane(fields->view, fields->bounds);
  auto* button = new Button(host, control);
  host->button = button;
  fields->pane = host;
  ShowCaptionAndFont(control);
  return button;
}

// The inner pane of a button control of that kind, or null (no pane, or another kind).
template <typename Button>
Button* ButtonPaneOf(RuntimeObject* control) {
  auto* host = control ? dynamic_cast<ButtonHostPane*>(AsControl(control)->pane) : nullptr;
  return host ? dynamic_cast<Button*>(host->button) : nullptr;
}
