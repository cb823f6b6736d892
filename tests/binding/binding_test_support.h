// What the binding tests share: project classes over the built-in participants (whose events
// log), the four binders, and application classes that take part through the interfaces (a
// receiver, a Boolean and text provider that notifies, a list of tuples, a binder of its own);
// windows made from description blocks that may carry binding records.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "binding/binders.h"
#include "binding/binding_classes.h"
#include "binding/binding_parts.h"
#include "binding/control_participants.h"
#include "binding/interface_call.h"
#include "binding/popup_participant.h"
#include "binding/receiver_list.h"
#include "controls/check_box.h"
#include "controls/edit_field.h"
#include "controls/listbox.h"
#include "controls/popup_menu.h"
#include "controls/push_button.h"
#include "controls/radio_button.h"
#include "core/object_model.h"
#include "core/variants.h"
#include "media/movie_player.h"
#include "platform/testing/testing.h"
#include "tests/ui/window_test_support.h"
#include "ui/control_services.h"
#include "ui/control_table.h"
#include "ui/window_services.h"

namespace bindingtest {

using uitest::Log;
using windowtest::BlockWriter;
using windowtest::ControlDescription;
using windowtest::Pairs;
using windowtest::Place;

inline std::string NameOf(RuntimeObject* control) { return StringCText(AsControl(control)->name); }

inline std::string Text(RuntimeString* text) {
  std::string result = StringCText(text);
  StringRelease(text);
  return result;
}

// Application objects carry a label after the header, so that their calls can be logged.
struct LabelledObject {
  RuntimeObject header;
  int32_t label;
};
inline int32_t LabelOf(RuntimeObject* object) { return reinterpret_cast<LabelledObject*>(object)->label; }
inline std::string Labelled(RuntimeObject* object) { return "app" + std::to_string(LabelOf(object)); }

// What a receiver does when it is called, besides logging: remove or add receivers of a list.
struct ReceiverReactions {
  ReceiverList* list = nullptr;
  RuntimeObject* removeOnCall = nullptr;  // removed from list by the first receiver called
  RuntimeObject* addOnCall = nullptr;     // added to list by the first receiver called
  RuntimeObject* watchedList = nullptr;   // a list box whose ListIndex selection receivers log
  int32_t selectInChange = -2;            // a list box's Change handler sets ListIndex to this unless -2
  std::function<void()> onListChange = {};  // run by the next Change handler of a list box
};
inline ReceiverReactions& Reactions() {
  static ReceiverReactions reactions;
  return reactions;
}

inline void React() {
  ReceiverReactions& reactions = Reactions();
  if (reactions.removeOnCall) ReceiverListRemove(reactions.list, reactions.removeOnCall);
  if (reactions.addOnCall) ReceiverListAdd(reactions.list, reactions.addOnCall);
  reactions.removeOnCall = reactions.addOnCall = nullptr;
}

inline void ReceiverDataChanged(RuntimeObject* receiver) {
  Log().push_back(Labelled(receiver) + " DataChanged");
  React();
}
inline void ReceiverPerformAction(RuntimeObject* receiver) {
  Log().push_back(Labelled(receiver) + " PerformAction");
  React();
}
inline void ReceiverReload(RuntimeObject* receiver) { Log().push_back(Labelled(receiver) + " listDataReload"); }
inline void LogSelectionCall(RuntimeObject* receiver, const char* call) {
  std::string line = Labelled(receiver) + " " + call;
  if (Reactions().watchedList) line += " " + std::to_string(listSelectionGetter(Reactions().watchedList, 0));
  Log().push_back(line);
}
inline void ReceiverSelectionChanging(RuntimeObject* receiver) { LogSelectionCall(receiver, "selectionChanging"); }
inline void ReceiverSelectionChanged(RuntimeObject* receiver) { LogSelectionCall(receiver, "selectionChanged"); }

// The application's provider: a Boolean, a text and the data receivers it notifies itself.
struct ProviderObject {
  RuntimeObject header;
  int32_t label;
  uint8_t value;
  RuntimeString* text;
  ReceiverList receivers;
};
inline ProviderObject* AsProvider(RuntimeObject* object) { return reinterpret_cast<ProviderObject*>(object); }
inline bool ProviderGetBoolean(RuntimeObject* provider) { return AsProvider(provider)->value; }
inline void ProviderSetBoolean(RuntimeObject* provider, bool value) {
  AsProvider(provider)->value = value;
  NotifyReceivers(provider, &AsProvider(provider)->receivers, ReceiverNotification::Data);
}
inline RuntimeString* ProviderGetString(RuntimeObject* provider) { return StringRetain(AsProvider(provider)->text); }
inline void ProviderAddReceiver(RuntimeObject* provider, RuntimeObject* receiver) {
  ReceiverListAdd(&AsProvider(provider)->receivers, receiver);
}
inline void ProviderRemoveReceiver(RuntimeObject* provider, RuntimeObject* receiver) {
  ReceiverListRemove(&AsProvider(provider)->receivers, receiver);
}
inline void FinaliseProvider(RuntimeObject* provider, ClassRecord*) {
  ReceiverListClear(&AsProvider(provider)->receivers);
  StringRelease(AsProvider(provider)->text);
}

// The application's list data: rows of text fields; a row of no field is a nil tuple.
inline std::vector<std::vector<std::string>>& ListRows() {
  static std::vector<std::vector<std::string>> rows;
  return rows;
}
struct TupleObject {
  RuntimeObject header;
  int32_t row;  // from 1
};
inline int32_t ListGetCount(RuntimeObject*) { return static_cast<int32_t>(ListRows().size()); }
RuntimeObject* ListGetRow(RuntimeObject* list, int32_t row);
inline int32_t TupleFieldCount(RuntimeObject* tuple) {
  return static_cast<int32_t>(ListRows()[reinterpret_cast<TupleObject*>(tuple)->row - 1].size());
}
inline RuntimeString* TupleGetIndString(RuntimeObject* tuple, int32_t field) {
  const auto& row = ListRows()[reinterpret_cast<TupleObject*>(tuple)->row - 1];
  return field >= 1 && field <= static_cast<int32_t>(row.size()) ? StringFromCString(row[field - 1].c_str()) : nullptr;
}

// An application class implementing the named interfaces with the methods given.
ClassRecord* AppClass(const char* name, uint32_t size, std::initializer_list<const char*> interfaces,
                      std::initializer_list<std::pair<const char*, void*>> methods);

// The application's binder: logs the ends it is given.
inline void AppBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* destination) {
  auto describe = [](RuntimeObject* object) -> std::string {
    if (object == nullptr) return "nil";
    if (IsControlObject(object)) return NameOf(object);
    return StringCText(object->classRecord->name);
  };
  Log().push_back(Labelled(binder) + " bind " + describe(source) + " " + describe(destination));
}

inline int32_t LogAction(RuntimeObject* control) {
  Log().push_back(NameOf(control) + " Action");
  return 0;
}
inline int32_t LogChange(RuntimeObject* control) {
  Log().push_back(NameOf(control) + " Change");
  return 0;
}
// A list box's Change, with its ListIndex.
inline int32_t LogListChange(RuntimeObject* list) {
  Log().push_back(NameOf(list) + " Change " + std::to_string(listSelectionGetter(list, 0)));
  if (Reactions().selectInChange != -2) listSelectionSetter(list, 0, Reactions().selectInChange);
  if (std::function<void()> reaction = std::exchange(Reactions().onListChange, nullptr)) reaction();
  return 0;
}
inline int32_t LogGotFocus(RuntimeObject* control) {
  Log().push_back(NameOf(control) + " GotFocus");
  return 0;
}
inline int32_t LogLostFocus(RuntimeObject* control) {
  Log().push_back(NameOf(control) + " LostFocus");
  return 0;
}
// A control's Open, with its Enabled: bindings are made before it.
inline int32_t LogOpen(RuntimeObject* control) {
  Log().push_back(NameOf(control) + " Open, enabled " + std::to_string(controlEnabledGetter(control, 0)));
  return 0;
}

class BindingTest : public ::testing::Test {
 public:
  // Project classes, by index.
  enum {
    Window = 0,
    PushButton,
    CheckBox,
    RadioButton,
    PopupMenu,
    EditField,
    MoviePlayer,
    ListBox,
    EnablingBinder,
    ActionBinder,
    StringBinder,
    ListBinder,
    AppReceiver,  // dataNotificationReceiver, actionNotificationReceiver, listDataNotificationReceiver,
                  // listSelectionNotificationReceiver
    AppProvider,  // BooleanProvider, StringProvider, dataNotifier
    AppList,      // listDataProvider
    AppTuple,     // tupleInterface
    AppBinder,    // bindingInterface
    AppTextOnly,  // StringProvider with its superclass's getString, no notifier
    PlainObject,  // implements nothing
    ClassCount
  };

  void SetUp() override;
  // Lets the test's window go and closes every window, with what their closing posts.
  void CloseTheWindow() {
    if (window_) RuntimeUnlockObject(window_);
    window_ = nullptr;
    CloseAllWindows();
    kwtesting::PumpMessages();
  }

  void TearDown() override {
    CloseTheWindow();
    Reactions() = ReceiverReactions();
    ListRows().clear();
  }

  // A new application object of the class with a label, one reference for the caller.
  static RuntimeObject* NewApp(int32_t classIndex, int32_t label) {
    RuntimeObject* object = RuntimeNewObject(classIndex);
    reinterpret_cast<LabelledObject*>(object)->label = label;
    return object;
  }

  struct BindingRecord {
    int32_t source;
    int32_t destination;
    int32_t binderClass;
    std::string sourcePart;
    std::string destinationPart;
  };

  // A shown, active window of 400 x 300 with the controls and binding records given; trailing
  // bytes are appended as they are (a record cut short). The log starts empty.
  RuntimeObject* Open(const std::vector<ControlDescription>& controls, const std::vector<BindingRecord>& bindings = {},
                      int32_t recordCount = -1);

  RuntimeObject* Control(const char* name) { return windowtest::ControlNamed(window_, name); }

  // A click at a point of a control's pane, handled before it returns.
  static void Click(RuntimeObject* control, int x = 5, int y = 8) {
    POINT point = kwtesting::ScreenPoint(AsControl(control)->pane->WindowedPane()->handle, x, y);
    kwtesting::Click(point.x, point.y);
    kwtesting::PumpMessages();
  }
  // The user picks a popup menu's row: a click drops its list, a second picks the row.
  static void Pick(RuntimeObject* popup, int32_t row) {
    Click(popup, 20, 10);
    POINT point;
    ASSERT_TRUE(kwtesting::ComboBoxRowPoint(AsControl(popup)->pane->handle, row, &point));
    kwtesting::Click(point.x, point.y);
    kwtesting::PumpMessages();
  }
  static std::string EditText(RuntimeObject* field) { return Text(editTextGetter(field, 0)); }

  RuntimeObject* window_ = nullptr;
  static inline ClassRecord* classes[ClassCount] = {};
};

}  // namespace bindingtest
