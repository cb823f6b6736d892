#include "controls_test_support.h"
#include "ui/pane_state.h"

namespace {

using namespace controlstest;

class ButtonsTest : public ControlsTest {
 protected:
  // The native button window of a button control.
  static HWND ButtonWindow(RuntimeObject* control) { return AsControl(control)->pane->firstChild->handle; }
  static bool ShowsDefaultLook(RuntimeObject* control) {
    return (GetWindowLongA(ButtonWindow(control), GWL_STYLE) & BS_TYPEMASK) == static_cast<LONG>(BS_DEFPUSHBUTTON);
  }
  static bool Checked(RuntimeObject* control) {
    return SendMessageA(ButtonWindow(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
};

// The window's default and cancel buttons are the first (in pane order) with the flag that are
// enabled and shown; Return and Escape push them through their default action.
TEST_F(ButtonsTest, DefaultAndCancelButtonsAreTheFirstAvailable) {
  Open({{PushButton, Place("Hidden", 10, 10, 80, 24, {{"Default", "True"}, {"Visible", "False"}})},
        {PushButton, Place("OK", 100, 10, 80, 24, {{"Default", "True"}})},
        {PushButton, Place("Later", 190, 10, 80, 24, {{"Default", "True"}, {"Cancel", "True"}})},
        {PushButton, Place("Cancel", 280, 10, 80, 24, {{"Cancel", "True"}})}});
  RuntimeObject* ok = Control("OK");
  RuntimeObject* later = Control("Later");
  EXPECT_EQ(View()->DefaultButton(), AsControl(ok)->pane->firstChild);
  EXPECT_EQ(View()->CancelButton(), AsControl(later)->pane->firstChild);
  EXPECT_TRUE(pushButtonDefaultGetter(ok, 0));
  EXPECT_TRUE(pushButtonCancelGetter(later, 0));
  View()->DefaultButton()->PerformDefaultAction();
  View()->CancelButton()->PerformDefaultAction();
  EXPECT_EQ(Log(), (std::vector<std::string>{"OK Action", "Later Action"}));

  controlEnabledSetter(ok, 0, false);
  pushButtonCancelSetter(later, 0, false);
  EXPECT_EQ(View()->DefaultButton(), AsControl(later)->pane->firstChild);
  EXPECT_EQ(View()->CancelButton(), AsControl(Control("Cancel"))->pane->firstChild);
  EXPECT_FALSE(pushButtonCancelGetter(later, 0));
}

// The default look goes to the window's default button, or to the focused push button, which
// claims Return for itself; setting Default from code moves it.
TEST_F(ButtonsTest, TheDefaultLookFollowsTheFocusAndTheDefaultFlag) {
  Open({{PushButton, Place("OK", 10, 10, 80, 24, {{"Default", "True"}})},
        {PushButton, Place("Other", 100, 10, 80, 24)},
        {CheckBox, Place("Box", 10, 50, 100, 20)}});
  RuntimeObject* ok = Control("OK");
  RuntimeObject* other = Control("Other");
  EXPECT_TRUE(ShowsDefaultLook(ok));
  EXPECT_FALSE(ShowsDefaultLook(other));

  Click(other, 10, 10);
  Pane* focused = FocusedPane();
  EXPECT_EQ(focused, AsControl(other)->pane->firstChild);
  EXPECT_TRUE(focused->ClaimsReturn());
  EXPECT_EQ(View()->rememberedFocus, focused);
  EXPECT_TRUE(ShowsDefaultLook(other));
  EXPECT_FALSE(ShowsDefaultLook(ok));
  EXPECT_EQ(Log(), std::vector<std::string>{"Other Action"});

  Click(Control("Box"), 5, 10);  // a check box does not claim Return
  EXPECT_EQ(FocusedPane(), AsControl(Control("Box"))->pane->firstChild);
  EXPECT_TRUE(ShowsDefaultLook(ok));
  EXPECT_FALSE(ShowsDefaultLook(other));

  pushButtonDefaultSetter(ok, 0, false);
  pushButtonDefaultSetter(other, 0, true);
  EXPECT_FALSE(ShowsDefaultLook(ok));
  EXPECT_TRUE(ShowsDefaultLook(other));
}

// A control whose inner pane has the focus loses it before its Close event.
TEST_F(ButtonsTest, AFocusedButtonLosesTheFocusBeforeItCloses) {
  Open({{PushButton, Place("OK", 10, 10, 80, 24)}});
  RuntimeObject* ok = Control("OK");
  ClassRecord* logging = ok->classRecord;
  ClassRecord* watching = NewClassRecord(nullptr, sizeof(PushButtonObject));
  watching->superclass = FindClassByName("PushButton");
  windowtest::AddHandler(watching, "Close", [](RuntimeObject*) -> int32_t {
    Log().push_back(FocusedPane() ? "closing with the focus" : "closing without the focus");
    return 0;
  });
  ok->classRecord = watching;
  Click(ok, 10, 10);
  EXPECT_EQ(FocusedPane(), AsControl(ok)->pane->firstChild);
  RuntimeLockObject(ok);
  RuntimeCloseWindow(window_);
  EXPECT_EQ(Log(), std::vector<std::string>{"closing without the focus"});
  ok->classRecord = logging;
  RuntimeUnlockObject(ok);
}

// Space on a focused push button pushes it; the Win32 focus and the pane focus agree.
TEST_F(ButtonsTest, SpacePushesTheFocusedButton) {
  Open({{PushButton, Place("OK", 10, 10, 80, 24)}});
  RuntimeObject* ok = Control("OK");
  Pane* before = FocusedPane();
  RuntimeSetFocus(ok);  // the outer pane does not take the focus itself
  EXPECT_EQ(FocusedPane(), before);
  Pane* button = AsControl(ok)->pane->firstChild;
  RequestFocus(button);
  EXPECT_EQ(GetFocus(), button->handle);
  kwtesting::PressKey(VK_SPACE);
  kwtesting::PumpMessages();
  EXPECT_EQ(Log(), std::vector<std::string>{"OK Action"});
}

// A click toggles the check and raises Action once; setting Value raises Action too, even to
// the value it has; an Action handler changing the same box raises no second Action.
TEST_F(ButtonsTest, CheckBoxActionOnEveryChange) {
  Open({{CheckBox, Place("Box", 10, 10, 100, 20)}});
  RuntimeObject* box = Control("Box");
  Click(box, 5, 10);
  EXPECT_TRUE(checkBoxValueGetter(box, 0));
  EXPECT_TRUE(Checked(box));
  EXPECT_EQ(Log(), std::vector<std::string>{"Box Action"});
  checkBoxValueSetter(box, 0, true);
  checkBoxSetBoolean(box, false);
  EXPECT_FALSE(checkBoxGetBoolean(box));
  EXPECT_FALSE(Checked(box));
  EXPECT_EQ(Log(), (std::vector<std::string>{"Box Action", "Box Action", "Box Action"}));

  // The handler turns the box back on: the nested change shows, with no second Action.
  static RuntimeObject* reentered;
  reentered = box;
  ClassRecord* logging = box->classRecord;
  ClassRecord* turning = NewClassRecord(nullptr, sizeof(CheckBoxObject));
  turning->superclass = FindClassByName("CheckBox");
  windowtest::AddHandler(turning, "Action", [](RuntimeObject*) -> int32_t {
    Log().push_back("turned");
    checkBoxValueSetter(reentered, 0, true);
    return 0;
  });
  box->classRecord = turning;
  Log().clear();
  checkBoxValueSetter(box, 0, false);
  EXPECT_EQ(Log(), std::vector<std::string>{"turned"});
  EXPECT_TRUE(checkBoxValueGetter(box, 0));
  EXPECT_TRUE(Checked(box));
  box->classRecord = logging;
}

// A check box set before its pane exists changes only its field, and its pane starts checked.
TEST_F(ButtonsTest, ValuesSetBeforeThePaneAreAppliedAtCreation) {
  Open({{CheckBox, Place("Box", 10, 10, 100, 20, {{"Value", "True"}, {"Caption", "On"}})},
        {RadioButton, Place("Radio", 10, 40, 100, 20, {{"Value", "True"}})}});
  EXPECT_TRUE(Checked(Control("Box")));
  EXPECT_TRUE(Checked(Control("Radio")));
  char caption[8] = {};
  GetWindowTextA(ButtonWindow(Control("Box")), caption, sizeof caption);
  EXPECT_STREQ(caption, "On");
  EXPECT_TRUE(Log().empty());
}

// Radio buttons inside a group box form one group, those outside another, and those on another
// tab of a tab panel a third: checking one unchecks only its own group.
TEST_F(ButtonsTest, RadioGroupsAreExclusiveWithinTheirEnclosure) {
  Open({{GroupBox, Place("Group", 10, 10, 150, 100, {{"Caption", "Group"}})},
        {RadioButton, Place("InA", 20, 30, 100, 20, {{"Value", "True"}})},
        {RadioButton, Place("InB", 20, 60, 100, 20)},
        {RadioButton, Place("OutA", 200, 30, 100, 20, {{"Value", "True"}})},
        {RadioButton, Place("OutB", 200, 60, 100, 20)},
        {RadioButton, Place("OtherTab", 200, 90, 100, 20, {{"Value", "True"}, {"TabPanelIndex", "1"}})}});
  Click(Control("InB"), 5, 10);
  EXPECT_EQ(Log(), std::vector<std::string>{"InB Action"});
  const struct {
    const char* name;
    bool checked;
  } expected[] = {{"InA", false}, {"InB", true}, {"OutA", true}, {"OutB", false}, {"OtherTab", true}};
  for (const auto& row : expected) {
    EXPECT_EQ(Checked(Control(row.name)), row.checked) << row.name;
    EXPECT_EQ(radioValueGetter(Control(row.name), 0), row.checked) << row.name;
  }
  radioValueSetter(Control("OutB"), 0, true);
  EXPECT_FALSE(radioValueGetter(Control("OutA"), 0));
  EXPECT_TRUE(radioValueGetter(Control("OtherTab"), 0));
  radioValueSetter(Control("OutB"), 0, false);  // unchecking raises nothing
  EXPECT_FALSE(Checked(Control("OutB")));
  EXPECT_EQ(Log(), (std::vector<std::string>{"InB Action", "OutB Action"}));
}

// Tab stops at the checked radio button of a group only, but a click focuses any.
TEST_F(ButtonsTest, OnlyTheCheckedRadioButtonTakesTheFocusByRequest) {
  Open(
      {{RadioButton, Place("On", 10, 10, 100, 20, {{"Value", "True"}})}, {RadioButton, Place("Off", 10, 40, 100, 20)}});
  Pane* on = AsControl(Control("On"))->pane->firstChild;
  Pane* off = AsControl(Control("Off"))->pane->firstChild;
  EXPECT_TRUE(on->AcceptsFocus());
  EXPECT_FALSE(off->AcceptsFocus());
  POINT point = kwtesting::ScreenPoint(off->handle, 5, 10);
  kwtesting::PressMouseButton(point.x, point.y);
  kwtesting::PumpMessages();
  EXPECT_EQ(FocusedPane(), off);  // focused by the press, before the click checks it
  kwtesting::ReleaseMouseButton(point.x, point.y);
  kwtesting::PumpMessages();
  EXPECT_TRUE(off->AcceptsFocus());
  EXPECT_FALSE(on->AcceptsFocus());
}

// Caption and font properties reach the native button; moving the control moves both panes.
TEST_F(ButtonsTest, CaptionFontAndBoundsReachTheButtonWindow) {
  Open({{PushButton, Place("OK", 10, 10, 80, 24, {{"TextFont", "Arial"}, {"TextSize", "14"}})}});
  RuntimeObject* ok = Control("OK");
  RuntimeString* caption = StringFromCString("Go");
  pushButtonTitleSetter(ok, 0, caption);
  StringRelease(caption);
  char text[8] = {};
  GetWindowTextA(ButtonWindow(ok), text, sizeof text);
  EXPECT_STREQ(text, "Go");
  HFONT before = reinterpret_cast<HFONT>(SendMessageA(ButtonWindow(ok), WM_GETFONT, 0, 0));
  pushButtonBoldSetter(ok, 0, true);
  HFONT bold = reinterpret_cast<HFONT>(SendMessageA(ButtonWindow(ok), WM_GETFONT, 0, 0));
  EXPECT_NE(bold, before);
  LOGFONTA font = {};
  GetObjectA(bold, sizeof font, &font);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfHeight, -14);
  EXPECT_TRUE(pushButtonBoldGetter(ok, 0));
  EXPECT_EQ(pushButtonTextSizeGetter(ok, 0), 14);

  ctlPosSetter(ok, LeftSelector, 40);
  Pane* inner = AsControl(ok)->pane->firstChild;
  EXPECT_EQ(inner->bounds, AsControl(ok)->bounds);
  RECT place;
  GetWindowRect(inner->handle, &place);
  POINT expected = kwtesting::ScreenPoint(View()->handle, 40, 10);
  EXPECT_EQ(place.left, expected.x);
  EXPECT_EQ(place.top, expected.y);
}

}  // namespace
