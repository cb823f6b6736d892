#include "controls_test_support.h"
#include "core/object_model.h"

namespace {

using namespace controlstest;

class PopupMenuTest : public ControlsTest {
 protected:
  RuntimeObject* OpenPopup(const char* initial) {
    Open({{PopupMenu, Place("Popup", 10, 10, 120, 20, {{"InitialValue", initial}})}});
    return Control("Popup");
  }
  static std::vector<std::string> Rows(RuntimeObject* popup) {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < RuntimePopupCountGetter(popup, 0); row++) {
      RuntimeString* text = RuntimePopupGetRow(popup, row);
      rows.push_back(StringCText(text));
      StringRelease(text);
    }
    return rows;
  }
  static void AddRow(RuntimeObject* popup, const char* text) {
    RuntimeString* row = StringFromCString(text);
    RuntimePopupAddRow(popup, row);
    StringRelease(row);
  }
  static std::string Text(RuntimeObject* popup) {
    RuntimeString* text = popupTextGetter(popup, 0);
    std::string result = StringCText(text);
    StringRelease(text);
    return result;
  }
};

// Each carriage return of InitialValue ends a row; what follows the last one is a row too.
TEST_F(PopupMenuTest, InitialValueGivesOneRowPerLine) {
  RuntimeObject* popup = OpenPopup("a\rb\r");
  EXPECT_EQ(Rows(popup), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(RuntimePopupSelectionGetter(popup, 0), -1);
  EXPECT_EQ(Text(popup), "");
}

// Rows are added, inserted, replaced and removed; tags keep a reference while their row has
// them and stay with their row when its text is replaced.
TEST_F(PopupMenuTest, RowsAndTheirTags) {
  RuntimeObject* popup = OpenPopup("");
  AddRow(popup, "one");
  RuntimePopupAddSeparator(popup);
  RuntimeString* two = StringFromCString("two");
  RuntimePopupInsertRow(popup, 1, two);
  EXPECT_EQ(Rows(popup), (std::vector<std::string>{"one", "two", "-"}));

  RuntimeObject* tag = NewInstance(ObjectClass());
  setPopupRowTag(popup, 1, tag);
  EXPECT_EQ(tag->count, 2);
  RuntimePopupSelectionSetter(popup, 0, 1);
  RuntimeString* renamed = StringFromCString("deux");
  RuntimePopupSetRow(popup, 1, renamed);
  StringRelease(renamed);
  EXPECT_EQ(Rows(popup), (std::vector<std::string>{"one", "deux", "-"}));
  EXPECT_EQ(RuntimePopupGetRowTag(popup, 1), tag);
  EXPECT_EQ(tag->count, 2);
  EXPECT_EQ(RuntimePopupSelectionGetter(popup, 0), 1);
  EXPECT_EQ(Text(popup), "deux");
  RuntimeObject* got = getPopupRowTag(popup, 1);
  EXPECT_EQ(tag->count, 3);
  RuntimeUnlockObject(got);
  EXPECT_EQ(RuntimePopupGetRowTag(popup, 0), nullptr);
  EXPECT_EQ(RuntimePopupGetRowTag(popup, 7), nullptr);

  RuntimePopupSetRowTag(popup, 2, tag);
  RuntimePopupRemoveRow(popup, 1);
  EXPECT_EQ(tag->count, 2);
  RuntimePopupRemoveRow(popup, 9);  // no such row: nothing
  RuntimePopupEmpty(popup);
  EXPECT_EQ(tag->count, 1);
  EXPECT_EQ(RuntimePopupCountGetter(popup, 0), 0);

  // The tags the rows still hold when the window closes are let go with them.
  RuntimePopupInsertRow(popup, 0, two);
  RuntimePopupSetRowTag(popup, 0, tag);
  RuntimeCloseWindow(window_);
  EXPECT_EQ(tag->count, 1);
  RuntimeUnlockObject(tag);
  StringRelease(two);
}

// A pick by the user raises Change; setting ListIndex from code raises nothing.
TEST_F(PopupMenuTest, UserPicksRaiseChangeAndCodeDoesNot) {
  RuntimeObject* popup = OpenPopup("red\rgreen\rblue");
  RuntimePopupSelectionSetter(popup, 0, 2);
  EXPECT_EQ(Text(popup), "blue");
  EXPECT_TRUE(Log().empty());

  Click(popup, 20, 10);  // drops the list
  HWND combo = WindowOf(popup);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  POINT row;
  ASSERT_TRUE(kwtesting::ComboBoxRowPoint(combo, 1, &row));
  kwtesting::Click(row.x, row.y);
  kwtesting::PumpMessages();
  EXPECT_EQ(RuntimePopupSelectionGetter(popup, 0), 1);
  EXPECT_EQ(Log(), std::vector<std::string>{"Popup Change"});
  EXPECT_EQ(FocusedPane(), AsControl(popup)->pane);

  kwtesting::PressKey(VK_UP);
  kwtesting::PumpMessages();
  EXPECT_EQ(Text(popup), "red");
  EXPECT_EQ(Log(), (std::vector<std::string>{"Popup Change", "Popup Change"}));
}

// Without a pane the row services do nothing and answer 0, -1 or empty.
TEST_F(PopupMenuTest, WithoutAPaneNothingHappens) {
  RuntimeObject* popup = OpenPopup("a\rb");
  RuntimeLockObject(popup);
  RuntimeCloseWindow(window_);
  AddRow(popup, "c");
  RuntimePopupSelectionSetter(popup, 0, 0);
  EXPECT_EQ(RuntimePopupCountGetter(popup, 0), 0);
  EXPECT_EQ(RuntimePopupSelectionGetter(popup, 0), -1);
  EXPECT_EQ(RuntimePopupGetRow(popup, 0), nullptr);
  EXPECT_EQ(RuntimePopupGetString(popup), nullptr);
  RuntimeUnlockObject(popup);
}

// Moving the popup keeps the room of its list below it.
TEST_F(PopupMenuTest, AMovedPopupKeepsItsListRoom) {
  RuntimeObject* popup = OpenPopup("a\rb\rc\rd\re\rf\rg\rh\ri\rj\rk\rl\rm\rn\ro");
  ctlPosSetter(popup, TopSelector, 40);
  HWND combo = WindowOf(popup);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  POINT point;
  EXPECT_TRUE(kwtesting::ComboBoxRowPoint(combo, 8, &point));
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
