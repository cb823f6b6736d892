/*
 * Tests the named parts that check boxes, radio buttons, popup menus and movie players give out
 * for binding, reaching controls and parts only through entries of their interface tables. Part
 * wraps a name for getBoundPart on the control's bindingPartInterface, and AddActionReceiver calls
 * addActionNotificationReceiver on a part's actionSource. Each test opens a window of placed
 * controls, asks for parts, then checks each part's class, its control and reference counts, or
 * the order of logged events.
 */
#include "binding_test_support.h"

namespace {

using namespace bindingtest;

class ControlPartsTest : public BindingTest {
 protected:
  // The name lives as a runtime string only for the lookup, so the caller owns nothing but the
  // returned part, which may be nil.
  static RuntimeObject* Part(RuntimeObject* control, const char* name) {
    RuntimeString* text = StringFromCString(name);
    RuntimeObject* part = BoundPart(control, text);
    StringRelease(text);
    return part;
  }
  static RuntimeObject* BoundPart(RuntimeObject* control, RuntimeString* name) {
    auto* getBoundPart =
        InterfaceEntry<RuntimeObject*(RuntimeObject*, RuntimeString*)>(control, "bindingPartInterface", "getBoundPart");
    // A control whose class has no getBoundPart entry, such as a push button, gives nil without
    // any call.
    return getBoundPart ? getBoundPart(control, name) : nullptr;
  }
  static void AddActionReceiver(RuntimeObject* source, RuntimeObject* receiver) {
    InterfaceEntry<void(RuntimeObject*, RuntimeObject*)>(source, "actionSource", "addActionNotificationReceiver")(
        source, receiver);
  }
};

// Parts by name, letter case aside: each is a new object of its class holding its control, and
// any other name gives nil.
TEST_F(ControlPartsTest, PartsAreFoundByNameWhateverTheCase) {
  Open({{CheckBox, Place("Box", 10, 10, 120, 20)},
        {RadioButton, Place("Radio", 10, 40, 120, 20)},
        {PopupMenu, Place("Popup", 10, 70, 120, 20)},
        {MoviePlayer, Place("Movie", 150, 10, 100, 80)},
        {PushButton, Place("Go", 150, 100, 80, 24)}});
  struct Case {
    const char* control;
    const char* part;
    const char* partClass;  // null: no part
    // Compared with the part's which field for every control but the popup, whose part is checked
    // by removing it as a receiver instead.
    int32_t which;
  };
  const Case cases[] = {
      {"Box", "getCheckedAction", "Sys$CheckBoxAction", 1},
      {"Box", "GETUNCHECKEDACTION", "Sys$CheckBoxAction", 0},
      {"Box", "getChecked", nullptr, 0},
      {"Radio", "getcheckedaction", "Sys$RadioButtonAction", 1},
      {"Radio", "getUncheckedAction", "Sys$RadioButtonAction", 0},
      {"Radio", "RowTagProvider", nullptr, 0},
      {"Popup", "rowtagprovider", "sys$popupRowTag", 0},
      {"Popup", "", nullptr, 0},
      {"Movie", "getPlayAction", "MoviePlayerAction", 1},
      {"Movie", "GetStopAction", "MoviePlayerAction", 2},
      {"Movie", "getPauseAction", nullptr, 0},
      {"Go", "getCheckedAction", nullptr, 0},  // a push button has no parts
  };
  for (const Case& c : cases) {
    RuntimeObject* control = Control(c.control);
    // Taken before the lookup so that, once the part is unlocked, the count can be shown to return
    // to exactly this value.
    int32_t before = control->count;
    RuntimeObject* part = Part(control, c.part);
    if (c.partClass == nullptr) {
      EXPECT_EQ(part, nullptr) << c.control << " " << c.part;
      continue;
    }
    ASSERT_NE(part, nullptr) << c.control << " " << c.part;
    EXPECT_STREQ(StringCText(part->classRecord->name), c.partClass);
    EXPECT_EQ(part->count, c.control == std::string("Popup") ? 2 : 1) << "a row tag part is a receiver of its popup";
    EXPECT_EQ(AsBindingPart(part)->control, control);
    EXPECT_GT(control->count, before);
    // The popup's own hold on its row tag part must go before the unlock, or the part is never
    // finalised and the control's count stays raised.
    if (c.control == std::string("Popup"))
      popupRemoveDataNotificationReceiver(control, part);
    else
      EXPECT_EQ(AsBindingPart(part)->which, c.which);
    RuntimeUnlockObject(part);
    EXPECT_EQ(control->count, before) << "the finalised part lets its control go";
  }
  // A nil control with a nil name is answered with nil.
  EXPECT_EQ(checkBoxGetBoundPart(nullptr, nullptr), nullptr);
}

// The action parts of a check box and of radio buttons: their receivers hear of the state the
// part stands for, after the control's Action.
TEST_F(ControlPartsTest, StatePartsNotifyTheirReceivers) {
  Open({{CheckBox, Place("Box", 10, 10, 120, 20)},
        {RadioButton, Place("First", 10, 40, 120, 20, {{"Value", "True"}})},
        {RadioButton, Place("Second", 10, 70, 120, 20)}});
  RuntimeObject* receivers[4];
  const char* parts[4][2] = {{"Box", "getCheckedAction"},
                             {"Box", "getUncheckedAction"},
                             {"First", "getUncheckedAction"},
                             {"Second", "getCheckedAction"}};
  for (int index = 0; index < 4; index++) {
    receivers[index] = NewApp(AppReceiver, index);
    RuntimeObject* part = Part(Control(parts[index][0]), parts[index][1]);
    AddActionReceiver(part, receivers[index]);
    // Receiver index i logs as "app" followed by i.
    RuntimeUnlockObject(part);  // the control's list keeps the receiver, not the part
  }
  Log().clear();
  Click(Control("Box"));
  // Setting the value through the setter raises Action just as a click does, so the unchecked
  // part's receiver hears it too.
  checkBoxValueSetter(Control("Box"), 0, false);
  // Second's click first unchecks First, so app2 hears before Second's own Action and its checked
  // part's app3.
  Click(Control("Second"));
  EXPECT_EQ(Log(), (std::vector<std::string>{"Box Action", "app0 PerformAction", "Box Action", "app1 PerformAction",
                                             "app2 PerformAction", "Second Action", "app3 PerformAction"}));

  // Removing through a new part of the same state reaches the same list.
  RuntimeObject* part = Part(Control("Box"), "getCheckedAction");
  InterfaceEntry<void(RuntimeObject*, RuntimeObject*)>(part, "actionSource", "removeActionNotificationReceiver")(
      part, receivers[0]);
  RuntimeUnlockObject(part);
  Log().clear();
  checkBoxValueSetter(Control("Box"), 0, true);
  EXPECT_EQ(Log(), std::vector<std::string>{"Box Action"});
  // Only the test's own reference remains once the list has let the receiver go.
  EXPECT_EQ(receivers[0]->count, 1);
  for (RuntimeObject* receiver : receivers) RuntimeUnlockObject(receiver);
}

// The row tag part gives the selected row's tag as text, and passes the popup's notifications
// on, so that a string binder on it follows the selection.
TEST_F(ControlPartsTest, ThePopupRowTagPartFollowsTheSelection) {
  Open({{PopupMenu, Place("Popup", 10, 10, 120, 20, {{"InitialValue", "Red\rGreen\rBlue"}})},
        {EditField, Place("Field", 10, 40, 120, 22)}});
  RuntimeObject* popup = Control("Popup");
  RuntimeString* hex = StringFromCString("FF0000");
  RuntimeObject* textTag = stringToVariant(hex);
  StringRelease(hex);
  RuntimeObject* numberTag = intToVariant(255);
  RuntimeObject* objectTag = RuntimeNewObject(PlainObject);
  setPopupRowTag(popup, 0, textTag);
  setPopupRowTag(popup, 1, numberTag);
  setPopupRowTag(popup, 2, objectTag);
  // The tags are only read later through the picks, after the test's references are gone.
  for (RuntimeObject* tag : {textTag, numberTag, objectTag}) RuntimeUnlockObject(tag);

  RuntimeObject* part = Part(popup, "RowTagProvider");
  auto* getString = InterfaceEntry<RuntimeString*(RuntimeObject*)>(part, "StringProvider", "getString");
  auto* available = InterfaceEntry<bool(RuntimeObject*)>(part, "DataAvailableProvider", "dataAvailable");
  // No row has been picked yet, so there is no string and no data.
  EXPECT_EQ(getString(part), nullptr);
  EXPECT_FALSE(available(part));
  RuntimeObject* binder = RuntimeNewObject(StringBinder);
  stringBinderBind(binder, part, Control("Field"));
  // The later picks still reach the field after both references are dropped here.
  RuntimeUnlockObject(binder);
  RuntimeUnlockObject(part);
  // The binder disables its field while the part reports no data.
  EXPECT_FALSE(controlEnabledGetter(Control("Field"), 0));

  // Row 0's tag is the text "FF0000", which reaches the field unchanged and enables it.
  Pick(popup, 0);
  EXPECT_EQ(EditText(Control("Field")), "FF0000");
  EXPECT_TRUE(controlEnabledGetter(Control("Field"), 0));
  Pick(popup, 1);
  // The integer tag 255 shows as its decimal text.
  EXPECT_EQ(EditText(Control("Field")), "255");
  Pick(popup, 2);
  EXPECT_EQ(EditText(Control("Field")), "") << "a tag that is no Variant has no text";
  // An object tag still counts as available data, so the field stays enabled while showing empty
  // text.
  EXPECT_TRUE(controlEnabledGetter(Control("Field"), 0));
}

}  // namespace
