// CheckBox: a native check box that the engine checks and unchecks itself. Every change of the
// check, by a click or by setting Value, raises Action (setting Value to the value it has
// included); a change made by an Action handler to the same check box raises no second Action.
// In data binding it is a Boolean provider and a data notifier, with parts that are action
// sources for becoming checked and unchecked.
#pragma once

#include <cstdint>

#include "binding/receiver_list.h"
#include "controls/captioned_control.h"
#include "core/runtime_layout.h"

struct CheckBoxObject {
  CaptionedControl base;
  uint8_t value;
  // The receivers of data binding: of every change, of the checked and of the unchecked state.
  ReceiverList dataReceivers;
  ReceiverList checkedReceivers;
  ReceiverList uncheckedReceivers;
  uint32_t reserved[2];
};

#if defined(__i386__)
static_assert(sizeof(CheckBoxObject) == 128);
#endif

void RegisterCheckBoxClass();

extern "C" {
RuntimeString* checkBoxTitleGetter(RuntimeObject* box, int32_t parameter);
void checkBoxTitleSetter(RuntimeObject* box, int32_t parameter, RuntimeString* caption);
bool checkBoxValueGetter(RuntimeObject* box, int32_t parameter);
void checkBoxValueSetter(RuntimeObject* box, int32_t parameter, bool value);
// The Boolean provider's methods: Value read and set through its getter and setter.
bool checkBoxGetBoolean(RuntimeObject* box);
void checkBoxSetBoolean(RuntimeObject* box, bool value);
KW_DECLARE_CONTROL_FONT_SERVICES(checkBox)
}
