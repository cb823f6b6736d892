/*
 * Builds the RadioButton class on panes over a native radio button that does not check itself
 * (BS_RADIOBUTTON, not the automatic style). Check and Uncheck are therefore the only paths that
 * change both the check mark and the object's value. A click, or Value set to true, goes through
 * Check: it checks this button, unchecks the rest of the group that UncheckGroup finds, then
 * raises Action and notifies the checked receivers. Without a pane, Value only stores the flag,
 * and the pane's constructor shows it when the pane is made.
 */
#include "controls/radio_button.h"

#include <vector>

#include "binding/binding_classes.h"
#include "binding/control_participants.h"
#include "binding/window_bindings.h"
#include "controls/button_panes.h"
#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "graphics/font_cache.h"
#include "loader/startup.h"
#include "ui/window_classes.h"

namespace {

// BS_NOTIFY makes the native button send BN_SETFOCUS, which ControlCommand relies on.
constexpr DWORD RadioButtonStyle = BS_RADIOBUTTON | BS_NOTIFY;

RadioButtonObject* AsRadio(RuntimeObject* object) { return reinterpret_cast<RadioButtonObject*>(object); }

class RadioButtonPane : public ButtonPane {
 public:
  RadioButtonPane(ButtonHostPane* host, RuntimeObject* control) : ButtonPane(host, control, RadioButtonStyle, false) {
    if (AsRadio(control)->value) SendMessageA(handle, BM_SETCHECK, BST_CHECKED, 0);
  }

  // An unchecked button refuses the focus, so keyboard focus only lands on the checked button of a
  // group.
  bool AcceptsFocus() override { return ButtonPane::AcceptsFocus() && Checked(); }

  LRESULT ControlCommand(int32_t code) override {
    if (code == BN_CLICKED) Check();
    // Any radio button the user focuses gets the focus, even one that Tab would pass by.
    if (code == BN_SETFOCUS) TakeFocusFromWindow();
    return 0;
  }

  // Checked: Action, then the checked state's receivers of binding.
  void Check() {
    SendMessageA(handle, BM_SETCHECK, BST_CHECKED, 0);
    // The other buttons' unchecked receivers run inside UncheckGroup, before this button's value
    // is set and its Action is raised.
    UncheckGroup();
    AsRadio(listener.Control())->value = true;
    listener.Run(this, [](RuntimeObject* radio) {
      RaiseObjectEvent(radio, "Action");
      NotifyReceivers(radio, &AsRadio(radio)->checkedReceivers, ReceiverNotification::Action);
    });
  }

  // Unchecked: no Action, only the unchecked state's receivers.
  void Uncheck() {
    SendMessageA(handle, BM_SETCHECK, BST_UNCHECKED, 0);
    AsRadio(listener.Control())->value = false;
    listener.Run(this, [](RuntimeObject* radio) {
      NotifyReceivers(radio, &AsRadio(radio)->uncheckedReceivers, ReceiverNotification::Action);
    });
  }

 private:
  bool Checked() { return handle && SendMessageA(handle, BM_GETCHECK, 0, 0) == BST_CHECKED; }

  void UncheckGroup() {
    Pane* self = parent;  // the control's pane among its siblings
    Pane* container = self ? self->parent : nullptr;
    if (container == nullptr) return;
    // The host pane itself and panes on another tab panel are never part of the group.
    auto onSameTab = [&](Pane* pane) { return pane != self && pane->tabPanelIndex == self->tabPanelIndex; };
    // The smallest sibling around the button: smaller in both width and height than the others.
    Pane* enclosing = nullptr;
    // A candidate that is smaller in only one dimension does not replace the one found earlier.
    for (Pane* pane = container->firstChild; pane; pane = pane->nextSibling)
      if (onSameTab(pane) && PortRectEncloses(pane->bounds, self->bounds) &&
          (enclosing == nullptr || (pane->width < enclosing->width && pane->height < enclosing->height)))
        enclosing = pane;
    // The whole group is gathered before any Uncheck runs receiver code.
    std::vector<RadioButtonPane*> others;
    for (Pane* pane = container->firstChild; pane; pane = pane->nextSibling) {
      // Example: a button inside a group box counts only the siblings inside that box; with no
      // enclosing pane, every sibling on the same tab counts.
      if (!onSameTab(pane) || (enclosing && !PortRectEncloses(enclosing->bounds, pane->bounds))) continue;
      auto* host = dynamic_cast<ButtonHostPane*>(pane);
      // Only hosts whose button is a RadioButtonPane are taken, so check boxes or push buttons in
      // the same box are left alone.
      if (auto* radio = host ? dynamic_cast<RadioButtonPane*>(host->button) : nullptr) others.push_back(radio);
    }
    // Each other button is unchecked, even one that was already unchecked, so its unchecked
    // receivers are notified again.
    for (RadioButtonPane* radio : others) radio->Uncheck();
  }
};

int32_t CreateRadioButtonPane(RuntimeObject* control) {
  MakeButtonPanes<RadioButtonPane>(control);
  return 0;
}

// Clears both receiver lists; it is used by finalisation and by the binding registry.
void ReleaseRadioReceivers(RuntimeObject* radio) {
  ReceiverListClear(&AsRadio(radio)->checkedReceivers);
  ReceiverListClear(&AsRadio(radio)->uncheckedReceivers);
}

void FinaliseRadioButton(RuntimeObject* radio, ClassRecord* classRecord) {
  ReleaseRadioReceivers(radio);
  FinaliseCaptionedControl(radio, classRecord);
}

}  // namespace

void RegisterRadioButtonClass() {
  if (FindClassByName("RadioButton")) return;
  RegisterWindowClasses();
  ClassRecord* radio = DefineBuiltInClass("RadioButton", FindClassByName("RectControl"), sizeof(RadioButtonObject),
                                          nullptr, FinaliseRadioButton);
  AddBindingInterfaces(radio, {"bindingPartInterface"});
  RegisterControlReceivers("RadioButton", ReleaseRadioReceivers);
  const PropertyRow properties[] = {
      {"Caption", StringType(), CodeAddress(radioTitleGetter), CodeAddress(radioTitleSetter), 0},
      {"Value", BooleanType(), CodeAddress(radioValueGetter), CodeAddress(radioValueSetter), 0},
      KW_CONTROL_FONT_PROPERTY_ROWS(radio),
  };
  AddProperties(radio, properties);
  AddMethod(radio, "getBoundPart", CodeAddress(radioGetBoundPart));
  const char* const events[][3] = {{"Action", "", ""}};
  AddEventDeclarations(radio, events);
  AddCreatePaneHook(radio, CreateRadioButtonPane);
}

extern "C" {

RuntimeString* radioTitleGetter(RuntimeObject* radio, int32_t) { return ControlCaption(radio); }
void radioTitleSetter(RuntimeObject* radio, int32_t, RuntimeString* caption) { SetControlCaption(radio, caption); }

bool radioValueGetter(RuntimeObject* radio, int32_t) { return radio && AsRadio(radio)->value; }

// True checks the button as a click would, without moving the focus; false clears its check.
void radioValueSetter(RuntimeObject* radio, int32_t, bool value) {
  if (radio == nullptr) return;
  auto* pane = ButtonPaneOf<RadioButtonPane>(radio);
  // Without a pane, only the stored flag changes, and nothing is raised or notified.
  if (pane == nullptr)
    AsRadio(radio)->value = value;
  else if (value)
    pane->Check();
  else
    pane->Uncheck();
}

KW_DEFINE_CONTROL_FONT_SERVICES(radio)

}  // extern "C"
