// A language window's keys and mouse as events: KeyDown; MouseDown with tracking through
// MouseDrag and MouseUp; MouseEnter, MouseMove and MouseExit of the window and of its controls.
#include <vector>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/startup.h"
#include "ui/control_object.h"
#include "ui/control_table.h"
#include "ui/pane_state.h"
#include "ui/runtime_view_window.h"
#include "ui/window_classes.h"
#include "ui/window_object.h"

namespace {

// The window object and its controls, each held with a reference while events run: handlers may
// close the window, clone controls or let them go.
class HeldControls {
 public:
  explicit HeldControls(RuntimeObject* window) : window_(window) {
    RuntimeLockObject(window_);
    const ControlTable* table = AsWindow(window_)->controlTable;
    for (int32_t index = 0; RuntimeObject* control = ControlTableAt(table, index); index++) {
      if (!IsControlObject(control)) continue;
      RuntimeLockObject(control);
      controls_.push_back(control);
    }
  }
  ~HeldControls() {
    for (RuntimeObject* control : controls_) RuntimeUnlockObject(control);
    RuntimeUnlockObject(window_);
  }
  HeldControls(const HeldControls&) = delete;
  HeldControls& operator=(const HeldControls&) = delete;

  const std::vector<RuntimeObject*>& controls() const { return controls_; }

 private:
  RuntimeObject* window_;
  std::vector<RuntimeObject*> controls_;
};

bool Contains(const PortRect& bounds, int32_t x, int32_t y) {
  return x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
}

bool AnswersTrue(int32_t result) { return (result & 0xFF) != 0; }

}  // namespace

bool RuntimeViewWindow::KeyDown(int32_t key, int32_t, int32_t) { return WindowKeyDown(key); }

bool RuntimeViewWindow::WindowKeyDown(int32_t key) {
  if (!created) return false;
  char character = static_cast<char>(key & 0xFF);
  RuntimeString* text = StringFromBytes(&character, 1);
  RuntimeObject* object = window;
  RuntimeLockObject(object);
  bool handled = AnswersTrue(RaiseObjectEvent(object, "KeyDown", text));
  RuntimeUnlockObject(object);
  StringRelease(text);
  return handled;
}

bool RuntimeViewWindow::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  if (WindowView::MouseDown(x, y, modifiers)) return true;
  if (!created) return false;
  RuntimeObject* object = window;
  RuntimeLockObject(object);
  WatchedPane self(this);
  // True from the handler starts tracking: the window takes the capture and hears MouseDrag
  // for every move and MouseUp at the release.
  bool track = AnswersTrue(RaiseObjectEvent(object, "MouseDown", x, y));
  if (track && self.Alive()) TakeCapture(this);
  RuntimeUnlockObject(object);
  return track;
}

void RuntimeViewWindow::MouseDrag(int32_t x, int32_t y) {
  RuntimeObject* object = window;
  RuntimeLockObject(object);
  RaiseObjectEvent(object, "MouseDrag", x, y);
  RuntimeUnlockObject(object);
}

void RuntimeViewWindow::MouseUp(int32_t x, int32_t y) {
  RuntimeObject* object = window;
  RuntimeLockObject(object);
  RaiseObjectEvent(object, "MouseUp", x, y);
  RuntimeUnlockObject(object);
}

void RuntimeViewWindow::MouseEnter() {
  if (!created) return;
  RuntimeObject* object = window;
  RuntimeLockObject(object);
  RaiseObjectEvent(object, "MouseEnter");
  RuntimeUnlockObject(object);
}

void RuntimeViewWindow::MouseExit() {
  if (!created) return;
  HeldControls held(window);
  WatchedPane self(this);
  // The controls the cursor was over leave first.
  for (RuntimeObject* control : held.controls()) {
    if (!AsControl(control)->underMouse) continue;
    AsControl(control)->underMouse = 0;
    RaiseObjectEvent(control, "MouseExit");
    if (!self.Alive()) return;
  }
  RaiseObjectEvent(window, "MouseExit");
}

void RuntimeViewWindow::MouseMove(int32_t x, int32_t y) {
  if (!created) return;
  HeldControls held(window);
  WatchedPane self(this);
  // Controls the cursor has left (it moved off them, or they lost their pane or were hidden)
  // hear MouseExit before any control hears MouseEnter.
  for (RuntimeObject* control : held.controls()) {
    ControlObject* fields = AsControl(control);
    if (!fields->underMouse) continue;
    if (fields->pane && fields->pane->IsShown() && Contains(fields->bounds, x, y)) continue;
    fields->underMouse = 0;
    RaiseObjectEvent(control, "MouseExit");
    if (!self.Alive()) return;
  }
  for (RuntimeObject* control : held.controls()) {
    ControlObject* fields = AsControl(control);
    if (!fields->pane || !fields->pane->IsShown() || !Contains(fields->bounds, x, y)) continue;
    if (!fields->underMouse) {
      fields->underMouse = 1;
      RaiseObjectEvent(control, "MouseEnter");
      if (!self.Alive()) return;
    }
    // A canvas hears the point relative to its top left; other controls in window coordinates.
    bool canvas = IsCanvasObject(control);
    RaiseObjectEvent(control, "MouseMove", canvas ? x - fields->bounds.left : x, canvas ? y - fields->bounds.top : y);
    if (!self.Alive()) return;
  }
  RaiseObjectEvent(window, "MouseMove", x, y);
}
