/*
 * Gives the button controls and the movie player their binding methods. Check box data receivers
 * and push button action receivers go into receiver lists kept on the control. Registration
 * defines two action source part classes, each built around a function that picks the control's
 * checked or unchecked receiver list from the part's word, and a MoviePlayerAction receiver part.
 * The getBoundPart methods turn a part name into a new part holding the control and that word.
 */
#include "binding/control_participants.h"

#include "binding/binding_parts.h"
#include "binding/receiver_list.h"
#include "controls/check_box.h"
#include "controls/push_button.h"
#include "controls/radio_button.h"
#include "core/class_registry.h"
#include "media/movie_player.h"

namespace {

enum PartState : int32_t { UncheckedState = 0, CheckedState = 1 };
enum MovieAction : int32_t { PlayAction = 1, StopAction = 2 };

ReceiverList* CheckBoxStateReceivers(RuntimeObject* box, int32_t state) {
  CheckBoxObject* fields = reinterpret_cast<CheckBoxObject*>(box);
  // Any state but 1 picks the unchecked list: a part made for "getUncheckedAction" holds 0 and so
  // adds its receivers to uncheckedReceivers.
  return state == CheckedState ? &fields->checkedReceivers : &fields->uncheckedReceivers;
}

ReceiverList* RadioStateReceivers(RuntimeObject* radio, int32_t state) {
  RadioButtonObject* fields = reinterpret_cast<RadioButtonObject*>(radio);
  return state == CheckedState ? &fields->checkedReceivers : &fields->uncheckedReceivers;
}

// The parts of a button with a check: one action source for becoming checked, one for becoming
// unchecked.
RuntimeObject* StatePart(const char* partClass, RuntimeObject* control, const RuntimeString* partName) {
  if (control == nullptr) return nullptr;
  // Names compare letter case aside, so "GETCHECKEDACTION" also gives a checked part; an unknown
  // name gives nil and makes nothing.
  if (PartNameIs(partName, "getCheckedAction")) return NewBindingPart(partClass, control, CheckedState);
  if (PartNameIs(partName, "getUncheckedAction")) return NewBindingPart(partClass, control, UncheckedState);
  return nullptr;
}

}  // namespace

void RegisterControlPartClasses() {
  // The list function is a template argument, so each part class gets its own add and remove code
  // working on its control's lists.
  DefineActionPartClass<CheckBoxStateReceivers>("Sys$CheckBoxAction");
  DefineActionPartClass<RadioStateReceivers>("Sys$RadioButtonAction");
  ClassRecord* movieAction =
      DefineBindingPartClass("MoviePlayerAction", sizeof(BindingPartObject), {"actionNotificationReceiver"});
  AddMethod(movieAction, "PerformAction", CodeAddress(moviePlayerActionPerformAction));
}

extern "C" {

void checkBoxAddDataNotificationReceiver(RuntimeObject* box, RuntimeObject* receiver) {
  // A nil box is ignored; a nil receiver is passed on to ReceiverListAdd as it is.
  if (box) ReceiverListAdd(&reinterpret_cast<CheckBoxObject*>(box)->dataReceivers, receiver);
}

void checkBoxRemoveDataNotificationReceiver(RuntimeObject* box, RuntimeObject* receiver) {
  if (box) ReceiverListRemove(&reinterpret_cast<CheckBoxObject*>(box)->dataReceivers, receiver);
}

RuntimeObject* checkBoxGetBoundPart(RuntimeObject* box, RuntimeString* partName) {
  return StatePart("Sys$CheckBoxAction", box, partName);
}

RuntimeObject* radioGetBoundPart(RuntimeObject* radio, RuntimeString* partName) {
  return StatePart("Sys$RadioButtonAction", radio, partName);
}

RuntimeObject* mediaGetBoundPart(RuntimeObject* player, RuntimeString* partName) {
  if (player == nullptr) return nullptr;
  // The same part class serves both names; only the word, 1 or 2, tells play from stop.
  if (PartNameIs(partName, "getPlayAction")) return NewBindingPart("MoviePlayerAction", player, PlayAction);
  if (PartNameIs(partName, "getStopAction")) return NewBindingPart("MoviePlayerAction", player, StopAction);
  return nullptr;
}

void pushButtonAddActionNotificationReceiver(RuntimeObject* button, RuntimeObject* receiver) {
  if (button) ReceiverListAdd(&reinterpret_cast<PushButtonObject*>(button)->actionReceivers, receiver);
}

void pushButtonRemoveActionNotificationReceiver(RuntimeObject* button, RuntimeObject* receiver) {
  if (button) ReceiverListRemove(&reinterpret_cast<PushButtonObject*>(button)->actionReceivers, receiver);
}

void moviePlayerActionPerformAction(RuntimeObject* part) {
  if (part == nullptr) return;
  RuntimeObject* player = AsBindingPart(part)->control;
  // A word that is neither 1 nor 2 leaves the player untouched.
  if (AsBindingPart(part)->which == PlayAction) RuntimeMediaPlay(player);
  if (AsBindingPart(part)->which == StopAction) RuntimeMediaStop(player);
}

}  // extern "C"
