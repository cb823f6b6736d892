#include "controls/scroller.h"

#include "controls/scroll_bar_pane.h"
#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "loader/startup.h"
#include "ui/mirrored_properties.h"
#include "ui/window_classes.h"
#include "ui/window_view.h"

// Raises ValueChanged when the pane reports a new position, unless its guard is raised: during
// the pane's creation, and while a ValueChanged handler runs (so that what the handler does to
// the value raises nothing more). The control owns it; the pane and the control forget each
// other when either goes first.
class ScrollerListener : public ScrollBarOwner {
 public:
  explicit ScrollerListener(RuntimeObject* control) : control(control) {}

  void ScrollPositionChanged(ScrollBarPane*, int32_t, int32_t) override {
    if (guard > 0) return;
    guard++;
    RuntimeObject* held = control;
    RuntimeLockObject(held);
    RaiseObjectEvent(held, "ValueChanged");
    guard--;
    // The last reference may go here, and the listener with the control.
    RuntimeUnlockObject(held);
  }

  void ScrollBarPaneGone(ScrollBarPane*) override { pane = nullptr; }

  RuntimeObject* control;
  ScrollBarPane* pane = nullptr;
  int32_t guard = 0;
};

namespace {

ScrollerObject* AsScroller(RuntimeObject* object) { return reinterpret_cast<ScrollerObject*>(object); }

ScrollBarPane* PaneOf(RuntimeObject* scroller) {
  return dynamic_cast<ScrollBarPane*>(AsScroller(scroller)->control.pane);
}

// A scroll bar stands upright when its bounds are at least as high as wide.
bool IsVertical(const PortRect& bounds) { return bounds.bottom - bounds.top >= bounds.right - bounds.left; }

int32_t CreateScrollerPane(RuntimeObject* object) {
  ScrollerObject* scroller = AsScroller(object);
  ControlObject& control = scroller->control;
  if (scroller->listener == nullptr) scroller->listener = new ScrollerListener(object);
  ScrollerListener* listener = scroller->listener;
  auto* pane = new ScrollBarPane(control.view, control.bounds, IsVertical(control.bounds), listener);
  listener->pane = pane;
  control.pane = pane;
  listener->guard++;
  pane->SetMinimum(scroller->minimum);
  pane->SetMaximum(scroller->maximum);
  pane->SetPosition(scroller->value);
  pane->lineStep = scroller->lineStep;
  pane->pageStep = scroller->pageStep;
  pane->liveScroll = scroller->liveScroll;
  listener->guard--;
  return 0;
}

void FinaliseScroller(RuntimeObject* object, ClassRecord*) {
  ScrollerListener* listener = AsScroller(object)->listener;
  AsScroller(object)->listener = nullptr;
  if (listener == nullptr) return;
  if (listener->pane) listener->pane->owner = nullptr;
  delete listener;
}

// The pane's field offsets, from the pane's start (which is where a Pane pointer points: the
// pane classes derive from Pane alone).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr uint32_t PaneLineStep = offsetof(ScrollBarPane, lineStep);
constexpr uint32_t PanePageStep = offsetof(ScrollBarPane, pageStep);
constexpr uint32_t PaneLiveScroll = offsetof(ScrollBarPane, liveScroll);
#pragma GCC diagnostic pop
static_assert(PaneLineStep < 1024 && PanePageStep < 1024 && PaneLiveScroll < 1024, "a parameter word holds 10 bits");

void RegisterScroller(const char* name) {
  if (FindClassByName(name)) return;
  ClassRecord* scroller =
      DefineBuiltInClass(name, FindClassByName("RectControl"), sizeof(ScrollerObject), nullptr, FinaliseScroller);
  const TypeDescriptor* integer = IntegerType();
  const PropertyRow properties[] = {
      {"Minimum", integer, CodeAddress(scrollerPropGetter), CodeAddress(scrollerPropSetter), MinimumSelector},
      {"Value", integer, CodeAddress(scrollerPropGetter), CodeAddress(scrollerPropSetter), ValueSelector},
      {"Maximum", integer, CodeAddress(scrollerPropGetter), CodeAddress(scrollerPropSetter), MaximumSelector},
      {"LineStep", integer, CodeAddress(paneIntGetter), CodeAddress(paneIntSetter),
       MirroredParameter(offsetof(ScrollerObject, lineStep), PaneLineStep)},
      {"PageStep", integer, CodeAddress(paneIntGetter), CodeAddress(paneIntSetter),
       MirroredParameter(offsetof(ScrollerObject, pageStep), PanePageStep)},
      {"LiveScroll", BooleanType(), CodeAddress(paneBoolGetter), CodeAddress(paneBoolSetter),
       MirroredParameter(offsetof(ScrollerObject, liveScroll), PaneLiveScroll)},
  };
  AddProperties(scroller, properties);
  const char* const events[][3] = {{"ValueChanged", "", ""}};
  AddEventDeclarations(scroller, events);
  AddCreatePaneHook(scroller, CreateScrollerPane);
}

}  // namespace

// A slider has no look of its own: it is the same scroll bar.
void RegisterScrollerClasses() {
  RegisterWindowClasses();
  RegisterScroller("ScrollBar");
  RegisterScroller("Slider");
}

extern "C" {

int32_t scrollerPropGetter(RuntimeObject* object, int32_t selector) {
  if (object == nullptr) return 0;
  ScrollerObject* scroller = AsScroller(object);
  ScrollBarPane* pane = PaneOf(object);
  switch (selector) {
    case MinimumSelector:
      return pane ? pane->Minimum() : scroller->minimum;
    case ValueSelector:
      return pane ? pane->Position() : scroller->value;
    case MaximumSelector:
      return pane ? pane->Maximum() : scroller->maximum;
    default:
      return 0;
  }
}

void scrollerPropSetter(RuntimeObject* object, int32_t selector, int32_t value) {
  if (object == nullptr) return;
  ScrollerObject* scroller = AsScroller(object);
  // The pane's report may run a ValueChanged handler that releases the control: it is held.
  RuntimeLockObject(object);
  ScrollBarPane* pane = PaneOf(object);
  switch (selector) {
    case MinimumSelector:
      if (pane) pane->SetMinimum(value);
      scroller->minimum = value;
      break;
    case ValueSelector:
      if (pane) pane->SetPosition(value);
      scroller->value = value;
      break;
    case MaximumSelector:
      if (pane) pane->SetMaximum(value);
      scroller->maximum = value;
      break;
    default:
      break;
  }
  RuntimeUnlockObject(object);
}

}  // extern "C"
