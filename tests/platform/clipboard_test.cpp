// The clipboard: opening rules, formats with their global blocks, registered formats, and the
// edit controls' cut, copy and paste through it.
#include <cstring>

#include "tests/platform/edit_test_support.h"

namespace {

using namespace edittest;

// Returns a movable global block holding the text up to its first zero byte, plus that zero. The
// text is copied because strlen sets the size: "custom" gives 7 bytes, and "hello\0hidden" gives
// only the 6 bytes of "hello" and its terminator.
HGLOBAL Block(const char* text) {
  size_t size = strlen(text) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  memcpy(GlobalLock(block), text, size);
  GlobalUnlock(block);
  return block;
}

std::string Read(UINT format) {
  HANDLE block = GetClipboardData(format);
  if (block == nullptr) return "<none>";
  std::string text = static_cast<const char*>(GlobalLock(block));
  GlobalUnlock(block);
  return text;
}

class ClipboardTest : public EditTest {
 protected:
  // Emptying first drops every earlier format, so CF_TEXT with this text is the only one left. The
  // ASSERT only returns from PutText, so the test that called it goes on.
  static void PutText(const char* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block(text));
    CloseClipboard();
  }

  void TearDown() override {
    // Leave the clipboard closed and empty for the next test.
    while (CloseClipboard()) {
    }
    // Opening with no window and emptying removes the formats one test left behind, which
    // IsClipboardFormatAvailable in the next test would otherwise see.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    EditTest::TearDown();
  }
};

// A holder may open the clipboard twice, yet one close ends it: the second CloseClipboard fails.
// The owner is the window that was holding it open when EmptyClipboard was called.
TEST_F(ClipboardTest, OnlyOneHolderOpensItAtATime) {
  HWND edit = CreateEdit();
  EXPECT_FALSE(EmptyClipboard()) << "not open";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
  EXPECT_TRUE(OpenClipboard(nullptr)) << "the same holder again";
  EXPECT_FALSE(OpenClipboard(edit)) << "another window while it is open";
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(edit));
  EXPECT_EQ(GetOpenClipboardWindow(), edit);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), edit);
  EXPECT_TRUE(CloseClipboard());
}

// Formats are enumerated in the order they were first set. Replacing CF_TEXT's data keeps its
// place and keeps the count at 2.
TEST_F(ClipboardTest, FormatsRoundTripUntilEmptied) {
  UINT custom = RegisterClipboardFormatA("KW Test Data");
  // Registered formats are numbered from 0xC000 up, above the predefined ones. An empty name gives
  // 0, which means failure.
  EXPECT_GE(custom, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("kw test data"), custom) << "names compare without case";
  EXPECT_NE(RegisterClipboardFormatA("KW Other Data"), custom);
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);

  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL text = Block("hello\0hidden");
  EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
  SetClipboardData(custom, Block("custom"));
  SetClipboardData(CF_TEXT, Block("replaced"));  // the same format again replaces the data
  EXPECT_EQ(CountClipboardFormats(), 2);
  // EnumClipboardFormats(0) starts the walk, each call gives the format after the one it is
  // passed, and 0 ends it.
  EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), custom);
  EXPECT_EQ(EnumClipboardFormats(custom), 0u);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "reading needs the clipboard open";

  // Availability can be asked with the clipboard closed, unlike reading the data.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(custom));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Read(CF_TEXT), "replaced");
  EXPECT_EQ(Read(custom), "custom");
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr) << "no delayed rendering";
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(Read(CF_TEXT), "<none>");
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(custom));
}

// In "copy this text" the selection 5 to 9 is "this". Selecting 0 to 5 and cutting then takes
// "copy " and sends only EN_CHANGE.
TEST_F(ClipboardTest, EditControlsCutCopyAndPasteThroughIt) {
  HWND source = CreateEdit(ES_AUTOHSCROLL, "copy this text");
  HWND target = CreateControl("EDIT", ES_MULTILINE, "", 10, 50, 200, 60);
  SendMessageA(source, EM_SETSEL, 5, 9);
  SendMessageA(source, WM_COPY, 0, 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Read(CF_TEXT), "this");
  CloseClipboard();

  SendMessageA(target, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(target), "this");
  SendMessageA(source, EM_SETSEL, 0, 5);
  Notifications().clear();
  SendMessageA(source, WM_CUT, 0, 0);
  EXPECT_EQ(Text(source), "this text");
  EXPECT_EQ(Codes(source), std::vector<UINT>{EN_CHANGE});
  SetFocus(target);
  // Ctrl+End puts the caret after "this" in the target, and Ctrl+V appends the "copy " that was
  // cut.
  Run({Press(VK_END, kwtesting::ControlKey), Press('V', kwtesting::ControlKey)});
  EXPECT_EQ(Text(target), "thiscopy ");

  // A single-line field pastes only the first line.
  PutText("first\r\nsecond");
  // Everything is selected, so the paste replaces "this text" wholly with what comes before the
  // line break.
  SendMessageA(source, EM_SETSEL, 0, -1);
  SendMessageA(source, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(source), "first");

  // While another holder keeps the clipboard open, pasting does nothing.
  ASSERT_TRUE(OpenClipboard(parent_));
  SendMessageA(target, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(target), "thiscopy ");
  CloseClipboard();
}

TEST_F(ClipboardTest, APasswordFieldNeverGivesItsTextAway) {
  HWND password = CreateEdit(ES_AUTOHSCROLL | ES_PASSWORD, "secret");
  PutText("before");
  SendMessageA(password, EM_SETSEL, 0, -1);
  SendMessageA(password, WM_COPY, 0, 0);
  SendMessageA(password, WM_CUT, 0, 0);
  EXPECT_EQ(Text(password), "secret");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Read(CF_TEXT), "before");
  CloseClipboard();
  SendMessageA(password, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(password), "before") << "pasting into it works";
}

}  // namespace
