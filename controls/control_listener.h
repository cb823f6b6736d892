// The listener of a control's pane: it knows the control object and raises the control's events,
// and notifies its binding receivers, when the user acts. An event raised while the listener is already running for its
// control (a handler changing the same control's value) is not raised again.
#pragma once

#include <functional>

#include "core/runtime_layout.h"

class Pane;

class ControlListener {
 public:
  explicit ControlListener(RuntimeObject* control) : control_(control) {}

  RuntimeObject* Control() const { return control_; }
  bool Running() const { return running_; }

  // Raises the event on the control unless the listener is running already. The handler may
  // close the window and with it the pane that owns this listener: false then, and neither may
  // be touched again.
  bool Raise(Pane* owner, const char* event);
  // The same for a reaction of several steps (binding receivers notified around the event):
  // it runs with the control held, and the steps after the event may still use the control,
  // though not the pane.
  bool Run(Pane* owner, const std::function<void(RuntimeObject* control)>& reaction);

 private:
  RuntimeObject* control_;  // not counted: the control outlives its pane
  bool running_ = false;
};
