// GroupBox: a native group box frame with a caption, directly under the window. It raises no
// events and takes no clicks; its bounds group the radio buttons that lie inside it.
#pragma once

#include <cstdint>

#include "controls/captioned_control.h"
#include "core/runtime_layout.h"

using GroupBoxObject = CaptionedControl;

void RegisterGroupBoxClass();

extern "C" {
RuntimeString* groupCaptionGetter(RuntimeObject* group, int32_t parameter);
void groupCaptionSetter(RuntimeObject* group, int32_t parameter, RuntimeString* caption);
KW_DECLARE_CONTROL_FONT_SERVICES(group)
}
