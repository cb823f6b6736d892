#include "controls/check_box.h"

#include "controls/button_panes.h"
#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "graphics/font_cache.h"
#include "ui/pane_state.h"
#include "ui/window_classes.h"

namespace {

constexpr DWORD CheckBoxStyle = BS_CHECKBOX | BS_NOTIFY;

CheckBoxObject* AsCheckBox(RuntimeObject* object) { return reinterpret_cast<CheckBoxObject*>(object); }

class CheckBoxPane : public ButtonPane {
 public:
  CheckBoxPane(ButtonHostPane* host, RuntimeObject* control) : ButtonPane(host, control, CheckBoxStyle, false) {
    if (AsCheckBox(control)->value) SendMessageA(handle, BM_SETCHECK, BST_CHECKED, 0);
  }

  LRESULT ControlCommand(int32_t code) override {
    if (code == BN_CLICKED) {
      SetCheck(SendMessageA(handle, BM_GETCHECK, 0, 0) != BST_CHECKED);
    } else if (code == BN_SETFOCUS) {
      RequestFocus(this);
    }
    return 0;
  }

  // The check changes and the listener runs: Value follows the check, then Action is raised
  // (the data receivers of binding are told first and the checked or unchecked ones after,
  // once binding exists).
  void SetCheck(bool checked) {
    SendMessageA(handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    AsCheckBox(listener.Control())->value = SendMessageA(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
    listener.Raise(this, "Action");
  }
};

int32_t CreateCheckBoxPane(RuntimeObject* control) {
  MakeButtonPanes<CheckBoxPane>(control);
  return 0;
}

}  // namespace

void RegisterCheckBoxClass() {
  if (FindClassByName("CheckBox")) return;
  RegisterWindowClasses();
  ClassRecord* checkBox = DefineBuiltInClass("CheckBox", FindClassByName("RectControl"), sizeof(CheckBoxObject),
                                             nullptr, FinaliseCaptionedControl);
  const PropertyRow properties[] = {
      {"Caption", StringType(), CodeAddress(checkBoxTitleGetter), CodeAddress(checkBoxTitleSetter), 0},
      {"Value", BooleanType(), CodeAddress(checkBoxValueGetter), CodeAddress(checkBoxValueSetter), 0},
      {"State", BooleanType(), CodeAddress(checkBoxValueGetter), CodeAddress(checkBoxValueSetter), 0},
      KW_CONTROL_FONT_PROPERTY_ROWS(checkBox),
  };
  AddProperties(checkBox, properties);
  AddMethod(checkBox, "getBoolean", CodeAddress(checkBoxGetBoolean));
  AddMethod(checkBox, "setBoolean", CodeAddress(checkBoxSetBoolean));
  const char* const events[][3] = {{"Action", "", ""}};
  AddEventDeclarations(checkBox, events);
  AddCreatePaneHook(checkBox, CreateCheckBoxPane);
}

extern "C" {

RuntimeString* checkBoxTitleGetter(RuntimeObject* box, int32_t) { return ControlCaption(box); }
void checkBoxTitleSetter(RuntimeObject* box, int32_t, RuntimeString* caption) { SetControlCaption(box, caption); }

bool checkBoxValueGetter(RuntimeObject* box, int32_t) { return box && AsCheckBox(box)->value; }

void checkBoxValueSetter(RuntimeObject* box, int32_t, bool value) {
  if (box == nullptr) return;
  if (auto* pane = ButtonPaneOf<CheckBoxPane>(box))
    pane->SetCheck(value);
  else
    AsCheckBox(box)->value = value;
}

bool checkBoxGetBoolean(RuntimeObject* box) { return checkBoxValueGetter(box, 0); }
void checkBoxSetBoolean(RuntimeObject* box, bool value) { checkBoxValueSetter(box, 0, value); }

KW_DEFINE_CONTROL_FONT_SERVICES(checkBox)

}  // extern "C"
