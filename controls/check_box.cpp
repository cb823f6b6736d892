/*
 * Defines the CheckBox built-in class: its pane, finaliser, registration and exported property
 * services. The native check box has BS_CHECKBOX and not an automatic style, so a click only
 * reports BN_CLICKED, and CheckBoxPane::SetCheck flips the check itself. The Value setter also
 * goes through SetCheck when a pane exists. Both paths therefore store Value, notify the binding
 * receivers and raise Action through the listener. Before the pane exists, Value is only stored,
 * and the pane's constructor shows it.
 */
#include "controls/check_box.h"

#include "binding/binding_classes.h"
#include "binding/control_participants.h"
#include "binding/window_bindings.h"
#include "controls/button_panes.h"
#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "graphics/font_cache.h"
#include "loader/startup.h"
#include "ui/pane_state.h"
#include "ui/window_classes.h"

namespace {

// BS_NOTIFY makes the button send BN_SETFOCUS, which ControlCommand handles.
constexpr DWORD CheckBoxStyle = BS_CHECKBOX | BS_NOTIFY;

CheckBoxObject* AsCheckBox(RuntimeObject* object) { return reinterpret_cast<CheckBoxObject*>(object); }

class CheckBoxPane : public ButtonPane {
 public:
  CheckBoxPane(ButtonHostPane* host, RuntimeObject* control) : ButtonPane(host, control, CheckBoxStyle, false) {
    // A Value set before the pane existed is shown here; a new native check box starts unchecked.
    if (AsCheckBox(control)->value) SendMessageA(handle, BM_SETCHECK, BST_CHECKED, 0);
  }

  LRESULT ControlCommand(int32_t code) override {
    if (code == BN_CLICKED) {
      // A BS_CHECKBOX button does not change its check on a click, so BM_GETCHECK still gives the
      // old state, and the new state is its opposite.
      SetCheck(SendMessageA(handle, BM_GETCHECK, 0, 0) != BST_CHECKED);
    } else if (code == BN_SETFOCUS) {
      RequestFocus(this);
    }
    return 0;
  }

  // The check changes and the listener runs: Value follows the check; the data receivers of
  // binding are told, Action is raised, and the receivers of the new state are told last.
  void SetCheck(bool checked) {
    SendMessageA(handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // Value is read back from the window and not taken from checked, so it matches what the window
    // shows.
    AsCheckBox(listener.Control())->value = SendMessageA(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // Run skips the reaction while the listener is already running. An Action handler that sets
    // Value changes the check and Value but raises no second Action.
    listener.Run(this, [](RuntimeObject* box) {
      CheckBoxObject* fields = AsCheckBox(box);
      // Read before the event, because the Action handler may change Value. The receivers told
      // last are chosen by the state that raised Action.
      bool nowChecked = fields->value;
      NotifyReceivers(box, &fields->dataReceivers, ReceiverNotification::Data);
      RaiseObjectEvent(box, "Action");
      NotifyReceivers(box, nowChecked ? &fields->checkedReceivers : &fields->uncheckedReceivers,
                      ReceiverNotification::Action);
    });
  }
};

int32_t CreateCheckBoxPane(RuntimeObject* control) {
  MakeButtonPanes<CheckBoxPane>(control);
  return 0;
}

// Used by the finaliser and also passed to RegisterControlReceivers, so all three lists are
// cleared on either path.
void ReleaseCheckBoxReceivers(RuntimeObject* box) {
  for (ReceiverList* list :
       {&AsCheckBox(box)->dataReceivers, &AsCheckBox(box)->checkedReceivers, &AsCheckBox(box)->uncheckedReceivers})
    ReceiverListClear(list);
}

void FinaliseCheckBox(RuntimeObject* box, ClassRecord* classRecord) {
  ReleaseCheckBoxReceivers(box);
  // Receivers go first, then the caption and font name that every captioned control holds.
  FinaliseCaptionedControl(box, classRecord);
}

}  // namespace

void RegisterCheckBoxClass() {
  // A second registration finds the class and returns at once.
  if (FindClassByName("CheckBox")) return;
  RegisterWindowClasses();
  ClassRecord* checkBox =
      DefineBuiltInClass("CheckBox", FindClassByName("RectControl"), sizeof(CheckBoxObject), nullptr, FinaliseCheckBox);
  AddBindingInterfaces(checkBox, {"BooleanProvider", "dataNotifier", "bindingPartInterface"});
  RegisterControlReceivers("CheckBox", ReleaseCheckBoxReceivers);
  // State is a second name for Value, with the same getter and setter.
  const PropertyRow properties[] = {
      {"Caption", StringType(), CodeAddress(checkBoxTitleGetter), CodeAddress(checkBoxTitleSetter), 0},
      {"Value", BooleanType(), CodeAddress(checkBoxValueGetter), CodeAddress(checkBoxValueSetter), 0},
      {"State", BooleanType(), CodeAddress(checkBoxValueGetter), CodeAddress(checkBoxValueSetter), 0},
      KW_CONTROL_FONT_PROPERTY_ROWS(checkBox),
  };
  AddProperties(checkBox, properties);
  AddMethod(checkBox, "getBoolean", CodeAddress(checkBoxGetBoolean));
  AddMethod(checkBox, "setBoolean", CodeAddress(checkBoxSetBoolean));
  AddMethod(checkBox, "addDataNotificationReceiver", CodeAddress(checkBoxAddDataNotificationReceiver));
  AddMethod(checkBox, "removeDataNotificationReceiver", CodeAddress(checkBoxRemoveDataNotificationReceiver));
  AddMethod(checkBox, "getBoundPart", CodeAddress(checkBoxGetBoundPart));
  // A row gives an event's name, its parameters and its result; Action has neither.
  const char* const events[][3] = {{"Action", "", ""}};
  AddEventDeclarations(checkBox, events);
  AddCreatePaneHook(checkBox, CreateCheckBoxPane);
}

extern "C" {

RuntimeString* checkBoxTitleGetter(RuntimeObject* box, int32_t) { return ControlCaption(box); }
void checkBoxTitleSetter(RuntimeObject* box, int32_t, RuntimeString* caption) { SetControlCaption(box, caption); }

// A nil box reads false.
bool checkBoxValueGetter(RuntimeObject* box, int32_t) { return box && AsCheckBox(box)->value; }

void checkBoxValueSetter(RuntimeObject* box, int32_t, bool value) {
  if (box == nullptr) return;
  // With a pane, setting goes through SetCheck, so Action is raised even when the value equals the
  // current one. Without a pane, the value is only stored.
  if (auto* pane = ButtonPaneOf<CheckBoxPane>(box))
    pane->SetCheck(value);
  else
    AsCheckBox(box)->value = value;
}

// The property getter's parameter is unused, so 0 is passed.
bool checkBoxGetBoolean(RuntimeObject* box) { return checkBoxValueGetter(box, 0); }
void checkBoxSetBoolean(RuntimeObject* box, bool value) { checkBoxValueSetter(box, 0, value); }

// Expands to the ten font services over CaptionedFontAccess, named checkBoxTextFontGetter through
// checkBoxUnderlineSetter.
KW_DEFINE_CONTROL_FONT_SERVICES(checkBox)

}  // extern "C"
