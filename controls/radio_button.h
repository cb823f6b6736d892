// RadioButton: a native radio button that the engine checks itself. Checking one (a click, or
// Value set to true) unchecks the others of its group and raises Action; unchecking raises
// nothing. A group is the radio buttons inside the smallest pane that encloses the button among
// its siblings on the same tab (a group box, typically), or all its siblings on that tab when no
// pane encloses it. Tab stops only at the checked button of a group. In data binding its parts
// are action sources for becoming checked and unchecked.
#pragma once

#include <cstdint>

#include "binding/receiver_list.h"
#include "controls/captioned_control.h"
#include "core/runtime_layout.h"

struct RadioButtonObject {
  CaptionedControl base;
  uint8_t value;
  // The receivers of data binding for the checked and the unchecked state.
  ReceiverList checkedReceivers;
  ReceiverList uncheckedReceivers;
  uint32_t reserved;
};

#if defined(__i386__)
static_assert(sizeof(RadioButtonObject) == 120);
#endif

void RegisterRadioButtonClass();

extern "C" {
RuntimeString* radioTitleGetter(RuntimeObject* radio, int32_t parameter);
void radioTitleSetter(RuntimeObject* radio, int32_t parameter, RuntimeString* caption);
bool radioValueGetter(RuntimeObject* radio, int32_t parameter);
void radioValueSetter(RuntimeObject* radio, int32_t parameter, bool value);
KW_DECLARE_CONTROL_FONT_SERVICES(radio)
}
