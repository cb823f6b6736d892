#include "binding_test_support.h"

namespace {

using namespace bindingtest;

class WindowBindingsTest : public BindingTest {
 protected:
  // Controls 0 to 5 of every window here.
  std::vector<ControlDescription> Controls() {
    return {{CheckBox, Place("Box", 10, 10, 120, 20)},
            {PushButton, Place("Go", 10, 40, 80, 24)},
            {PopupMenu, Place("Colours", 10, 70, 120, 20, {{"InitialValue", "Red\rGreen\rBlue"}})},
            {EditField, Place("Field", 10, 100, 120, 22)},
            {MoviePlayer, Place("Movie", 150, 10, 100, 80)},
            {EditField, Place("Tag", 150, 100, 120, 22)}};
  }
  enum { Box, Go, Colours, Field, Movie, Tag };
};

// The records bind the controls after their panes exist and before their Open events: the
// button starts disabled and the field empty and disabled, and both follow their sources.
TEST_F(WindowBindingsTest, BindingRecordsConnectControlsBeforeTheyOpen) {
  Open(Controls(), {{Box, Go, EnablingBinder, "", ""}, {Colours, Field, StringBinder, "", ""}});
  const std::vector<std::string> opened = {"Box Open, enabled 1", "Go Open, enabled 0", "Field Open, enabled 0",
                                           "Tag Open, enabled 1"};
  EXPECT_EQ(Log(), opened);
  Click(Control("Box"));
  EXPECT_TRUE(controlEnabledGetter(Control("Go"), 0));
  Pick(Control("Colours"), 1);
  EXPECT_EQ(EditText(Control("Field")), "Green");
  EXPECT_TRUE(controlEnabledGetter(Control("Field"), 0));
}

// Parts named by the records stand in for their controls; an application's binder class works
// like a built-in one.
TEST_F(WindowBindingsTest, RecordsResolvePartsAndTakeApplicationBinders) {
  Open(Controls(), {{Box, Go, AppBinder, "GETUNCHECKEDACTION", ""},
                    {Go, Movie, ActionBinder, "", "getPlayAction"},
                    {Colours, Tag, StringBinder, "RowTagProvider", ""}});
  EXPECT_EQ(Log().front(), "app0 bind Sys$CheckBoxAction Go");
  RuntimeObject* go = Control("Go");
  ReceiverEntry* entry = reinterpret_cast<PushButtonObject*>(go)->actionReceivers.head;
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(StringCText(entry->receiver->classRecord->name), "MoviePlayerAction");
  EXPECT_EQ(AsBindingPart(entry->receiver)->control, Control("Movie"));
  Click(go, 20, 10);  // plays the movie (nothing to show without the media library)

  RuntimeObject* colours = Control("Colours");
  RuntimeString* text = StringFromCString("#00FF00");
  RuntimeObject* tag = stringToVariant(text);
  StringRelease(text);
  setPopupRowTag(colours, 1, tag);
  RuntimeUnlockObject(tag);
  EXPECT_FALSE(controlEnabledGetter(Control("Tag"), 0));
  Pick(colours, 1);
  EXPECT_EQ(EditText(Control("Tag")), "#00FF00");
  EXPECT_TRUE(controlEnabledGetter(Control("Tag"), 0));
}

// Records that name no control, no part or no binder are skipped; the others still bind.
TEST_F(WindowBindingsTest, DamagedRecordsAreSkipped) {
  Open(Controls(), {{Box, 6, EnablingBinder, "", ""},
                    {-1, Go, EnablingBinder, "", ""},
                    {Box, Go, EnablingBinder, "noSuchPart", ""},
                    {Go, Box, AppBinder, "getCheckedAction", ""},     // a push button has no parts
                    {Box, Field, AppBinder, "", "getCheckedAction"},  // nor has an edit field
                    {Box, Go, PlainObject, "", ""},
                    {Box, Go, Window, "", ""},
                    {Box, Go, 99, "", ""},
                    {Box, Go, -5, "", ""},
                    {Box, Go, AppReceiver, "", ""},  // not a bindingInterface
                    {Colours, Field, StringBinder, "", ""}});
  EXPECT_TRUE(controlEnabledGetter(Control("Go"), 0));
  EXPECT_FALSE(controlEnabledGetter(Control("Field"), 0));
  EXPECT_EQ(Log().front(), "Box Open, enabled 1") << "no application binder was called";
  EXPECT_EQ(ReceiverListCount(&reinterpret_cast<CheckBoxObject*>(Control("Box"))->dataReceivers), 0);
}

// A block that ends inside its records keeps what it bound before the break and still opens.
TEST_F(WindowBindingsTest, ARecordCutShortEndsTheBindings) {
  Open(Controls(), {{Box, Go, EnablingBinder, "", ""}}, 3);
  EXPECT_FALSE(controlEnabledGetter(Control("Go"), 0));
  EXPECT_EQ(Log().size(), 4u) << "every control opened";
}

// Closing the window lets its bindings go: the binders, the parts and the controls they held
// are all finalised.
TEST_F(WindowBindingsTest, ClosingTheWindowLetsTheBindingsGo) {
  int32_t before = LiveObjectCount();
  Open(Controls(), {{Box, Go, EnablingBinder, "", ""},
                    {Colours, Field, StringBinder, "", ""},
                    {Go, Movie, ActionBinder, "", "getPlayAction"},
                    {Box, Go, ActionBinder, "getCheckedAction", ""},
                    {Colours, Tag, StringBinder, "RowTagProvider", ""}});
  EXPECT_GT(LiveObjectCount(), before);
  CloseTheWindow();
  EXPECT_EQ(LiveObjectCount(), before);
}

}  // namespace
