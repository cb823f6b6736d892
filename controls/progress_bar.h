// ProgressBar: a common-controls progress bar that shows Value out of Maximum.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/control_object.h"

// Fields after the common control fields; compiled code reads them at fixed offsets.
struct ProgressBarObject {
  ControlObject control;
  int32_t value;
  int32_t maximum;
};

#if defined(__i386__)
static_assert(sizeof(ProgressBarObject) == 96);
#endif

void RegisterProgressBarClass();

extern "C" {
int32_t progressValueGetter(RuntimeObject* bar, int32_t parameter);
void progressValueSetter(RuntimeObject* bar, int32_t parameter, int32_t value);
int32_t progressMaximumGetter(RuntimeObject* bar, int32_t parameter);
void progressMaximumSetter(RuntimeObject* bar, int32_t parameter, int32_t maximum);
}
