/*
 * Registers the GroupBox class once, under RectControl, with a Caption property and the shared
 * control font properties, and adds a pane hook that creates a native group-box BUTTON window.
 * Caption reads and writes go to the shared captioned-control helpers, and objects are finalised
 * as captioned controls.
 */
#include "controls/group_box.h"

#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "graphics/font_cache.h"
#include "ui/native_control_pane.h"
#include "ui/window_classes.h"
#include "ui/window_view.h"

namespace {

int32_t CreateGroupBoxPane(RuntimeObject* control) {
  ControlObject* fields = AsControl(control);
  // The native window starts with an empty title; ShowCaptionAndFont applies the object's caption
  // and font after the pane is stored.
  fields->pane = new NativeControlPane({fields->view, fields->bounds, "", "BUTTON", BS_GROUPBOX, 0}, false);
  ShowCaptionAndFont(control);
  return 0;
}

}  // namespace

void RegisterGroupBoxClass() {
  if (FindClassByName("GroupBox")) return;
  RegisterWindowClasses();
  ClassRecord* group = DefineBuiltInClass("GroupBox", FindClassByName("RectControl"), sizeof(GroupBoxObject), nullptr,
                                          FinaliseCaptionedControl);
  const PropertyRow properties[] = {
      {"Caption", StringType(), CodeAddress(groupCaptionGetter), CodeAddress(groupCaptionSetter), 0},
      KW_CONTROL_FONT_PROPERTY_ROWS(group),
  };
  AddProperties(group, properties);
  AddCreatePaneHook(group, CreateGroupBoxPane);
}

extern "C" {

RuntimeString* groupCaptionGetter(RuntimeObject* group, int32_t) { return ControlCaption(group); }
void groupCaptionSetter(RuntimeObject* group, int32_t, RuntimeString* caption) { SetControlCaption(group, caption); }

KW_DEFINE_CONTROL_FONT_SERVICES(group)

}  // extern "C"
