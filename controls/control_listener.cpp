#include "controls/control_listener.h"

#include "core/object_model.h"
#include "loader/startup.h"
#include "ui/pane_state.h"

bool ControlListener::Raise(Pane* owner, const char* event) {
  if (running_) return true;
  running_ = true;
  PaneWatch watch;
  WatchPane(&watch, owner);
  RuntimeObject* control = control_;
  RuntimeLockObject(control);
  RaiseObjectEvent(control, event);
  RuntimeUnlockObject(control);
  bool alive = watch.pane != nullptr;
  UnwatchPane(&watch);
  if (alive) running_ = false;
  return alive;
}
