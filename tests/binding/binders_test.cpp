#include "binding_test_support.h"

namespace {

using namespace bindingtest;

class BindersTest : public BindingTest {
 protected:
  // Binds through a new binder of the class, which the caller holds.
  static RuntimeObject* Bind(int32_t binderClass, RuntimeObject* source, RuntimeObject* destination) {
    RuntimeObject* binder = RuntimeNewObject(binderClass);
    auto* bind =
        InterfaceEntry<void(RuntimeObject*, RuntimeObject*, RuntimeObject*)>(binder, "bindingInterface", "bind");
    EXPECT_NE(bind, nullptr);
    bind(binder, source, destination);
    return binder;
  }
  static bool Enabled(RuntimeObject* control) { return controlEnabledGetter(control, 0); }
  static int32_t DataReceiverCount(RuntimeObject* box) {
    return ReceiverListCount(&reinterpret_cast<CheckBoxObject*>(box)->dataReceivers);
  }
};

// A check box enables a push button: at once to match its Value, then after every change, by
// the user or from code, and its data receivers hear of a change before its Action.
TEST_F(BindersTest, AnEnablingBinderMakesACheckBoxEnableAButton) {
  Open({{CheckBox, Place("Box", 10, 10, 120, 20)}, {PushButton, Place("Go", 10, 40, 80, 24)}});
  RuntimeObject* box = Control("Box");
  RuntimeObject* go = Control("Go");
  RuntimeObject* binder = Bind(EnablingBinder, box, go);
  EXPECT_FALSE(Enabled(go));
  EXPECT_FALSE(IsWindowEnabled(AsControl(go)->pane->firstChild->handle));
  EXPECT_EQ(binder->count, 2) << "held by the box's receivers";
  EXPECT_EQ(reinterpret_cast<HoldingBinderObject*>(binder)->source, box);

  RuntimeObject* watcher = NewApp(AppReceiver, 1);
  checkBoxAddDataNotificationReceiver(box, watcher);
  Log().clear();
  Click(box);
  EXPECT_TRUE(checkBoxValueGetter(box, 0));
  EXPECT_TRUE(Enabled(go));
  EXPECT_TRUE(IsWindowEnabled(AsControl(go)->pane->firstChild->handle));
  EXPECT_EQ(Log(), (std::vector<std::string>{"app1 DataChanged", "Box Action"}));

  checkBoxValueSetter(box, 0, false);
  EXPECT_FALSE(Enabled(go));
  checkBoxSetBoolean(box, true);
  EXPECT_TRUE(Enabled(go));
  checkBoxRemoveDataNotificationReceiver(box, watcher);
  EXPECT_EQ(watcher->count, 1);
  RuntimeUnlockObject(watcher);
  RuntimeUnlockObject(binder);
}

// A source that gives no Boolean disables the destination; binding the same binder again first
// leaves the old source's receivers.
TEST_F(BindersTest, AnEnablingBinderWithoutABooleanDisablesAndRebindsCleanly) {
  Open({{CheckBox, Place("Box", 10, 10, 120, 20, {{"Value", "True"}})},
        {CheckBox, Place("Other", 10, 40, 120, 20)},
        {PushButton, Place("Go", 10, 70, 80, 24)},
        {EditField, Place("Field", 10, 100, 120, 22)}});
  RuntimeObject* box = Control("Box");
  RuntimeObject* go = Control("Go");
  RuntimeObject* binder = Bind(EnablingBinder, go, Control("Field"));
  EXPECT_FALSE(Enabled(Control("Field"))) << "a push button gives no Boolean";

  auto* bind = InterfaceEntry<void(RuntimeObject*, RuntimeObject*, RuntimeObject*)>(binder, "bindingInterface", "bind");
  bind(binder, box, go);
  EXPECT_TRUE(Enabled(go));
  EXPECT_EQ(DataReceiverCount(box), 1);
  bind(binder, Control("Other"), go);
  EXPECT_EQ(DataReceiverCount(box), 0);
  EXPECT_EQ(DataReceiverCount(Control("Other")), 1);
  EXPECT_FALSE(Enabled(go));
  checkBoxValueSetter(box, 0, false);
  checkBoxValueSetter(box, 0, true);
  EXPECT_FALSE(Enabled(go)) << "the old source no longer reaches it";

  // Nil ends, as only application code passes them: nothing to follow, nothing to set.
  bind(binder, nullptr, nullptr);
  EXPECT_EQ(DataReceiverCount(Control("Other")), 0);
  RuntimeUnlockObject(binder);
}

// An application class that implements the interfaces takes part like a built-in control.
TEST_F(BindersTest, AnApplicationProviderDrivesAnEnablingBinder) {
  Open({{PushButton, Place("Go", 10, 10, 80, 24)}});
  RuntimeObject* provider = NewApp(AppProvider, 1);
  AsProvider(provider)->value = 1;
  RuntimeObject* binder = Bind(EnablingBinder, provider, Control("Go"));
  RuntimeUnlockObject(binder);
  EXPECT_TRUE(Enabled(Control("Go")));
  ProviderSetBoolean(provider, false);
  EXPECT_FALSE(Enabled(Control("Go")));
  ProviderSetBoolean(provider, true);
  EXPECT_TRUE(Enabled(Control("Go")));
  // The provider's receivers hold the binder, which holds the provider: emptying the list lets
  // both go.
  EXPECT_EQ(provider->count, 2);
  ReceiverListClear(&AsProvider(provider)->receivers);
  EXPECT_EQ(provider->count, 1);
  RuntimeUnlockObject(provider);
}

// A popup menu's selected row goes into an edit field: with no row selected the field is empty
// and disabled; each pick sets the text and enables it.
TEST_F(BindersTest, AStringBinderCopiesAPopupsSelectionIntoAnEditField) {
  Open({{PopupMenu, Place("Colours", 10, 10, 120, 20, {{"InitialValue", "Red\rGreen\rBlue"}})},
        {EditField, Place("Field", 10, 40, 120, 22, {{"Text", "old"}})}});
  RuntimeObject* colours = Control("Colours");
  RuntimeObject* field = Control("Field");
  RuntimeUnlockObject(Bind(StringBinder, colours, field));
  EXPECT_EQ(EditText(field), "");
  EXPECT_FALSE(Enabled(field));

  Log().clear();
  Pick(colours, 2);
  EXPECT_EQ(EditText(field), "Blue");
  EXPECT_TRUE(Enabled(field));
  EXPECT_EQ(Log(), std::vector<std::string>{"Colours Change"});
  Pick(colours, 0);
  EXPECT_EQ(EditText(field), "Red");
  RuntimePopupSelectionSetter(colours, 0, 1);
  EXPECT_EQ(EditText(field), "Red") << "a selection from code notifies nobody";
}

// A provider that is no notifier sets the destination once, at bind time.
TEST_F(BindersTest, AStringBinderFromAProviderThatDoesNotNotifySetsOnce) {
  Open({{EditField, Place("Field", 10, 40, 120, 22)}});
  RuntimeObject* provider = NewApp(AppTextOnly, 1);
  AsProvider(provider)->text = StringFromCString("first");
  RuntimeObject* binder = Bind(StringBinder, provider, Control("Field"));
  EXPECT_EQ(EditText(Control("Field")), "first");
  EXPECT_TRUE(Enabled(Control("Field"))) << "no DataAvailableProvider: available";
  EXPECT_EQ(binder->count, 1) << "nobody keeps it";
  RuntimeUnlockObject(binder);
  RuntimeUnlockObject(provider);
}

// A push button's action receivers are told before its Action: the destination itself is the
// receiver, and the action binder is kept by no one.
TEST_F(BindersTest, AnActionBinderMakesTheDestinationAReceiverOfThePushButton) {
  Open({{PushButton, Place("Go", 10, 10, 80, 24)}, {MoviePlayer, Place("Movie", 10, 50, 100, 80)}});
  RuntimeObject* go = Control("Go");
  RuntimeObject* receiver = NewApp(AppReceiver, 1);
  RuntimeObject* binder = Bind(ActionBinder, go, receiver);
  EXPECT_EQ(binder->count, 1);
  RuntimeUnlockObject(binder);
  EXPECT_EQ(receiver->count, 2);

  RuntimeString* play = StringFromCString("getPlayAction");
  RuntimeObject* playPart = mediaGetBoundPart(Control("Movie"), play);
  StringRelease(play);
  RuntimeUnlockObject(Bind(ActionBinder, go, playPart));
  RuntimeUnlockObject(playPart);

  Log().clear();
  Click(go, 20, 10);
  EXPECT_EQ(Log(), (std::vector<std::string>{"app1 PerformAction", "Go Action"}));
  pushButtonRemoveActionNotificationReceiver(go, receiver);
  Click(go, 20, 10);
  EXPECT_EQ(Log().back(), "Go Action");
  EXPECT_EQ(receiver->count, 1);
  RuntimeUnlockObject(receiver);
}

// A list provider fills a popup menu once: the first field of each tuple is the row's text,
// the second its tag as a text Variant; nil tuples add nothing.
TEST_F(BindersTest, AListBinderFillsAPopupFromAProvider) {
  Open({{PopupMenu, Place("Popup", 10, 10, 120, 20, {{"InitialValue", "gone"}})}});
  RuntimeObject* popup = Control("Popup");
  ListRows() = {{"one"}, {}, {"two", "2", "extra"}, {"three", "3"}};
  RuntimeObject* list = NewApp(AppList, 1);
  RuntimeUnlockObject(Bind(ListBinder, list, popup));
  ASSERT_EQ(RuntimePopupCountGetter(popup, 0), 3);
  const char* texts[] = {"one", "two", "three"};
  const char* tags[] = {nullptr, "2", "3"};
  for (int32_t row = 0; row < 3; row++) {
    EXPECT_EQ(Text(RuntimePopupGetRow(popup, row)), texts[row]);
    RuntimeObject* tag = RuntimePopupGetRowTag(popup, row);
    if (tags[row] == nullptr) {
      EXPECT_EQ(tag, nullptr);
    } else {
      ASSERT_NE(tag, nullptr);
      EXPECT_EQ(VarType(tag), VariantString);
      EXPECT_EQ(Text(variantToString(tag)), tags[row]);
    }
  }
  EXPECT_EQ(reinterpret_cast<PopupMenuObject*>(popup)->listProvider, list);
  EXPECT_EQ(list->count, 2);

  // Binding another provider lets the first go; a later change of the rows is not followed.
  RuntimeObject* other = NewApp(AppList, 2);
  ListRows() = {{"four"}};
  popupBindList(popup, other);
  EXPECT_EQ(list->count, 1);
  ListRows().push_back({"five"});
  EXPECT_EQ(RuntimePopupCountGetter(popup, 0), 1);
  RuntimeUnlockObject(other);
  RuntimeUnlockObject(list);
}

}  // namespace
