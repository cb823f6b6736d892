/*
 * Reads and writes the fields of a Window object and, when the object already has a view, passes
 * the change on to it: the title to the view's copy and the native caption, visibility, bounds,
 * back colour and backdrop. Position and size setters rewrite only the stored bounds and leave the
 * native window to follow at the next synchronisation. Moved is raised at once; Resized waits for
 * the view's sizeSetByCode flag. The control count and the indexed lookup walk the control table
 * the same way, skipping entries that are not control objects, so the two always agree.
 */
#include "ui/window_properties.h"

#include "core/field_accessors.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/startup.h"
#include "ui/control_table.h"
#include "ui/runtime_view_window.h"
#include "ui/window_classes.h"
#include "ui/window_object.h"

namespace {

// Narrows to the int16_t of PortRect fields, so values outside that range do not survive a round
// trip.
int16_t Coordinate(int32_t value) { return static_cast<int16_t>(value); }

// Gives client coordinates only when a view with a native handle exists; otherwise the point stays
// in screen coordinates.
POINT CursorInClient(RuntimeObject* window) {
  POINT point = {0, 0};
  GetCursorPos(&point);
  WindowView* view = window ? AsWindow(window)->view : nullptr;
  if (view && view->handle) ScreenToClient(view->handle, &point);
  return point;
}

// The view's share of the back colour: the colour when HasBackColor is set, else none.
void GiveBackColorToView(RuntimeObject* window) {
  // With HasBackColor off, the view gets 0xFFFFFF marked as unset, and SetBackColor only
  // invalidates when the colour or the flag actually changes.
  WindowObject* fields = AsWindow(window);
  if (fields->view)
    fields->view->SetBackColor(fields->hasBackColor ? fields->backColor : 0xFFFFFF, fields->hasBackColor);
}

}  // namespace

extern "C" {

RuntimeString* windowTitleGetter(RuntimeObject* window, int32_t) {
  // The caller receives its own reference through StringRetain; a null window yields null, not an
  // empty string.
  return window ? StringRetain(AsWindow(window)->title) : nullptr;
}

void windowTitleSetter(RuntimeObject* window, int32_t, RuntimeString* title) {
  if (window == nullptr) return;
  // The object's field is always updated; the view's copy only when a view exists, and the native
  // caption only when that view also has a handle.
  StringAssign(&AsWindow(window)->title, &title);
  WindowView* view = AsWindow(window)->view;
  if (view == nullptr) return;
  StringAssign(&view->title, &title);
  if (view->handle) SetWindowTextA(view->handle, StringCText(title));
}

bool WindowVisibleGetter(RuntimeObject* window, int32_t) {
  if (window == nullptr) return false;
  WindowView* view = AsWindow(window)->view;
  // With a view, the view's flag answers; both setters here write the two together, so they differ
  // only if something else changes one of them.
  return view ? view->windowVisible : AsWindow(window)->visible != 0;
}

void WindowVisibleSetter(RuntimeObject* window, int32_t, bool visible) {
  if (window == nullptr) return;
  // Stored even without a view, so a window created later can start from it.
  AsWindow(window)->visible = visible;
  WindowView* view = AsWindow(window)->view;
  if (view == nullptr) return;
  view->windowVisible = visible;
  // Showing waits for the next synchronisation; hiding happens now.
  if (!visible && view->handle) ShowWindow(view->handle, SW_HIDE);
}

int32_t windowPosGetter(RuntimeObject* window, int32_t selector) {
  if (window == nullptr) return 0;
  const PortRect& bounds = AsWindow(window)->bounds;
  // Width and height are derived from the bounds: left 10 and right 310 give 300. Unknown
  // selectors answer 0.
  switch (selector) {
    case WindowLeftSelector:
      return bounds.left;
    case WindowTopSelector:
      return bounds.top;
    case WindowWidthSelector:
      return bounds.right - bounds.left;
    case WindowHeightSelector:
      return bounds.bottom - bounds.top;
    default:
      return 0;
  }
}

void windowPosSetter(RuntimeObject* window, int32_t selector, int32_t value) {
  if (window == nullptr) return;
  WindowObject* fields = AsWindow(window);
  PortRect& bounds = fields->bounds;
  switch (selector) {
    case WindowLeftSelector:
    case WindowTopSelector: {
      if (selector == WindowLeftSelector) {
        // Moving keeps the width: with left 10 and right 310, setting Left to 50 makes right 310 +
        // 50 - 10 = 350, then left 50.
        bounds.right = Coordinate(bounds.right + value - bounds.left);
        bounds.left = Coordinate(value);
      } else {
        bounds.bottom = Coordinate(bounds.bottom + value - bounds.top);
        bounds.top = Coordinate(value);
      }
      // The native window follows at the next synchronisation; Moved runs now.
      if (fields->view) RaiseObjectEvent(window, "Moved");
      break;
    }
    case WindowWidthSelector:
    case WindowHeightSelector:
      // Resizing keeps left and top fixed: left 50 with width 200 makes right 250.
      if (selector == WindowWidthSelector)
        bounds.right = Coordinate(bounds.left + value);
      else
        bounds.bottom = Coordinate(bounds.top + value);
      // Resized runs after the synchronisation that gives the window its new size.
      if (fields->view) fields->view->sizeSetByCode = true;
      break;
    default:
      break;
  }
}

// Placement, Frame and the three design flags are only stored here; nothing is sent to an existing
// view.
int32_t windowPlacementGetter(RuntimeObject* window, int32_t) { return window ? AsWindow(window)->placement : 0; }
void windowPlacementSetter(RuntimeObject* window, int32_t, int32_t placement) {
  if (window) AsWindow(window)->placement = placement;
}
int32_t windowFrameGetter(RuntimeObject* window, int32_t) { return window ? AsWindow(window)->frame : 0; }
void windowFrameSetter(RuntimeObject* window, int32_t, int32_t frame) {
  if (window) AsWindow(window)->frame = frame;
}
bool windowCloseBoxGetter(RuntimeObject* window, int32_t) { return window && AsWindow(window)->closeBox; }
void windowCloseBoxSetter(RuntimeObject* window, int32_t, bool on) {
  if (window) AsWindow(window)->closeBox = on;
}
bool windowGrowIconGetter(RuntimeObject* window, int32_t) { return window && AsWindow(window)->growIcon; }
void windowGrowIconSetter(RuntimeObject* window, int32_t, bool on) {
  if (window) AsWindow(window)->growIcon = on;
}
bool windowZoomIconGetter(RuntimeObject* window, int32_t) { return window && AsWindow(window)->zoomIcon; }
void windowZoomIconSetter(RuntimeObject* window, int32_t, bool on) {
  if (window) AsWindow(window)->zoomIcon = on;
}

bool windowHasBackColorGetter(RuntimeObject* window, int32_t) { return window && AsWindow(window)->hasBackColor; }

// Both back-colour setters pass the pair to the view together, so setting BackColor while
// HasBackColor is off still leaves the view with no colour.
void windowHasBackColorSetter(RuntimeObject* window, int32_t, bool on) {
  if (window == nullptr) return;
  AsWindow(window)->hasBackColor = on;
  GiveBackColorToView(window);
}

int32_t windowBackColorGetter(RuntimeObject* window, int32_t) { return window ? AsWindow(window)->backColor : 0; }

void windowBackColorSetter(RuntimeObject* window, int32_t, int32_t colour) {
  if (window == nullptr) return;
  AsWindow(window)->backColor = colour;
  GiveBackColorToView(window);
}

RuntimeObject* windowBackdropGetter(RuntimeObject* window, int32_t) {
  // The backdrop lives in a generic object field addressed by its offset; the setter then
  // invalidates so that the next Paint draws the new picture.
  return objGetter(window, static_cast<int32_t>(offsetof(WindowObject, backdrop)));
}

void windowBackdropSetter(RuntimeObject* window, int32_t, RuntimeObject* picture) {
  if (window == nullptr) return;
  objSetter(window, static_cast<int32_t>(offsetof(WindowObject, backdrop)), picture);
  if (WindowView* view = AsWindow(window)->view) view->Invalidate();
}

void windowBalloonHelpSetter(RuntimeObject* window, int32_t, RuntimeString* text) {
  // Stored, never shown: the engine has no tooltips.
  if (window) StringAssign(&AsWindow(window)->balloonHelp, &text);
}

int32_t windowControlCountGetter(RuntimeObject* window, int32_t) {
  if (window == nullptr) return 0;
  int32_t count = 0;
  // The walk ends at the first null entry from ControlTableAt; entries that are not control
  // objects are not counted.
  for (int32_t index = 0; RuntimeObject* control = ControlTableAt(AsWindow(window)->controlTable, index); index++)
    if (IsControlObject(control)) count++;
  return count;
}

RuntimeObject* windowControl(RuntimeObject* window, int32_t wanted) {
  if (window == nullptr || wanted < 0) return nullptr;
  for (int32_t index = 0; RuntimeObject* control = ControlTableAt(AsWindow(window)->controlTable, index); index++) {
    if (!IsControlObject(control)) continue;
    // Only control objects consume the index: 1 means the second control, whatever other entries
    // lie between. A found control comes back locked for the caller to unlock.
    if (wanted-- == 0) {
      RuntimeLockObject(control);
      return control;
    }
  }
  return nullptr;
}

// Each getter reads the cursor on its own, so X and Y taken one after the other may come from
// different moments.
int32_t windowMouseXGetter(RuntimeObject* window, int32_t) { return CursorInClient(window).x; }
int32_t windowMouseYGetter(RuntimeObject* window, int32_t) { return CursorInClient(window).y; }

}  // extern "C"
