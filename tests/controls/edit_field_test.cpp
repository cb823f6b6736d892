/*
 * Exercises the EditField control against live native edit and rich-edit windows. It covers which
 * native control each Styled and MultiLine combination makes, the selection and character-format
 * properties, what a field keeps without a native control, the order of KeyDown, TextChange,
 * SelChange and focus events, the Edit menu's enabling and commands through the clipboard, and
 * saving and opening text files. The EditFieldTest fixture registers four project classes once
 * into a static array and installs them again for every test. Open builds a window block of
 * stacked fields and pumps messages so the window is shown and focused. The handlers append to the
 * shared Log, which tests clear just before the steps they check.
 */
#include "controls/edit_field.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/native_edit_control.h"
#include "files/folder_item.h"
#include "menu_test_support.h"
#include "platform/testing/testing.h"
#include "ui/control_services.h"
#include "ui/control_table.h"
#include "ui/menu_bar_reader.h"
#include "ui/menu_commands.h"
#include "ui/menu_item.h"
#include "ui/menu_model.h"
#include "ui/pane_state.h"
#include "window_test_support.h"

namespace {

using uitest::Log;
using windowtest::ControlDescription;
using windowtest::Pairs;
using windowtest::WindowBlock;

// Takes a string the caller owns, copies its text into a std::string and then releases it, so a
// getter's result can be compared inline and is released exactly once.
std::string Text(RuntimeString* text) {
  std::string result = StringCText(text);
  StringRelease(text);
  return result;
}

// The field's name prefixes every log entry, so an expected sequence such as "F TextChange" names
// the field that raised it.
std::string NameOf(RuntimeObject* field) { return StringCText(AsControl(field)->name); }

// The logging field's handlers. A TextChange handler may set the field's text again; a KeyDown
// handler consumes the key "x".
bool& SetTextInTextChange() {
  // A function-local static that SetUp resets, so a test that turns it on cannot leak the
  // behaviour into the next test.
  static bool set = false;
  return set;
}
// When the flag is set, the handler assigns "replaced" through the same setter the tests use;
// AChangeHandlerChangingTheFieldDoesNotRaiseItself checks that this nested assignment logs no
// second TextChange.
int32_t LogTextChange(RuntimeObject* field) {
  Log().push_back(NameOf(field) + " TextChange");
  if (SetTextInTextChange()) {
    RuntimeString* text = StringFromCString("replaced");
    editTextSetter(field, 0, text);
    StringRelease(text);
  }
  return 0;
}
int32_t LogSelChange(RuntimeObject* field) {
  Log().push_back(NameOf(field) + " SelChange");
  return 0;
}
int32_t LogGotFocus(RuntimeObject* field) {
  Log().push_back(NameOf(field) + " GotFocus");
  return 0;
}
int32_t LogLostFocus(RuntimeObject* field) {
  Log().push_back(NameOf(field) + " LostFocus");
  return 0;
}
// The key arrives as a runtime string; returning 1 only for "x" makes
// TypedKeysReachKeyDownWhichMayConsumeThem see "x" logged but left out of the text.
int32_t LogKeyDown(RuntimeObject* field, void* key) {
  std::string text = StringCText(static_cast<RuntimeString*>(key));
  Log().push_back(NameOf(field) + " KeyDown " + text);
  return text == "x";
}

// Wraps the name in a runtime string for AddEventHandler and releases it afterwards.
void AddHandler(ClassRecord* classRecord, const char* name, void* entry) {
  RuntimeString* text = StringFromCString(name);
  AddEventHandler(classRecord, text, entry, 0);
  StringRelease(text);
}

// Returns 1 to report the command handled; TheFieldsOwnMenuHandlerComesFirst then finds the
// clipboard untouched, so the field's standard copy did not also run.
int32_t CopyHandledByField(RuntimeObject* field) {
  Log().push_back(NameOf(field) + " handles EditCopy");
  return 1;
}

// Project classes: 0 Window, 1 an EditField subclass whose handlers log, 2 MenuItem, 3 a class
// derived from the logging field with its own menu handler of "EditCopy".
class EditFieldTest : public ::testing::Test {
 protected:
  // These indices follow the order of the classes array given to SetProjectClasses, and they are
  // the class numbers written into window blocks.
  enum { PlainWindow = 0, LoggingField = 1, PlainMenuItem = 2, CopyingField = 3 };

  // The system and class registrations run in every test, but the project class records are built
  // only while classes[0] is still null, because the static array outlives each test.
  // SetProjectClasses then installs all four each time.
  void SetUp() override {
    InstallWindowSystem();
    RegisterPaneWindowClasses();
    RegisterWindowClasses();
    RegisterEditFieldClass();
    RegisterMenuItemClasses();
    Log().clear();
    SetTextInTextChange() = false;
    if (classes[0] == nullptr) {
      classes[0] = WindowClass();
      // A fresh record the size of an EditFieldObject, whose superclass is EditField, so it keeps
      // the field's behaviour and adds only the logging handlers.
      classes[1] = NewClassRecord(nullptr, sizeof(EditFieldObject));
      classes[1]->superclass = EditFieldClass();
      AddHandler(classes[1], "TextChange", CodeAddress(LogTextChange));
      AddHandler(classes[1], "SelChange", CodeAddress(LogSelChange));
      AddHandler(classes[1], "GotFocus", CodeAddress(LogGotFocus));
      AddHandler(classes[1], "LostFocus", CodeAddress(LogLostFocus));
      AddHandler(classes[1], "KeyDown", CodeAddress(LogKeyDown));
      classes[2] = FindClassByName("MenuItem");
      // Derives from the logging class rather than from EditField, so this field logs the same
      // events and also answers EditCopy itself.
      classes[3] = NewClassRecord(nullptr, sizeof(EditFieldObject));
      classes[3]->superclass = classes[1];
      RuntimeString* copy = StringFromCString("EditCopy");
      AddMenuHandler(classes[3], copy, CodeAddress(CopyHandledByField));
      StringRelease(copy);
    }
    SetProjectClasses(classes, 4);
  }

  // Closing every window and the menu bar must leave no pane holding focus; the check catches a
  // field that stays focused after its window has gone.
  void TearDown() override {
    CloseAllWindows();
    DestroyMenuBar();
    EXPECT_EQ(FocusedPane(), nullptr);
  }

  // A window with one field per description, each 200 by 24 below the one before.
  RuntimeObject* Open(const std::vector<Pairs>& fields, int32_t fieldClass = LoggingField) {
    // Top starts at 10 and grows by 40, so three fields sit at tops 10, 50 and 90 with 16 pixels
    // between them. Each description's pairs are appended after the defaults.
    std::vector<ControlDescription> controls;
    int top = 10;
    for (const Pairs& properties : fields) {
      Pairs all = {{"Left", "10"}, {"Top", std::to_string(top)}, {"Width", "200"}, {"Height", "24"}};
      all.insert(all.end(), properties.begin(), properties.end());
      controls.push_back({fieldClass, all});
      top += 40;
    }
    std::vector<uint8_t> block =
        WindowBlock(PlainWindow, {{"Title", "Fields"}, {"Width", "300"}, {"Height", "300"}}, controls);
    // Synchronising and pumping before returning means the native controls exist and activation
    // has already focused the first field, which is why EachKind expects exactly one "Field
    // GotFocus".
    RuntimeObject* window = RuntimeCreateWindow(block.data(), nullptr);
    SynchroniseWindows();  // shown and activated
    kwtesting::PumpMessages();
    return window;
  }

  // Fields sit in the control table in the order of the descriptions given to Open.
  static RuntimeObject* Field(RuntimeObject* window, int32_t index) {
    return ControlTableAt(AsWindow(window)->controlTable, index);
  }
  // The control's pane viewed as a NativeEditControl; EachKind asserts that it is not null once
  // the window is open, and Handle reads its native window.
  static NativeEditControl* Native(RuntimeObject* field) { return AsNativeEditControl(AsControl(field)->pane); }
  static HWND Handle(RuntimeObject* field) { return Native(field)->handle; }

  // Goes through editTextSetter, so unlike Select it raises TextChange.
  static void SetText(RuntimeObject* field, const char* text) {
    RuntimeString* value = StringFromCString(text);
    editTextSetter(field, 0, value);
    StringRelease(value);
  }
  // Talks to the native control directly, bypassing the property setters. A rich edit takes a
  // CHARRANGE through EM_EXSETSEL, while a plain edit takes start and end as the two message
  // parameters.
  static void Select(RuntimeObject* field, int32_t start, int32_t end) {
    if (Native(field)->IsRich()) {
      CHARRANGE range = {start, end};
      SendMessageA(Handle(field), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    } else {
      SendMessageA(Handle(field), EM_SETSEL, start, end);
    }
  }
  // Returns the selection as (start, end), with end computed as SelStart plus SelLength; after
  // SelStart 10 and SelLength 3 it reads {10, 13}.
  static std::pair<int32_t, int32_t> Selection(RuntimeObject* field) {
    return {editSelStartGetter(field, 0), editSelStartGetter(field, 0) + editSelLengthGetter(field, 0)};
  }

  // Shared by every test of the fixture and its subclasses; filled during the first SetUp.
  static ClassRecord* classes[4];
};

ClassRecord* EditFieldTest::classes[4];

TEST_F(EditFieldTest, EachKindMakesItsNativeControlAndOpeningRaisesNoChange) {
  // Style holds bits that must all be set and absentStyle bits that must all be clear, while
  // extendedStyle is the expected WS_EX_CLIENTEDGE value, which follows Border. Only the
  // neither-styled-nor-multi-line row makes an EDIT; the other three make RichEdit.
  const struct {
    const char* styled;
    const char* multiLine;
    const char* border;
    const char* className;
    DWORD style;
    DWORD absentStyle;
    DWORD extendedStyle;
  } kinds[] = {
      // A rich edit control shows the vertical bar it was made with only while its text
      // overflows: with this short text WS_VSCROLL is clear.
      {"False", "False", "True", "EDIT", ES_AUTOHSCROLL, ES_MULTILINE | WS_VSCROLL, WS_EX_CLIENTEDGE},
      {"False", "True", "False", "RichEdit", ES_MULTILINE | ES_AUTOVSCROLL, ES_AUTOHSCROLL | WS_VSCROLL, 0},
      {"True", "False", "True", "RichEdit", ES_AUTOHSCROLL, ES_MULTILINE | WS_VSCROLL, WS_EX_CLIENTEDGE},
      {"True", "True", "False", "RichEdit", ES_MULTILINE | ES_AUTOVSCROLL, ES_AUTOHSCROLL | WS_VSCROLL, 0},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(std::string("Styled ") + kind.styled + ", MultiLine " + kind.multiLine);
    // Cleared for each kind, because the previous window's close and the new window's focus would
    // otherwise add entries.
    Log().clear();
    RuntimeObject* window = Open({{{"Name", "Field"},
                                   {"Styled", kind.styled},
                                   {"MultiLine", kind.multiLine},
                                   {"Border", kind.border},
                                   {"Text", "first text"},
                                   {"BackColor", "16777215"}}});
    RuntimeObject* field = Field(window, 0);
    ASSERT_NE(Native(field), nullptr);
    kwtesting::WindowDescription description;
    ASSERT_TRUE(kwtesting::DescribeWindow(Handle(field), &description));
    EXPECT_EQ(description.className, kind.className);
    DWORD style = static_cast<DWORD>(GetWindowLongA(Handle(field), GWL_STYLE));
    EXPECT_EQ(style & kind.style, kind.style);
    EXPECT_EQ(style & kind.absentStyle, 0u);
    // Masking with WS_EX_CLIENTEDGE and comparing to the row's value checks both that Border
    // "True" sets the edge and that "False" leaves it clear.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(Handle(field), GWL_EXSTYLE)) & WS_EX_CLIENTEDGE, kind.extendedStyle);
    EXPECT_EQ(Text(editTextGetter(field, 0)), "first text");
    EXPECT_EQ(editTextStyleDataGetter(field, 0), nullptr);
    // The window's activation focuses its first field; the initial text raised nothing.
    EXPECT_EQ(Log(), std::vector<std::string>{"Field GotFocus"});
    RuntimeCloseWindow(window);
  }
}

// The four kinds side by side, with a bold selection in the styled one, saved for a look at
// build/*/tests/controls/edit_fields.png.
TEST_F(EditFieldTest, FieldsDrawTheirTextFontsAndFormats) {
  // In the styled field, characters 8 to 12 of "styled, bold part" are "bold". The selection is
  // collapsed before pumping so the saved image shows the formatting without a highlight over it.
  RuntimeObject* window = Open({{{"Name", "Plain"}, {"Border", "True"}, {"Text", "plain single line"}},
                                {{"Name", "Styled"},
                                 {"Styled", "True"},
                                 {"Border", "True"},
                                 {"BackColor", "16777215"},
                                 {"Text", "styled, bold part"},
                                 {"TextFont", "Arial"},
                                 {"TextSize", "12"}},
                                {{"Name", "Many"},
                                 {"MultiLine", "True"},
                                 {"Border", "True"},
                                 {"BackColor", "16777215"},
                                 {"Text", "two\r\nlines"},
                                 {"Height", "40"}}});
  RuntimeObject* styled = Field(window, 1);
  Select(styled, 8, 12);
  editSelBoldSetter(styled, 0, true);
  editSelTextColorSetter(styled, 0, 0xC00000);
  Select(styled, 0, 0);
  kwtesting::PumpMessages();
  uint32_t pixel = 0;
  ASSERT_TRUE(kwtesting::ReadWindowPixel(Handle(styled), 3, 3, &pixel));
  // BackColor 16777215 equals 0xFFFFFF, so a pixel near the corner of the styled field reads that
  // colour.
  EXPECT_EQ(pixel, 0xFFFFFFu);  // the back colour
  EXPECT_TRUE(kwtesting::SaveWindowPng(AsWindow(window)->view->handle, "edit_fields.png"));
}

// Setting SelStart keeps the old end when the new start lies before it, and otherwise leaves an
// empty selection at the new start; setting SelLength keeps the start. Each setter reports one
// selection change; setting SelText reports one text change and then one selection change.
TEST_F(EditFieldTest, SelectionSettersFollowTheirRulesInBothKinds) {
  // Starting from 2..5 in the 13-character "Hello world!!": SelStart 10 lies past the old end 5,
  // giving 10..10; SelLength 3 gives 10..13; SelStart 1 lies before 13 and keeps it, giving 1..13;
  // SelLength -4 collapses to 1..1; SelStart 99 is clamped to the text's end, 13.
  for (const char* styled : {"False", "True"}) {
    SCOPED_TRACE(std::string("Styled ") + styled);
    RuntimeObject* window = Open({{{"Name", "F"}, {"Styled", styled}, {"Text", "Hello world!!"}}});
    RuntimeObject* field = Field(window, 0);
    Select(field, 2, 5);
    Log().clear();
    editSelStartSetter(field, 0, 10);
    EXPECT_EQ(Selection(field), (std::pair<int32_t, int32_t>{10, 10}));
    editSelLengthSetter(field, 0, 3);
    EXPECT_EQ(Selection(field), (std::pair<int32_t, int32_t>{10, 13}));
    editSelStartSetter(field, 0, 1);
    EXPECT_EQ(Selection(field), (std::pair<int32_t, int32_t>{1, 13}));
    editSelLengthSetter(field, 0, -4);
    EXPECT_EQ(Selection(field), (std::pair<int32_t, int32_t>{1, 1}));
    editSelStartSetter(field, 0, 99);
    EXPECT_EQ(Selection(field), (std::pair<int32_t, int32_t>{13, 13}));
    EXPECT_EQ(Log(), std::vector<std::string>(5, "F SelChange"));

    // Positions 5 to 8 hold " wo", so replacing them with "-XYZ-" leaves "Hello" + "-XYZ-" +
    // "rld!!".
    Select(field, 5, 8);
    EXPECT_EQ(Text(editSelTextGetter(field, 0)), " wo");
    Log().clear();
    RuntimeString* replacement = StringFromCString("-XYZ-");
    editSelTextSetter(field, 0, replacement);
    StringRelease(replacement);
    EXPECT_EQ(Text(editTextGetter(field, 0)), "Hello-XYZ-rld!!");
    EXPECT_EQ(Log(), (std::vector<std::string>{"F TextChange", "F SelChange"}));
    RuntimeCloseWindow(window);
  }
}

// Unformatted text reads as plain, and setting SelPlain clears bold, italic and underline
// together. The toggles flip bold each call.
TEST_F(EditFieldTest, CharacterFormatsOfTheSelectionReadBack) {
  RuntimeObject* window = Open({{{"Name", "F"}, {"Styled", "True"}, {"Text", "styled text here"}}});
  RuntimeObject* field = Field(window, 0);
  Select(field, 0, 6);
  EXPECT_TRUE(editSelPlainGetter(field, 0));
  editSelBoldSetter(field, 0, true);
  EXPECT_TRUE(editSelBoldGetter(field, 0));
  EXPECT_FALSE(editSelPlainGetter(field, 0));
  editSelItalicSetter(field, 0, true);
  editSelUnderlineSetter(field, 0, true);
  EXPECT_TRUE(editSelItalicGetter(field, 0));
  EXPECT_TRUE(editSelUnderlineGetter(field, 0));
  editSelPlainSetter(field, 0, true);
  EXPECT_TRUE(editSelPlainGetter(field, 0));
  EXPECT_FALSE(editSelBoldGetter(field, 0));

  editToggleSelectionBold(field);
  EXPECT_TRUE(editSelBoldGetter(field, 0));
  editToggleSelectionBold(field);
  EXPECT_FALSE(editSelBoldGetter(field, 0));

  editSelTextSizeSetter(field, 0, 12);
  EXPECT_EQ(editSelTextSizeGetter(field, 0), 12);
  editSelTextColorSetter(field, 0, 0xFF0000);
  EXPECT_EQ(editSelTextColorGetter(field, 0), 0xFF0000);
  RuntimeString* face = StringFromCString("Courier New");
  editSelTextFontSetter(field, 0, face);
  StringRelease(face);
  EXPECT_EQ(Text(editSelTextFontGetter(field, 0)), "Courier New");

  // Half bold: the selection does not agree, so SelBold and SelPlain both read false; sizes and
  // colours that differ read 0.
  Select(field, 3, 6);
  // At this point 0..6 carry size 12, the colour and the face, and 3..6 now also carry bold and
  // size 20, while 6..10 were never formatted. Reading 0..10 therefore mixes bold, sizes and
  // colours, so bold and plain read false and size and colour read 0.
  editSelBoldSetter(field, 0, true);
  editSelTextSizeSetter(field, 0, 20);
  Select(field, 0, 10);
  EXPECT_FALSE(editSelBoldGetter(field, 0));
  EXPECT_FALSE(editSelPlainGetter(field, 0));
  EXPECT_EQ(editSelTextSizeGetter(field, 0), 0);
  EXPECT_EQ(editSelTextColorGetter(field, 0), 0);

  // Outline, shadow, condense and extend have no form.
  editSelOutlineSetter(field, 0, true);
  editToggleSelectionShadow(field);
  EXPECT_FALSE(editSelOutlineGetter(field, 0));
  EXPECT_FALSE(editSelShadowGetter(field, 0));
  EXPECT_FALSE(editSelCondenseGetter(field, 0));
  EXPECT_FALSE(editSelExtendGetter(field, 0));
  EXPECT_EQ(Text(editTextGetter(field, 0)), "styled text here");
}

// Without a native control (before the window opens and after it closes) the setters only
// store and the selection reads empty; typing never changes the stored Text.
TEST_F(EditFieldTest, WithoutANativeControlPropertiesAreOnlyStored) {
  // A bare instance belongs to no window and has no native control. Text, ReadOnly and LimitText
  // read back as stored, but SelStart 3 and SelBold leave nothing: the selection reads 0, 0 and
  // null, and bold reads false.
  RuntimeObject* field = NewInstance(classes[LoggingField]);
  SetText(field, "stored");
  editSelStartSetter(field, 0, 3);
  editSelBoldSetter(field, 0, true);
  editReadOnlySetter(field, 0, true);
  editLimitTextSetter(field, 0, 40);
  EXPECT_EQ(Text(editTextGetter(field, 0)), "stored");
  EXPECT_EQ(editSelStartGetter(field, 0), 0);
  EXPECT_EQ(editSelLengthGetter(field, 0), 0);
  EXPECT_EQ(editSelTextGetter(field, 0), nullptr);
  EXPECT_FALSE(editSelBoldGetter(field, 0));
  EXPECT_TRUE(editReadOnlyGetter(field, 0));
  EXPECT_EQ(editLimitTextGetter(field, 0), 40);
  RuntimeUnlockObject(field);

  RuntimeObject* window = Open({{{"Name", "F"}, {"Text", "abc"}}});
  field = Field(window, 0);
  // Locked before the window closes and unlocked at the end, bracketing the reads made after
  // RuntimeCloseWindow.
  RuntimeLockObject(field);
  RuntimeSetFocus(field);
  // The caret goes to the end of "abc", so the typed "def" is appended.
  SendMessageA(Handle(field), EM_SETSEL, 3, 3);
  ASSERT_TRUE(kwtesting::TypeText("def"));
  kwtesting::PumpMessages();
  EXPECT_EQ(Text(editTextGetter(field, 0)), "abcdef");
  RuntimeCloseWindow(window);
  EXPECT_EQ(AsControl(field)->pane, nullptr);
  EXPECT_EQ(AsEditField(field)->sink, nullptr);
  // After closing, the pane and sink are cleared and Text reads the "abc" from the window block,
  // not the "abcdef" the live control held.
  EXPECT_EQ(Text(editTextGetter(field, 0)), "abc");
  RuntimeUnlockObject(field);
}

// Each typed character is offered to KeyDown first; a handler answering true keeps it out.
TEST_F(EditFieldTest, TypedKeysReachKeyDownWhichMayConsumeThem) {
  // The log is cleared only after focusing and pumping, so the GotFocus does not count. For "axb",
  // a and b each log KeyDown then TextChange, while the consumed x logs KeyDown alone and never
  // reaches the text.
  RuntimeObject* window = Open({{{"Name", "F"}}});
  RuntimeObject* field = Field(window, 0);
  RuntimeSetFocus(field);
  kwtesting::PumpMessages();
  Log().clear();
  ASSERT_TRUE(kwtesting::TypeText("axb"));
  kwtesting::PumpMessages();
  EXPECT_EQ(Text(editTextGetter(field, 0)), "ab");
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"F KeyDown a", "F TextChange", "F KeyDown x", "F KeyDown b", "F TextChange"}));
}

// A TextChange handler that sets the text does not raise TextChange again.
TEST_F(EditFieldTest, AChangeHandlerChangingTheFieldDoesNotRaiseItself) {
  // The flag is set after Open, so opening the window is unaffected. The handler's own assignment
  // of "replaced" wins, yet only the outer change is logged.
  RuntimeObject* window = Open({{{"Name", "F"}, {"MultiLine", "True"}}});
  RuntimeObject* field = Field(window, 0);
  Log().clear();
  SetTextInTextChange() = true;
  SetText(field, "typed");
  EXPECT_EQ(Text(editTextGetter(field, 0)), "replaced");
  EXPECT_EQ(Log(), (std::vector<std::string>{"F TextChange"}));
}

// After RuntimeSetFocus, the framework's focused pane and the Win32 focus must name the same
// field.
TEST_F(EditFieldTest, FocusMovesBetweenFieldsWithItsEvents) {
  RuntimeObject* window = Open({{{"Name", "A"}}, {{"Name", "B"}, {"Styled", "True"}}});
  RuntimeObject* first = Field(window, 0);
  RuntimeObject* second = Field(window, 1);
  RuntimeSetFocus(first);
  kwtesting::PumpMessages();
  EXPECT_EQ(FocusedPane(), AsControl(first)->pane);
  EXPECT_EQ(GetFocus(), Handle(first));
  Log().clear();
  // A click focuses the control window; the pane framework follows it.
  POINT point = kwtesting::ScreenPoint(Handle(second), 5, 5);
  kwtesting::Click(point.x, point.y);
  kwtesting::PumpMessages();
  EXPECT_EQ(FocusedPane(), AsControl(second)->pane);
  // Only the first two entries are checked: the losing field's event comes before the gaining
  // field's.
  ASSERT_GE(Log().size(), 2u);
  EXPECT_EQ(Log()[0], "A LostFocus");
  EXPECT_EQ(Log()[1], "B GotFocus");
}

// The window block's Password and ReadOnly become ES_PASSWORD and ES_READONLY, and the setters
// clear them on the live control.
TEST_F(EditFieldTest, PasswordAndReadOnlyReachTheNativeControl) {
  RuntimeObject* window = Open({{{"Name", "F"}, {"Password", "True"}, {"ReadOnly", "True"}, {"Text", "secret"}}});
  RuntimeObject* field = Field(window, 0);
  EXPECT_NE(GetWindowLongA(Handle(field), GWL_STYLE) & ES_PASSWORD, 0);
  EXPECT_NE(GetWindowLongA(Handle(field), GWL_STYLE) & ES_READONLY, 0);
  editPasswordSetter(field, 0, false);
  editReadOnlySetter(field, 0, false);
  EXPECT_EQ(GetWindowLongA(Handle(field), GWL_STYLE) & ES_PASSWORD, 0);
  EXPECT_EQ(GetWindowLongA(Handle(field), GWL_STYLE) & ES_READONLY, 0);
  // With a limit of 8 and the caret after the 6 characters of "secret", only "ab" of the typed
  // "abcd" fits.
  editLimitTextSetter(field, 0, 8);
  RuntimeSetFocus(field);
  SendMessageA(Handle(field), EM_SETSEL, 6, 6);
  ASSERT_TRUE(kwtesting::TypeText("abcd"));
  kwtesting::PumpMessages();
  EXPECT_EQ(Text(editTextGetter(field, 0)), "secretab");
}

class EditFieldMenuTest : public EditFieldTest {
 protected:
  // The Edit menu bar is read with MenuItem's class index, and a failure stops the test before any
  // menu step.
  void SetUp() override {
    EditFieldTest::SetUp();
    ASSERT_TRUE(menutest::ReadEditMenuBar(PlainMenuItem));
  }
  void TearDown() override {
    SetClipboard(nullptr);  // the clipboard's data would outlive the test
    EditFieldTest::TearDown();
  }
  // With text, puts a CF_TEXT copy, terminating zero included, into a movable global block. Once
  // SetClipboardData takes the block the system owns it, so it is not freed here. Null text just
  // leaves the clipboard empty.
  static void SetClipboard(const char* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (text) {
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
      memcpy(GlobalLock(block), text, strlen(text) + 1);
      GlobalUnlock(block);
      SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
  }
  // Returns an empty string when the clipboard cannot be opened or holds no CF_TEXT.
  static std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
      text = static_cast<const char*>(GlobalLock(block));
      GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
  }
  // The Edit items the enabling pass leaves enabled, in menu order.
  static std::string Enabled() { return menutest::EnabledEditItems(); }
  static bool Choose(const char* name) { return menutest::ChooseItemNamed(name); }
};

// Cut needs a selection in a field that is neither read-only nor a password field, Clear one
// in a field that is not read-only, Copy one in a field that is not a password field; Paste
// needs text on the clipboard and a field that is not read-only.
TEST_F(EditFieldMenuTest, TheFocusedFieldEnablesTheEditItemsItCanServe) {
  // A row combining read-only and password enables nothing: Cut and Copy are blocked by the
  // password, and Paste and Clear by read-only. Clearing the clipboard in the third row removes
  // only Paste.
  const struct {
    const char* readOnly;
    const char* password;
    bool selection;
    const char* clipboard;
    const char* enabled;
  } cases[] = {
      {"False", "False", true, "x", "Cut Copy Paste Clear "}, {"False", "False", false, "x", "Paste "},
      {"False", "False", true, nullptr, "Cut Copy Clear "},   {"True", "False", true, "x", "Copy "},
      {"False", "True", true, "x", "Paste Clear "},           {"True", "True", true, "x", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string("read-only ") + row.readOnly + ", password " + row.password +
                 (row.selection ? ", selection" : "") + (row.clipboard ? ", clipboard text" : ""));
    RuntimeObject* window =
        Open({{{"Name", "F"}, {"ReadOnly", row.readOnly}, {"Password", row.password}, {"Text", "some text"}}});
    RuntimeObject* field = Field(window, 0);
    // Enabling depends on the focused field, so the check confirms that opening the window focused
    // it.
    ASSERT_EQ(FocusedPane(), AsControl(field)->pane);
    SetClipboard(row.clipboard);
    // Selects "some" or leaves an empty caret at 0.
    Select(field, 0, row.selection ? 4 : 0);
    EXPECT_EQ(Enabled(), row.enabled);
    RuntimeCloseWindow(window);
  }
}

// Positions 4 to 9 of "cut this out" are "this ", so Cut leaves "cut out" and logs a text change
// before the selection change.
TEST_F(EditFieldMenuTest, ChosenEditItemsActOnTheFocusedField) {
  RuntimeObject* window = Open({{{"Name", "F"}, {"Styled", "True"}, {"Text", "cut this out"}}});
  RuntimeObject* field = Field(window, 0);
  SetClipboard(nullptr);
  Select(field, 4, 9);
  Log().clear();
  EXPECT_TRUE(Choose("EditCut"));
  EXPECT_EQ(ClipboardText(), "this ");
  EXPECT_EQ(Text(editTextGetter(field, 0)), "cut out");
  EXPECT_EQ(Log(), (std::vector<std::string>{"F TextChange", "F SelChange"}));

  // Pasting at 0 puts "this " back. Copying 0..5 and then clearing removes it again while the
  // clipboard keeps it.
  Select(field, 0, 0);
  EXPECT_TRUE(Choose("EditPaste"));
  EXPECT_EQ(Text(editTextGetter(field, 0)), "this cut out");
  Select(field, 0, 5);
  EXPECT_TRUE(Choose("EditCopy"));
  EXPECT_TRUE(Choose("EditClear"));
  EXPECT_EQ(Text(editTextGetter(field, 0)), "cut out");
  EXPECT_EQ(ClipboardText(), "this ");
  // With nothing selected, cut, copy and clear have nothing to act on.
  EXPECT_FALSE(Choose("EditCut"));
  EXPECT_FALSE(Choose("EditClear"));
}

// A password field never gives its text away through Cut or Copy.
TEST_F(EditFieldMenuTest, APasswordFieldRefusesCutAndCopy) {
  // Both choices return false, and neither the clipboard's "before" nor the field's text changes.
  RuntimeObject* window = Open({{{"Name", "F"}, {"Password", "True"}, {"Text", "secret"}}});
  RuntimeObject* field = Field(window, 0);
  SetClipboard("before");
  Select(field, 0, 6);
  EXPECT_FALSE(Choose("EditCut"));
  EXPECT_FALSE(Choose("EditCopy"));
  EXPECT_EQ(ClipboardText(), "before");
  EXPECT_EQ(Text(editTextGetter(field, 0)), "secret");
}

// The field's own menu handler of an item comes before the field's standard command.
TEST_F(EditFieldMenuTest, TheFieldsOwnMenuHandlerComesFirst) {
  // The field is made from the CopyingField class, so EditCopy reaches CopyHandledByField. Only
  // its entry is logged and the clipboard still reads "before".
  RuntimeObject* window = Open({{{"Name", "F"}, {"Text", "words"}}}, CopyingField);
  RuntimeObject* field = Field(window, 0);
  SetClipboard("before");
  Select(field, 0, 5);
  Log().clear();
  EXPECT_TRUE(Choose("EditCopy"));
  EXPECT_EQ(Log(), (std::vector<std::string>{"F handles EditCopy"}));
  EXPECT_EQ(ClipboardText(), "before");
}

class EditFieldFileTest : public EditFieldTest {
 protected:
  void SetUp() override {
    EditFieldTest::SetUp();
    // A static counter gives each test its own file name, and any leftover file is removed. The
    // Windows path is the host path with a "Z:" prefix and backslashes for slashes.
    hostPath = ::testing::TempDir() + "edit_field_" + std::to_string(counter++) + ".txt";
    std::remove(hostPath.c_str());
    windowsPath = "Z:" + hostPath;
    for (char& c : windowsPath)
      if (c == '/') c = '\\';
    file = NewFolderItem(windowsPath.c_str());
  }
  void TearDown() override {
    // Releases the folder item made in SetUp and deletes any file the test wrote.
    RuntimeUnlockObject(file);
    std::remove(hostPath.c_str());
    EditFieldTest::TearDown();
  }
  std::string FileBytes() const {
    // Read in binary so the "\r\n" pairs are compared byte for byte; a missing file reads as
    // empty.
    std::ifstream stream(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
  }

  std::string hostPath;
  std::string windowsPath;
  RuntimeObject* file = nullptr;
  static inline int counter = 0;
};

// Saving a field and opening the file into another field gives the same text, whatever the
// kinds of the two fields.
TEST_F(EditFieldFileTest, SavedTextOpensIntoAnyKindOfField) {
  // Each pair is {Styled, MultiLine}, giving nine from/to combinations. A multi-line source holds
  // two CRLF-ended lines and a single-line source one line. The file must hold exactly the
  // source's text, and opening it must raise exactly one TextChange on the target.
  const char* const kinds[][2] = {{"False", "False"}, {"False", "True"}, {"True", "True"}};
  for (const auto& from : kinds) {
    for (const auto& to : kinds) {
      SCOPED_TRACE(std::string("from ") + from[0] + from[1] + " to " + to[0] + to[1]);
      const char* text = from[1][0] == 'T' ? "first line\r\nsecond line\r\n" : "one line of text";
      RuntimeObject* window = Open({{{"Name", "From"}, {"Styled", from[0]}, {"MultiLine", from[1]}, {"Text", text}},
                                    {{"Name", "To"}, {"Styled", to[0]}, {"MultiLine", to[1]}}});
      FolderItemSaveStyledEditField(file, Field(window, 0));
      EXPECT_EQ(FileBytes(), text);
      Log().clear();
      FolderItemOpenStyledEditField(file, Field(window, 1));
      EXPECT_EQ(Text(editTextGetter(Field(window, 1), 0)), text);
      EXPECT_EQ(Log(), (std::vector<std::string>{"To TextChange"}));
      RuntimeCloseWindow(window);
    }
  }
}

// A missing file is not opened, and a path under a folder that does not exist can be neither
// written nor read, so the field keeps "kept" throughout.
TEST_F(EditFieldFileTest, FilesThatCannotBeOpenedOrCreatedAreSkipped) {
  RuntimeObject* window = Open({{{"Name", "F"}, {"MultiLine", "True"}, {"Text", "kept"}}});
  RuntimeObject* field = Field(window, 0);
  FolderItemOpenStyledEditField(file, field);  // no such file
  EXPECT_EQ(Text(editTextGetter(field, 0)), "kept");
  RuntimeObject* unreachable = NewFolderItem((windowsPath + "\\no folder\\file.txt").c_str());
  FolderItemSaveStyledEditField(unreachable, field);
  FolderItemOpenStyledEditField(unreachable, field);
  RuntimeUnlockObject(unreachable);
  EXPECT_EQ(Text(editTextGetter(field, 0)), "kept");
  // Without a native control nothing is read or written.
  RuntimeObject* closed = NewInstance(classes[LoggingField]);
  FolderItemSaveStyledEditField(file, closed);
  RuntimeUnlockObject(closed);
  EXPECT_EQ(GetFileAttributesA(windowsPath.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
