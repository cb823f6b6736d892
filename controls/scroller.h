// ScrollBar and Slider: one class each over the same Win32 scroll bar, which raise ValueChanged
// when their position changes, whether the user or the application moved it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/control_object.h"

class ScrollerListener;

// Fields after the common control fields; compiled code reads them at fixed offsets.
struct ScrollerObject {
  ControlObject control;
  ScrollerListener* listener;  // made with the pane; raises ValueChanged
  int32_t minimum;
  int32_t value;
  int32_t maximum;
  int32_t lineStep;
  int32_t pageStep;
  uint8_t liveScroll;
};

#if defined(__i386__)
static_assert(sizeof(ScrollerObject) == 116);
static_assert(offsetof(ScrollerObject, minimum) == 92);
#endif

// Selectors of scrollerPropGetter and scrollerPropSetter.
enum ScrollerSelector : int32_t { MinimumSelector = 0, ValueSelector = 1, MaximumSelector = 2 };

void RegisterScrollerClasses();

extern "C" {
int32_t scrollerPropGetter(RuntimeObject* scroller, int32_t selector);
void scrollerPropSetter(RuntimeObject* scroller, int32_t selector, int32_t value);
}
