/*
 * Runs a control's event reactions at most one level deep and reports whether the owning pane
 * survived them.
 */
#include "controls/control_listener.h"

#include "core/object_model.h"
#include "loader/startup.h"
#include "ui/pane_state.h"

bool ControlListener::Raise(Pane* owner, const char* event) {
  return Run(owner, [event](RuntimeObject* control) { RaiseObjectEvent(control, event); });
}

bool ControlListener::Run(Pane* owner, const std::function<void(RuntimeObject* control)>& reaction) {
  // A nested call runs no reaction and reports the pane alive.
  if (running_) return true;
  running_ = true;
  // The watch's pane becomes null if the owner is destroyed during the reaction; that is how alive
  // is judged below.
  PaneWatch watch;
  WatchPane(&watch, owner);
  RuntimeObject* control = control_;
  // The control is locked so that the reaction's later steps can still use it after the pane is
  // gone.
  RuntimeLockObject(control);
  reaction(control);
  RuntimeUnlockObject(control);
  bool alive = watch.pane != nullptr;
  UnwatchPane(&watch);
  // When the pane is gone, this listener may have gone with it, so running_ is not touched.
  if (alive) running_ = false;
  return alive;
}
