// PushButton: a native push button whose click, and the Return or Escape key when it is the
// window's default or cancel button, raise Action. The window's default button shows the
// default look, unless the focused pane claims the Return key itself (a focused push button
// does, and shows the look instead). In data binding it is an action source: its receivers
// are told of a press before Action is raised.
#pragma once

#include <cstdint>

#include "binding/receiver_list.h"
#include "controls/captioned_control.h"
#include "core/runtime_layout.h"

struct PushButtonObject {
  CaptionedControl base;
  ReceiverList actionReceivers;  // the action notification receivers of data binding
  uint8_t isDefault;
  uint8_t isCancel;
  uint32_t reserved;
};

#if defined(__i386__)
static_assert(sizeof(PushButtonObject) == 116);
#endif

void RegisterPushButtonClass();

class WindowView;
// Gives every push button of the window the default look if it is the effective default (the
// focused pane when it claims Return, else the window's default button) and the normal look
// otherwise.
void UpdateDefaultLook(WindowView* view);

extern "C" {
RuntimeString* pushButtonTitleGetter(RuntimeObject* button, int32_t parameter);
void pushButtonTitleSetter(RuntimeObject* button, int32_t parameter, RuntimeString* caption);
bool pushButtonDefaultGetter(RuntimeObject* button, int32_t parameter);
void pushButtonDefaultSetter(RuntimeObject* button, int32_t parameter, bool isDefault);
bool pushButtonCancelGetter(RuntimeObject* button, int32_t parameter);
void pushButtonCancelSetter(RuntimeObject* button, int32_t parameter, bool isCancel);
KW_DECLARE_CONTROL_FONT_SERVICES(pushButton)
}
