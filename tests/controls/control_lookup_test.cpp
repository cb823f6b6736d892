#include "ui/control_lookup.h"

#include "controls_test_support.h"

namespace {

using namespace controlstest;

class ControlLookupTest : public ControlsTest {
 protected:
  RuntimeString* Text(const char* text) {
    texts_.push_back(StringFromCString(text));
    return texts_.back();
  }
  void TearDown() override {
    for (RuntimeString* text : texts_) StringRelease(text);
    ControlsTest::TearDown();
  }
  // An array Item of check boxes with members 0, 1 and 3, and a single push button.
  void OpenArrayAndSingle() {
    Open({{CheckBox, Place("Item", 10, 10, 100, 20, {{"Index", "0"}, {"Caption", "Zero"}, {"Value", "True"}})},
          {CheckBox, Place("Item", 10, 40, 100, 20, {{"Index", "1"}})},
          {CheckBox, Place("Item", 10, 70, 100, 20, {{"Index", "3"}})},
          {PushButton, Place("PushButton1", 200, 10, 80, 24, {{"Caption", "Solo"}})}});
  }
  std::vector<RuntimeString*> texts_;
};

TEST_F(ControlLookupTest, NamesAreFoundInAnyLetterCase) {
  OpenArrayAndSingle();
  RuntimeObject* button = Control("PushButton1");
  int32_t count = button->count;
  EXPECT_EQ(RuntimeControlFetch(window_, Text("pushbutton1")), button);
  EXPECT_EQ(button->count, count);
  EXPECT_EQ(RuntimeControlReference(window_, Text("PUSHBUTTON1")), button);
  EXPECT_EQ(button->count, count + 1);
  RuntimeUnlockObject(button);
  RuntimeObject* third = RuntimeControlArrayItemReference(window_, Text("item"), 3);
  EXPECT_EQ(third, Control("Item$3"));
  RuntimeUnlockObject(third);
  const struct {
    RuntimeObject* window;
    const char* name;
    int32_t index;  // -1: not an array lookup
  } absent[] = {{window_, "Nothing", -1},
                {window_, "Item", -1},
                {window_, "Item", 2},
                {nullptr, "PushButton1", -1},
                {button, "PushButton1", -1}};
  for (const auto& lookup : absent) {
    if (lookup.index < 0) {
      EXPECT_EQ(RuntimeControlFetch(lookup.window, Text(lookup.name)), nullptr) << lookup.name;
      EXPECT_EQ(RuntimeControlReference(lookup.window, Text(lookup.name)), nullptr) << lookup.name;
    } else {
      EXPECT_EQ(RuntimeControlArrayItemReference(lookup.window, Text(lookup.name), lookup.index), nullptr);
    }
  }
}

// Timers on a window are entered under their own names like every other control record, so two
// of them neither share a key nor hide from lookup by name.
TEST_F(ControlLookupTest, TimersOfADescriptionBlockAreKeyedByTheirNames) {
  Open({{Timer, {{"Name", "Clock"}, {"Period", "1000"}}},
        {Timer, {{"Name", "Autosave"}, {"Period", "60000"}}},
        {PushButton, Place("PushButton1", 200, 10, 80, 24)}});
  RuntimeObject* clock = RuntimeControlFetch(window_, Text("clock"));
  RuntimeObject* autosave = RuntimeControlFetch(window_, Text("AUTOSAVE"));
  ASSERT_NE(clock, nullptr);
  ASSERT_NE(autosave, nullptr);
  EXPECT_NE(clock, autosave);
  EXPECT_EQ(timerPeriodGetter(clock, 0), 1000);
  EXPECT_EQ(timerPeriodGetter(autosave, 0), 60000);
  EXPECT_EQ(ControlTableCount(AsWindow(window_)->controlTable), 3);
  EXPECT_EQ(RuntimeControlFetch(window_, Text("")), nullptr);
}

// A clone of an array member takes the first free index, is made from the texts of the set's
// first member, gets its pane and opens; the window owns it like the others.
TEST_F(ControlLookupTest, AClonedArrayMemberTakesTheFirstFreeIndex) {
  OpenArrayAndSingle();
  RuntimeObject* clone = RuntimeCloneControlReference(window_, Text("item"));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->count, 2);  // the window's and the caller's
  EXPECT_EQ(AsControl(clone)->index, 2);
  EXPECT_EQ(Control("Item$2"), clone);
  EXPECT_EQ(Log(), std::vector<std::string>{"Item Open"});
  EXPECT_NE(AsControl(clone)->pane, nullptr);
  EXPECT_TRUE(checkBoxValueGetter(clone, 0));
  RuntimeString* caption = checkBoxTitleGetter(clone, 0);
  EXPECT_STREQ(StringCText(caption), "Zero");
  StringRelease(caption);
  EXPECT_EQ(AsControl(clone)->bounds, AsControl(Control("Item$0"))->bounds);
  EXPECT_EQ(windowControlCountGetter(window_, 0), 5);
  RuntimeObject* next = RuntimeCloneControlReference(window_, Text("Item"));
  EXPECT_EQ(AsControl(next)->index, 4);
  RuntimeUnlockObject(next);

  Log().clear();
  RuntimeCloseWindow(window_);
  EXPECT_EQ(AsControl(clone)->pane, nullptr);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "Item Close"), 5);
  EXPECT_EQ(clone->count, 1);
  RuntimeUnlockObject(clone);
}

// A clone of a single control goes under name + "*0"; a second clone takes that key over, while
// the first stays among the window's controls and closes with them.
TEST_F(ControlLookupTest, ClonesOfASingleControlShareTheStarZeroKey) {
  OpenArrayAndSingle();
  RuntimeObject* original = Control("PushButton1");
  RuntimeObject* first = RuntimeCloneControlReference(window_, Text("PushButton1"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AsControl(first)->index, NotInControlArray);
  EXPECT_EQ(Control("pushbutton1*0"), first);
  RuntimeObject* second = RuntimeCloneControlReference(window_, Text("PushButton1"));
  EXPECT_EQ(Control("PushButton1*0"), second);
  EXPECT_EQ(Control("PushButton1"), original);
  EXPECT_EQ(windowControlCountGetter(window_, 0), 6);

  Log().clear();
  RuntimeCloseWindow(window_);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "PushButton1 Close"), 3);
  EXPECT_EQ(AsControl(first)->pane, nullptr);
  for (RuntimeObject* clone : {first, second}) {
    EXPECT_EQ(clone->count, 1);
    RuntimeUnlockObject(clone);
  }
}

TEST_F(ControlLookupTest, NothingIsClonedWithoutAControlSetOrAnOpenWindow) {
  OpenArrayAndSingle();
  EXPECT_EQ(RuntimeCloneControlReference(window_, Text("Nothing")), nullptr);
  EXPECT_EQ(RuntimeCloneControlReference(nullptr, Text("Item")), nullptr);
  RuntimeCloseWindow(window_);
  EXPECT_EQ(RuntimeCloneControlReference(window_, Text("Item")), nullptr);
  EXPECT_EQ(RuntimeControlFetch(window_, Text("PushButton1")), nullptr);
}

// Description texts reach the controls' properties by their types: a Boolean is true only for
// "True" in any letter case, an Integer takes the digits after an optional leading "-".
TEST_F(ControlLookupTest, DescriptionTextsConvertByPropertyType) {
  const struct {
    const char* text;
    bool value;
  } booleans[] = {{"True", true}, {"true", true}, {"TRUE", true}, {"1", false}, {"yes", false}, {"", false}};
  std::vector<ControlDescription> controls;
  for (const auto& row : booleans)
    controls.push_back({CheckBox, {{"Name", "Box"}, {"Index", std::to_string(controls.size())}, {"Value", row.text}}});
  controls.push_back({PushButton, {{"Name", "Sized"}, {"TextSize", "-1,5"}}});
  controls.push_back({StaticText, {{"Name", "Label"}, {"TextColor", "16,711,680"}, {"TextAlign", "2px"}}});
  Open(controls);
  for (size_t index = 0; index < std::size(booleans); index++)
    EXPECT_EQ(checkBoxValueGetter(Control(("Box$" + std::to_string(index)).c_str()), 0), booleans[index].value)
        << booleans[index].text;
  EXPECT_EQ(pushButtonTextSizeGetter(Control("Sized"), 0), -15);
  auto* label = reinterpret_cast<StaticTextObject*>(Control("Label"));
  EXPECT_EQ(label->textColor, 0xFF0000);
  EXPECT_EQ(label->textAlign, 2);
}

}  // namespace
