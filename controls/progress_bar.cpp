#include "controls/progress_bar.h"

#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "ui/native_control_pane.h"
#include "ui/window_classes.h"
#include "ui/window_view.h"

namespace {

ProgressBarObject* AsProgressBar(RuntimeObject* object) { return reinterpret_cast<ProgressBarObject*>(object); }

HWND ControlWindow(RuntimeObject* bar) {
  Pane* pane = AsProgressBar(bar)->control.pane;
  return pane ? pane->handle : nullptr;
}

// The range goes from 0 to Maximum, of which the range message carries the low 16 bits.
void ShowRange(HWND window, int32_t maximum) {
  SendMessageA(window, PBM_SETRANGE, 0, MAKELPARAM(0, static_cast<uint16_t>(maximum)));
}

void ShowValue(HWND window, int32_t value) { SendMessageA(window, PBM_SETPOS, static_cast<WPARAM>(value), 0); }

// The range is set before the position, and the position again after a new range: the control
// keeps its position inside its range, so the other order would cut a value above the previous
// maximum (the first range is 0 to 100) and show less than the control's Value.
int32_t CreateProgressPane(RuntimeObject* object) {
  ProgressBarObject* bar = AsProgressBar(object);
  ControlObject& control = bar->control;
  auto* pane = new NativeControlPane({control.view, control.bounds, "", PROGRESS_CLASSA, 0, 0}, false);
  control.pane = pane;
  if (pane->handle) {
    ShowRange(pane->handle, bar->maximum);
    ShowValue(pane->handle, bar->value);
  }
  return 0;
}

}  // namespace

void RegisterProgressBarClass() {
  if (FindClassByName("ProgressBar")) return;
  RegisterWindowClasses();
  ClassRecord* bar = DefineBuiltInClass("ProgressBar", FindClassByName("RectControl"), sizeof(ProgressBarObject));
  const TypeDescriptor* integer = IntegerType();
  const PropertyRow properties[] = {
      {"Value", integer, CodeAddress(progressValueGetter), CodeAddress(progressValueSetter), 0},
      {"Maximum", integer, CodeAddress(progressMaximumGetter), CodeAddress(progressMaximumSetter), 0},
  };
  AddProperties(bar, properties);
  AddCreatePaneHook(bar, CreateProgressPane);
}

extern "C" {

int32_t progressValueGetter(RuntimeObject* bar, int32_t) { return bar ? AsProgressBar(bar)->value : 0; }

void progressValueSetter(RuntimeObject* bar, int32_t, int32_t value) {
  if (bar == nullptr) return;
  if (HWND window = ControlWindow(bar)) ShowValue(window, value);
  AsProgressBar(bar)->value = value;
}

int32_t progressMaximumGetter(RuntimeObject* bar, int32_t) { return bar ? AsProgressBar(bar)->maximum : 0; }

void progressMaximumSetter(RuntimeObject* bar, int32_t, int32_t maximum) {
  if (bar == nullptr) return;
  if (HWND window = ControlWindow(bar)) {
    ShowRange(window, maximum);
    ShowValue(window, AsProgressBar(bar)->value);
  }
  AsProgressBar(bar)->maximum = maximum;
}

}  // extern "C"
