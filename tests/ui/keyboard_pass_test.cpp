#include <gtest/gtest.h>

#include "input_test_support.h"
#include "ui/current_message.h"
#include "ui/keyboard_pass.h"

namespace {

using inputtest::InputTest;
using inputtest::Log;
using inputtest::PaneRole;
using inputtest::Roles;
using inputtest::TheWindowRole;
using Strings = std::vector<std::string>;

constexpr unsigned Shift = kwtesting::ShiftKey;
constexpr unsigned Control = kwtesting::ControlKey;

class KeyboardPassTest : public InputTest {
 protected:
  // Presses and releases the key with the modifier keys held around it, as a keyboard does, and
  // takes every message it makes the way the main loop does: the keyboard pass first, then
  // translation and dispatch of what the pass left. Returns what the pass answered for the key.
  static bool PressThroughPass(int virtualKey, unsigned modifiers = 0) {
    kwtesting::PressKey(virtualKey, modifiers);
    bool answer = false;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      bool consumed = TheMainLoopHooks().keyboardPass(message);
      if (message.message == WM_KEYDOWN && static_cast<int>(message.wParam) == virtualKey) answer = consumed;
      if (!consumed) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
    // Modifier keys reach the focused pane too; the tests look at the key itself.
    std::erase_if(Log(), [](const std::string& line) {
      return line.find(" key 16 ") != std::string::npos || line.find(" key 17 ") != std::string::npos ||
             line.find("KeyDown 16") != std::string::npos || line.find("KeyDown 17") != std::string::npos;
    });
    return answer;
  }

  // Four focusable fields with one that refuses the focus between them.
  RuntimeObject* OpenFields() {
    for (const char* name : {"First", "Second", "Third", "Last"}) Roles()[name].acceptsFocus = true;
    return OpenWindow({{InputControl, "First", 10, 10, 80, 20},
                       {InputControl, "Label", 10, 40, 80, 20},
                       {InputControl, "Second", 10, 70, 80, 20},
                       {InputControl, "Third", 10, 100, 80, 20},
                       {InputControl, "Last", 10, 130, 80, 20}});
  }

  void Focus(RuntimeObject* window, const char* name) {
    ChangeFocus(PaneNamed(window, name));
    Log().clear();
  }
};

TEST_F(KeyboardPassTest, NavigationKeysAreTranslatedAndOthersPassUnchanged) {
  const struct {
    int virtualKey;
    int key;
  } keys[] = {{VK_PRIOR, 11}, {VK_NEXT, 12}, {VK_END, 4},    {VK_HOME, 1},      {VK_LEFT, 28}, {VK_RIGHT, 29},
              {VK_UP, 30},    {VK_DOWN, 31}, {'A', 'A'},     {VK_DELETE, 0x2E}, {VK_F1, 0x70}};
  for (const auto& row : keys) EXPECT_EQ(TranslatedKey(row.virtualKey), row.key) << row.virtualKey;
}

// The focused pane hears the key first, translated and with the modifiers; the window's KeyDown
// next (with the same key); each of them may take it.
TEST_F(KeyboardPassTest, TheFocusedPaneThenTheWindowHearTheKey) {
  Roles()["Field"] = {.acceptsFocus = true, .takesKey = 'X'};
  RuntimeObject* window = OpenWindow({{InputControl, "Field", 10, 10, 80, 20}});
  TheWindowRole().takesKey = 'Q';
  Focus(window, "Field");
  const struct {
    int virtualKey;
    unsigned modifiers;
    bool handled;
    Strings log;
  } cases[] = {
      {VK_LEFT, 0, false, {"Field key 28 modifiers 0", "Window KeyDown 28"}},
      {VK_NEXT, Shift, false, {"Field key 12 modifiers 1", "Window KeyDown 12"}},
      {'B', Shift | Control, false, {"Field key 66 modifiers 3", "Window KeyDown 66"}},
      {'X', Control, true, {"Field key 88 modifiers 2"}},
      {'Q', 0, true, {"Field key 81 modifiers 0", "Window KeyDown 81"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.virtualKey);
    Log().clear();
    EXPECT_EQ(PressThroughPass(row.virtualKey, row.modifiers), row.handled);
    EXPECT_EQ(Log(), row.log);
  }
  RuntimeUnlockObject(window);
}

// A window without focusable controls has the focus itself: its KeyDown hears the key once.
TEST_F(KeyboardPassTest, AWindowWithTheFocusHearsEachKeyOnce) {
  RuntimeObject* window = OpenWindow({{InputControl, "Label", 10, 10, 80, 20}});
  ASSERT_EQ(FocusedPane(), AsWindow(window)->view);
  TheWindowRole().takesKey = 'Z';
  EXPECT_FALSE(PressThroughPass(VK_HOME));
  EXPECT_TRUE(PressThroughPass('Z'));
  EXPECT_EQ(Log(), (Strings{"Window KeyDown 1", "Window KeyDown 90"}));
  RuntimeUnlockObject(window);
}

TEST_F(KeyboardPassTest, TabWalksTheFocusablePanesAndWrapsBothWays) {
  RuntimeObject* window = OpenFields();
  const struct {
    const char* from;
    unsigned modifiers;
    const char* to;
  } cases[] = {
      {"First", 0, "Second"},      // the pane that refuses the focus is passed over
      {"Third", 0, "Last"},        //
      {"Last", 0, "First"},        // wraps to the first
      {"First", Shift, "Last"},    // wraps to the last
      {"Second", Shift, "First"},  //
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.from) + (row.modifiers ? " Shift+Tab" : " Tab"));
    Focus(window, row.from);
    EXPECT_TRUE(PressThroughPass(VK_TAB, row.modifiers));
    EXPECT_EQ(FocusedPane(), PaneNamed(window, row.to));
    EXPECT_EQ(AsWindow(window)->view->rememberedFocus, PaneNamed(window, row.to));
    std::string from = row.from, to = row.to, modifiers = std::to_string(row.modifiers);
    // The new pane is told it is entered by Tab before it gains the focus.
    EXPECT_EQ(Log(), (Strings{from + " key 9 modifiers " + modifiers, "Window KeyDown 9", to + " tab", from + " lose",
                              to + " gain"}));
  }
  RuntimeUnlockObject(window);
}

TEST_F(KeyboardPassTest, ControlTabIsPassedOnAndALoneFocusablePaneKeepsTheFocus) {
  RuntimeObject* window = OpenFields();
  Focus(window, "Second");
  EXPECT_FALSE(PressThroughPass(VK_TAB, Control));
  EXPECT_EQ(FocusedPane(), PaneNamed(window, "Second"));
  EXPECT_EQ(Log(), (Strings{"Second key 9 modifiers 2", "Window KeyDown 9"}));

  for (const char* name : {"First", "Third", "Last"}) PaneNamed(window, name)->acceptsFocus = false;
  Log().clear();
  EXPECT_FALSE(PressThroughPass(VK_TAB));
  EXPECT_EQ(FocusedPane(), PaneNamed(window, "Second"));
  RuntimeUnlockObject(window);
}

TEST_F(KeyboardPassTest, ReturnPressesTheDefaultButtonUnlessTheFocusedPaneClaimsIt) {
  Roles()["Notes"] = {.acceptsFocus = true, .claimsReturn = true};
  Roles()["Name"] = {.acceptsFocus = true};
  Roles()["OK"] = {.isDefault = true};
  Roles()["Cancel"] = {.isCancel = true};
  RuntimeObject* window = OpenWindow({{InputControl, "Name", 10, 10, 80, 20},
                                      {InputControl, "Notes", 10, 40, 80, 60},
                                      {InputControl, "OK", 200, 160, 80, 20},
                                      {InputControl, "Cancel", 100, 160, 80, 20}});
  Focus(window, "Name");
  EXPECT_TRUE(PressThroughPass(VK_RETURN));
  EXPECT_EQ(Log(), (Strings{"Name key 13 modifiers 0", "Window KeyDown 13", "OK action"}));
  Focus(window, "Notes");
  EXPECT_TRUE(PressThroughPass(VK_RETURN));
  EXPECT_EQ(Log(), (Strings{"Notes key 13 modifiers 0", "Window KeyDown 13", "Notes action"}));
  Focus(window, "Name");
  EXPECT_TRUE(PressThroughPass(VK_ESCAPE));
  EXPECT_EQ(Log(), (Strings{"Name key 27 modifiers 0", "Window KeyDown 27", "Cancel action"}));

  // A hidden default button is no default button: Return is passed on.
  PaneNamed(window, "OK")->SetVisible(false);
  Log().clear();
  EXPECT_FALSE(PressThroughPass(VK_RETURN));
  EXPECT_EQ(Log(), (Strings{"Name key 13 modifiers 0", "Window KeyDown 13"}));
  RuntimeUnlockObject(window);
}

TEST_F(KeyboardPassTest, EscapeWithoutACancelButtonIsStillHandled) {
  RuntimeObject* window = OpenFields();
  Focus(window, "First");
  EXPECT_TRUE(PressThroughPass(VK_ESCAPE));
  EXPECT_FALSE(PressThroughPass(VK_RETURN));  // no default button
  EXPECT_FALSE(PressThroughPass('K'));
  RuntimeUnlockObject(window);
}

// A handler that closes the window stops the pass: the key counts as handled and nothing later
// in the pass runs.
TEST_F(KeyboardPassTest, APassWhoseHandlerClosesTheWindowStopsThere) {
  const struct {
    const char* closer;  // the pane whose key handling or action closes the window, or the window
    int virtualKey;
    Strings log;
  } cases[] = {
      {"Field", 'A', {"Field key 65 modifiers 0", "Field lose", "Window Close"}},
      {"window", 'A', {"Field key 65 modifiers 0", "Window KeyDown 65", "Field lose", "Window Close"}},
      {"OK", VK_RETURN, {"Field key 13 modifiers 0", "Window KeyDown 13", "OK action", "Field lose", "Window Close"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.closer);
    Roles().clear();
    Roles()["Field"] = {.acceptsFocus = true};
    Roles()["OK"] = {.isDefault = true};
    if (row.closer != std::string("window")) Roles()[row.closer].closesWindow = true;
    TheWindowRole().closeOn = row.closer == std::string("window") ? "Window KeyDown 65" : "";
    RuntimeObject* window = OpenWindow({{InputControl, "Field", 10, 10, 80, 20}, {InputControl, "OK", 200, 160, 80, 20}});
    Focus(window, "Field");
    kwtesting::PressKey(row.virtualKey);
    RunEngineLoop();
    EXPECT_EQ(AsWindow(window)->view, nullptr);
    EXPECT_EQ(Log(), row.log);
    RuntimeUnlockObject(window);
  }
}

TEST_F(KeyboardPassTest, OnlyKeyPressesOfEngineWindowsArePassed) {
  RuntimeObject* window = OpenFields();
  Focus(window, "First");
  MSG up = {HandleOf(window), WM_KEYUP, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_FALSE(KeyboardPass(up));
  MSG character = {HandleOf(window), WM_CHAR, 27, 0, 0, {0, 0}};
  EXPECT_FALSE(KeyboardPass(character));
  // A popup the window owns is not part of it, though GetParent names the owner.
  HWND owned = CreateWindowExA(0, "KW_Pane", "", WS_POPUP, 0, 0, 10, 10, HandleOf(window), nullptr, nullptr, nullptr);
  ASSERT_EQ(GetParent(owned), HandleOf(window));
  MSG elsewhere = {owned, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_FALSE(KeyboardPass(elsewhere));
  DestroyWindow(owned);
  // A key for a control's own window belongs to the control's top-level window.
  MSG fromPane = {PaneNamed(window, "First")->handle, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_TRUE(KeyboardPass(fromPane));
  EXPECT_EQ(Log(), (Strings{"First key 27 modifiers 0", "Window KeyDown 27"}));
  RuntimeUnlockObject(window);
}

}  // namespace
