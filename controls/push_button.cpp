/*
 * Builds the PushButton class: each button gets a PushButtonPane over a native push button. A
 * click, or the window's Return or Escape handling through PerformDefaultAction, ends in Pressed,
 * which tells the action receivers of binding and then raises Action. The Default and Cancel
 * setters write both the object and, when there is one, its pane, because DefaultButton and
 * CancelButton read the pane's copies. UpdateDefaultLook runs when a button gets or loses the
 * focus, when a default button's pane is made, and when Default changes. It picks one effective
 * button per window and restyles every live push button of that window to match.
 */
#include "controls/push_button.h"

#include <vector>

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
#include "ui/window_view.h"

namespace {

PushButtonObject* AsPushButton(RuntimeObject* object) { return reinterpret_cast<PushButtonObject*>(object); }

class PushButtonPane : public ButtonPane {
 public:
  // The push button's window procedure is replaced, so that the pane sees its focus arrive.
  PushButtonPane(ButtonHostPane* host, RuntimeObject* control) : ButtonPane(host, control, BS_PUSHBUTTON, true) {
    // The flags are copied once here; after that, the Default and Cancel setters keep the pane's
    // copies in step with the object's.
    isDefault = AsPushButton(control)->isDefault;
    isCancel = AsPushButton(control)->isCancel;
  }

  // A focused push button takes Return itself, so UpdateDefaultLook gives it the default look
  // instead of the window's default button.
  bool ClaimsReturn() override { return true; }
  // When the focus leaves, the look goes back to whichever button is now effective for the window.
  void LoseFocus() override { UpdateDefaultLook(WindowViewOf(this)); }
  // A disabled, hidden or dying button answers null here even when Default is set.
  Pane* DefaultButton() override { return isDefault && Available() ? this : nullptr; }
  Pane* CancelButton() override { return isCancel && Available() ? this : nullptr; }
  void PerformDefaultAction() override { Pressed(); }

  LRESULT ControlCommand(int32_t code) override {
    if (code == BN_CLICKED) Pressed();
    return 0;
  }

  bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    // Only WM_SETFOCUS is taken over; the previous procedure runs first, so the native button has
    // the focus before the look is recomputed.
    if (message != WM_SETFOCUS) return false;
    *result = CallPreviousProcedure(message, wParam, lParam);
    TakeFocusFromWindow();
    UpdateDefaultLook(WindowViewOf(this));
    return true;
  }

  void ShowDefaultLook(bool on) {
    if (handle == nullptr) return;
    // BM_SETSTYLE is sent only when the shown look differs from the wanted one, so buttons that
    // already look right are not restyled and redrawn.
    bool shown = (static_cast<DWORD>(GetWindowLongA(handle, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (shown != on) SendMessageA(handle, BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }

  bool isDefault;
  bool isCancel;

 private:
  bool Available() { return enabled && IsShown() && !dying; }
  // The action receivers of data binding come first; then Action.
  void Pressed() {
    listener.Run(this, [](RuntimeObject* button) {
      NotifyReceivers(button, &AsPushButton(button)->actionReceivers, ReceiverNotification::Action);
      RaiseObjectEvent(button, "Action");
    });
  }
};

// Visit callback: a dying pane is left out, so it is never restyled; true is returned for every
// pane.
bool CollectPushButton(Pane* pane, void* data) {
  if (auto* button = dynamic_cast<PushButtonPane*>(pane); button && !button->dying)
    static_cast<std::vector<PushButtonPane*>*>(data)->push_back(button);
  return true;
}

int32_t CreatePushButtonPane(RuntimeObject* control) {
  PushButtonPane* button = MakeButtonPanes<PushButtonPane>(control);
  // A default button shows its look from the start.
  if (button->isDefault) UpdateDefaultLook(WindowViewOf(button));
  return 0;
}

// Serves both finalisation and the binding registry, which gets it through
// RegisterControlReceivers.
void ReleasePushButtonReceivers(RuntimeObject* button) { ReceiverListClear(&AsPushButton(button)->actionReceivers); }

void FinalisePushButton(RuntimeObject* button, ClassRecord* classRecord) {
  ReleasePushButtonReceivers(button);
  FinaliseCaptionedControl(button, classRecord);
}

}  // namespace

void UpdateDefaultLook(WindowView* view) {
  if (view == nullptr || view->dying) return;
  // Example: if the focus is on a push button in this view, that button is effective. If the focus
  // is on a pane that does not claim Return, or in another window, the view's default button is
  // effective, or none.
  Pane* focused = FocusedPane();
  Pane* effective =
      focused && WindowViewOf(focused) == view && focused->ClaimsReturn() ? focused : view->DefaultButton();
  std::vector<PushButtonPane*> buttons;
  view->Visit(CollectPushButton, &buttons);
  // Every live button is restyled, so the one that was effective before loses its look when
  // another takes over.
  for (PushButtonPane* button : buttons) button->ShowDefaultLook(button == effective);
}

void RegisterPushButtonClass() {
  // Registering twice does nothing, because the class is looked up by name first.
  if (FindClassByName("PushButton")) return;
  RegisterWindowClasses();
  ClassRecord* pushButton = DefineBuiltInClass("PushButton", FindClassByName("RectControl"), sizeof(PushButtonObject),
                                               nullptr, FinalisePushButton);
  AddBindingInterfaces(pushButton, {"actionSource"});
  RegisterControlReceivers("PushButton", ReleasePushButtonReceivers);
  const PropertyRow properties[] = {
      {"Caption", StringType(), CodeAddress(pushButtonTitleGetter), CodeAddress(pushButtonTitleSetter), 0},
      {"Default", BooleanType(), CodeAddress(pushButtonDefaultGetter), CodeAddress(pushButtonDefaultSetter), 0},
      {"Cancel", BooleanType(), CodeAddress(pushButtonCancelGetter), CodeAddress(pushButtonCancelSetter), 0},
      KW_CONTROL_FONT_PROPERTY_ROWS(pushButton),
  };
  AddProperties(pushButton, properties);
  AddMethod(pushButton, "addActionNotificationReceiver", CodeAddress(pushButtonAddActionNotificationReceiver));
  AddMethod(pushButton, "removeActionNotificationReceiver", CodeAddress(pushButtonRemoveActionNotificationReceiver));
  const char* const events[][3] = {{"Action", "", ""}};
  AddEventDeclarations(pushButton, events);
  AddCreatePaneHook(pushButton, CreatePushButtonPane);
}

extern "C" {

RuntimeString* pushButtonTitleGetter(RuntimeObject* button, int32_t) { return ControlCaption(button); }
void pushButtonTitleSetter(RuntimeObject* button, int32_t, RuntimeString* caption) {
  SetControlCaption(button, caption);
}

bool pushButtonDefaultGetter(RuntimeObject* button, int32_t) { return button && AsPushButton(button)->isDefault; }

void pushButtonDefaultSetter(RuntimeObject* button, int32_t, bool isDefault) {
  if (button == nullptr) return;
  AsPushButton(button)->isDefault = isDefault;
  // Without a pane, only the object's field changes, and the pane's constructor reads it later.
  if (auto* pane = ButtonPaneOf<PushButtonPane>(button)) {
    pane->isDefault = isDefault;
    UpdateDefaultLook(WindowViewOf(pane));
  }
}

bool pushButtonCancelGetter(RuntimeObject* button, int32_t) { return button && AsPushButton(button)->isCancel; }

void pushButtonCancelSetter(RuntimeObject* button, int32_t, bool isCancel) {
  if (button == nullptr) return;
  AsPushButton(button)->isCancel = isCancel;
  // Cancel has no look of its own, so nothing is restyled.
  if (auto* pane = ButtonPaneOf<PushButtonPane>(button)) pane->isCancel = isCancel;
}

KW_DEFINE_CONTROL_FONT_SERVICES(pushButton)

}  // extern "C"
