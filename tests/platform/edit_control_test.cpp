// The "EDIT" control: keyboard and mouse editing, selection messages, undo, the limit,
// read-only and password fields, notifications, and drawing.
#include "tests/platform/edit_test_support.h"

namespace {

using namespace edittest;

using Range = std::pair<DWORD, DWORD>;

// The selection is set with EM_SETSEL before the script runs. The expected text and selection are
// read afterwards, as start and end offsets.
struct EditingCase {
  const char* name;
  DWORD style;
  const char* initial;
  Range selection;
  std::vector<Keys> script;
  const char* text;
  Range expected;
};

TEST_F(EditTest, KeyboardEditingGivesTextAndSelection) {
  constexpr DWORD single = ES_AUTOHSCROLL;
  constexpr DWORD multi = ES_MULTILINE | ES_AUTOVSCROLL;
  // For example, "abcdef" with 1 to 4 selected loses "bcd" to "X", leaving the caret at 2. In
  // "abcd\r\nabcd" the second line starts at 6, so Down from column 2 lands on 8. In "ab\r\ncdef",
  // Home from 5 goes to 4 and Shift+End selects 4 to 8.
  const EditingCase cases[] = {
      {"typing", single, "", {0, 0}, {Type("Hello, World!")}, "Hello, World!", {13, 13}},
      {"typing replaces the selection", single, "abcdef", {1, 4}, {Type("X")}, "aXef", {2, 2}},
      {"backspace", single, "abc", {3, 3}, {Press(VK_BACK), Press(VK_BACK)}, "a", {1, 1}},
      {"backspace removes the selection", single, "abcdef", {2, 4}, {Press(VK_BACK)}, "abef", {2, 2}},
      {"delete", single, "abc", {0, 0}, {Press(VK_DELETE)}, "bc", {0, 0}},
      {"delete at the end", single, "abc", {3, 3}, {Press(VK_DELETE)}, "abc", {3, 3}},
      {"shift extends leftwards", single, "hello", {5, 5}, {Press(VK_LEFT, kwtesting::ShiftKey), Press(VK_LEFT, kwtesting::ShiftKey)}, "hello", {3, 5}},
      {"shift home", single, "hello", {3, 3}, {Press(VK_HOME, kwtesting::ShiftKey)}, "hello", {0, 3}},
      {"left collapses to the start", single, "hello", {1, 4}, {Press(VK_LEFT)}, "hello", {1, 1}},
      {"right collapses to the end", single, "hello", {1, 4}, {Press(VK_RIGHT)}, "hello", {4, 4}},
      {"control right goes by words", single, "one two three", {0, 0}, {Press(VK_RIGHT, kwtesting::ControlKey)}, "one two three", {4, 4}},
      {"control left goes by words", single, "one two three", {13, 13}, {Press(VK_LEFT, kwtesting::ControlKey)}, "one two three", {8, 8}},
      {"end", single, "hello", {0, 0}, {Press(VK_END)}, "hello", {5, 5}},
      {"control A selects all", single, "hello", {2, 2}, {Press('A', kwtesting::ControlKey)}, "hello", {0, 5}},
      {"return is not text in a single line", single, "ab", {2, 2}, {Press(VK_RETURN)}, "ab", {2, 2}},
      {"return breaks a line with CR LF", multi, "ab", {1, 1}, {Press(VK_RETURN)}, "a\r\nb", {3, 3}},
      {"left steps over CR LF at once", multi, "a\r\nb", {3, 3}, {Press(VK_LEFT)}, "a\r\nb", {1, 1}},
      {"backspace removes CR LF at once", multi, "a\r\nb", {3, 3}, {Press(VK_BACK)}, "ab", {1, 1}},
      {"down keeps the column", multi, "abcd\r\nabcd", {2, 2}, {Press(VK_DOWN)}, "abcd\r\nabcd", {8, 8}},
      {"up on the first line stays there", multi, "abcd\r\nabcd", {8, 8}, {Press(VK_UP), Press(VK_UP)}, "abcd\r\nabcd", {2, 2}},
      {"home and end of a line", multi, "ab\r\ncdef", {5, 5}, {Press(VK_HOME), Press(VK_END, kwtesting::ShiftKey)}, "ab\r\ncdef", {4, 8}},
      {"control end", multi, "ab\r\ncd", {0, 0}, {Press(VK_END, kwtesting::ControlKey)}, "ab\r\ncd", {6, 6}},
  };
  for (const EditingCase& c : cases) {
    // Each case gets a new control, destroyed at the end, so no text or undo state carries over.
    HWND edit = CreateEdit(c.style, c.initial);
    ASSERT_NE(edit, nullptr) << c.name;
    // The keys of the script go to the focused window, so the field must have focus first.
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, c.selection.first, c.selection.second);
    Run(c.script);
    EXPECT_EQ(Text(edit), c.text) << c.name;
    EXPECT_EQ(Selection(edit), c.expected) << c.name;
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, SelectionMessagesFollowTheirRules) {
  HWND edit = CreateEdit(ES_AUTOHSCROLL, "abcdefgh");
  struct Case {
    LONG start, end;
    Range expected;
  };
  // A reversed pair is ordered, an end of -1 means the end of the text, and an end past 8 is cut
  // to 8. The last case relies on the one before it having left the caret at 8.
  const Case cases[] = {
      {2, 5, {2, 5}},   {5, 2, {2, 5}},   {0, -1, {0, 8}},  {3, 100, {3, 8}},
      {-1, 0, {8, 8}},  // a start of -1 removes the selection, the caret stays
  };
  for (const Case& c : cases) {
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    EXPECT_EQ(Selection(edit), c.expected) << c.start << ", " << c.end;
  }
  // EM_GETSEL packs the start in the low word and the end in the high word.
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELONG(8, 8));

  SendMessageA(edit, EM_SETSEL, 2, 5);
  char selected[16] = {};
  // The count returned excludes the NUL, and the zeroed 16-byte buffer holds "cde" with room to
  // spare.
  EXPECT_EQ(SendMessageA(edit, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(selected)), 3);
  EXPECT_STREQ(selected, "cde");
  // The rich edit messages mean nothing here.
  CHARRANGE range = {0, 1};
  EXPECT_EQ(SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(Selection(edit), Range(2, 5));
}

TEST_F(EditTest, ReplacementsAndTypingAreUndoneAndRedone) {
  HWND edit = CreateEdit();
  SetFocus(edit);
  Run({Type("abc")});
  ASSERT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
  // There is a single undo step. Undoing it again brings the text back, as the next check shows.
  EXPECT_EQ(Text(edit), "") << "typing in a row is one step";
  EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(edit), "abc") << "undoing again redoes";

  SendMessageA(edit, EM_SETSEL, 1, 2);
  // TRUE in wParam makes the replacement undoable, unlike the FALSE used below.
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XYZ"));
  EXPECT_EQ(Text(edit), "aXYZc");
  Run({Press('Z', kwtesting::ControlKey)});
  EXPECT_EQ(Text(edit), "abc");
  EXPECT_EQ(Selection(edit), Range(1, 2)) << "what came back is selected";

  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("!"));
  EXPECT_EQ(Text(edit), "a!c");
  EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0)) << "a replacement that cannot be undone clears the step";
  SetWindowTextA(edit, "fresh");
  EXPECT_FALSE(SendMessageA(edit, EM_UNDO, 0, 0));
}

TEST_F(EditTest, TheLimitCutsTypingAndPastingButNeverSetText) {
  HWND edit = CreateEdit();
  SendMessageA(edit, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 5);
  SetFocus(edit);
  Notifications().clear();
  Run({Type("abcdefg")});
  EXPECT_EQ(Text(edit), "abcde");
  std::vector<UINT> codes = Codes(edit);
  EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
  SendMessageA(edit, EM_SETSEL, 1, 2);
  // With "abcde" at the limit of 5 and "b" selected, there is room for one character, so only "1"
  // goes in.
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("1234"));
  EXPECT_EQ(Text(edit), "a1cde") << "the replacement is cut to the room left";
  SetWindowTextA(edit, "longer than the limit");
  EXPECT_EQ(Text(edit), "longer than the limit");
  SendMessageA(edit, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE) << "0 restores the default limit";
}

TEST_F(EditTest, AReadOnlyFieldRefusesTheUserButNotTheProgram) {
  HWND edit = CreateEdit(ES_AUTOHSCROLL, "fixed");
  ASSERT_TRUE(SendMessageA(edit, EM_SETREADONLY, TRUE, 0));
  EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
  SetFocus(edit);
  // Selecting everything first means any edit that got through would change the text.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  Run({Type("x"), Press(VK_BACK), Press(VK_DELETE)});
  SendMessageA(edit, WM_CLEAR, 0, 0);
  SendMessageA(edit, WM_CUT, 0, 0);
  EXPECT_EQ(Text(edit), "fixed");
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("changed"));
  EXPECT_EQ(Text(edit), "changed");
  SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
  Run({Type("!")});
  EXPECT_EQ(Text(edit), "changed!");
}

TEST_F(EditTest, NotificationsComeInOrderThroughTheParent) {
  HWND edit = CreateEdit();
  HWND other = CreateControl("EDIT", ES_AUTOHSCROLL, "", 10, 50);
  Notifications().clear();
  SetFocus(edit);
  Run({Type("ab")});
  SetWindowTextA(edit, "new");
  SendMessageA(edit, EM_SETSEL, 0, 1);
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("N"));
  SendMessageA(edit, EM_SETSEL, 0, 0);  // a selection alone changes no text
  SetFocus(other);
  // EN_CHANGE is expected four times: for "a", for "b", for SetWindowTextA and for the
  // replacement. The bare EM_SETSEL adds none, and EN_KILLFOCUS comes when the other field takes
  // focus.
  std::vector<UINT> expected = {EN_SETFOCUS, EN_CHANGE, EN_CHANGE, EN_CHANGE, EN_CHANGE, EN_KILLFOCUS};
  EXPECT_EQ(Codes(edit), expected);
  EXPECT_EQ(Codes(other), std::vector<UINT>{EN_SETFOCUS});
  for (const Notification& notification : Notifications()) EXPECT_EQ(notification.message, WM_COMMAND);
}

TEST_F(EditTest, AClickFocusesAndPlacesTheCaretAndADragSelects) {
  HWND edit = CreateEdit(ES_AUTOHSCROLL, "mmmmmmmmmm");
  HWND other = CreateControl("EDIT", ES_AUTOHSCROLL, "", 10, 50);
  SetFocus(other);
  RECT client;
  GetClientRect(edit, &client);
  // x = 1 is before the first character, so the click puts the caret at 0. The drag to two pixels
  // inside the right edge selects all 10 characters.
  POINT start = kwtesting::ScreenPoint(edit, 1, 5);
  kwtesting::Click(start.x, start.y);
  kwtesting::PumpMessages();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Selection(edit), Range(0, 0));
  POINT end = kwtesting::ScreenPoint(edit, client.right - 2, 5);
  kwtesting::Drag(start.x, start.y, end.x, end.y);
  kwtesting::PumpMessages();
  EXPECT_EQ(Selection(edit), Range(0, 10));
  EXPECT_EQ(GetCapture(), nullptr) << "the release ends the drag";
  // A disabled field takes no clicks.
  EnableWindow(edit, FALSE);
  SetFocus(other);
  kwtesting::Click(start.x, start.y);
  kwtesting::PumpMessages();
  EXPECT_EQ(GetFocus(), other);
}

TEST_F(EditTest, APasswordFieldShowsStarsAlsoWhenTheStyleChangesLater) {
  HWND password = CreateControl("EDIT", ES_AUTOHSCROLL | ES_PASSWORD, "secret", 10, 10);
  HWND stars = CreateControl("EDIT", ES_AUTOHSCROLL, "******", 10, 50);
  HWND plain = CreateControl("EDIT", ES_AUTOHSCROLL, "secret", 10, 90);
  kwtesting::PumpMessages();
  // The password field must draw the same pixels as a field that really holds six stars.
  EXPECT_EQ(Pixels(password), Pixels(stars));
  EXPECT_NE(Pixels(password), Pixels(plain));
  EXPECT_EQ(SendMessageA(password, EM_GETPASSWORDCHAR, 0, 0), '*');

  // The style is changed directly with SetWindowLongA. Only the repaint after pumping shows
  // whether the field notices the change.
  SetWindowLongA(password, GWL_STYLE, GetWindowLongA(password, GWL_STYLE) & ~ES_PASSWORD);
  kwtesting::PumpMessages();
  EXPECT_EQ(Pixels(password), Pixels(plain));
  SetWindowLongA(plain, GWL_STYLE, GetWindowLongA(plain, GWL_STYLE) | ES_PASSWORD);
  kwtesting::PumpMessages();
  EXPECT_EQ(Pixels(plain), Pixels(stars));
  EXPECT_EQ(Text(plain), "secret") << "the look changes, not the text";
}

TEST_F(EditTest, DrawsTextInItsFontWithTheSelectionAndTheDisabledLook) {
  HWND edit = CreateEdit(ES_AUTOHSCROLL, "Selected words");
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, 8);
  kwtesting::PumpMessages();
  // "Selected" (0 to 8) is drawn in the highlight colour; the rest of the text is drawn in the
  // window text colour.
  EXPECT_GT(CountPixels(edit, PixelOf(GetSysColor(COLOR_HIGHLIGHT))), 50);
  EXPECT_GT(CountPixels(edit, PixelOf(GetSysColor(COLOR_WINDOWTEXT))), 10) << "the unselected words";
  EXPECT_EQ(SendMessageA(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font_));

  EnableWindow(edit, FALSE);
  kwtesting::PumpMessages();
  EXPECT_EQ(CountPixels(edit, PixelOf(GetSysColor(COLOR_HIGHLIGHT))), 0) << "no focus, no highlight";
  // When disabled, the text is drawn in grey on the button face colour.
  EXPECT_GT(CountPixels(edit, PixelOf(GetSysColor(COLOR_GRAYTEXT))), 10);
  EXPECT_GT(CountPixels(edit, PixelOf(GetSysColor(COLOR_BTNFACE))), 100);
}

TEST_F(EditTest, TheCaretStaysInViewWhileTypingPastTheRightEdge) {
  HWND edit = CreateEdit();
  SetFocus(edit);
  Run({Type("the quick brown fox jumps over the lazy dog and on and on")});
  // The last characters are visible: the right part of the field has ink, the first word scrolled away.
  RECT client;
  GetClientRect(edit, &client);
  int rightInk = 0;
  // Only a strip from 30 to 2 pixels inside the right edge is scanned. Ink there means the view
  // scrolled to keep the caret and the last characters visible.
  for (int y = 0; y < client.bottom; y++)
    for (int x = client.right - 30; x < client.right - 2; x++) {
      uint32_t pixel = 0;
      kwtesting::ReadWindowPixel(edit, x, y, &pixel);
      rightInk += pixel == PixelOf(GetSysColor(COLOR_WINDOWTEXT));
    }
  EXPECT_GT(rightInk, 10);
  Run({Press(VK_HOME)});
  SetWindowTextA(edit, "");
  // An empty field still counts one line.
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditTest, AMultiLineFieldWrapsAndCountsItsLines) {
  HWND edit = CreateControl("EDIT", ES_MULTILINE | ES_AUTOVSCROLL, "", 10, 10, 120, 100);
  SetWindowTextA(edit, "one\r\ntwo\r\n\r\nfour");
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 1, 0), 5);
  EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 12, 0), 3);
  EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 11, 0), 2) << "a line break belongs to its line";
  SetWindowTextA(edit, "a long line of words that cannot fit into the narrow field at all");
  EXPECT_GT(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 2) << "words wrap at the width";
  EXPECT_EQ(Text(edit), "a long line of words that cannot fit into the narrow field at all") << "wrapping adds no breaks";
}

// A plain field asks its parent for its background: WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC while
// it is read-only or disabled; without an answer of the parent's own it has the system's.
HBRUSH editBrush, staticBrush;

LRESULT CALLBACK ColouringParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The parent answers both colour messages with its own brushes. All other messages go on to
  // NotifiedProcedure, so notifications are still recorded.
  if (message == WM_CTLCOLOREDIT) return reinterpret_cast<LRESULT>(editBrush);
  if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(staticBrush);
  return NotifiedProcedure(window, message, wParam, lParam);
}

TEST_F(EditTest, APlainFieldTakesItsBackgroundFromItsParent) {
  HWND plain = CreateEdit();
  HWND readOnly = CreateControl("EDIT", ES_AUTOHSCROLL | ES_READONLY, "", 10, 50);
  HWND disabled = CreateControl("EDIT", ES_AUTOHSCROLL | WS_DISABLED, "", 10, 90);
  auto background = [](HWND control) {
    kwtesting::PumpMessages();
    uint32_t pixel = 0;
    EXPECT_TRUE(kwtesting::ReadWindowPixel(control, 1, 1, &pixel));
    return pixel;
  };
  // Before the parent answers, a plain field shows the window colour, while read-only and disabled
  // fields show the button face.
  EXPECT_EQ(background(plain), PixelOf(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(background(readOnly), PixelOf(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(background(disabled), PixelOf(GetSysColor(COLOR_BTNFACE)));

  editBrush = CreateSolidBrush(RGB(255, 0, 0));
  staticBrush = CreateSolidBrush(RGB(0, 0, 255));
  SetWindowLongA(parent_, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(&ColouringParent)));
  // Invalidating makes each field repaint and ask the new procedure for its brush.
  for (HWND control : {plain, readOnly, disabled}) InvalidateRect(control, nullptr, TRUE);
  // PixelOf-style 0xRRGGBB values: the red edit brush for the plain field, the blue static brush
  // for the other two.
  EXPECT_EQ(background(plain), 0xFF0000u);
  EXPECT_EQ(background(readOnly), 0x0000FFu);
  EXPECT_EQ(background(disabled), 0x0000FFu);
  // The original procedure is put back before the brushes are deleted, so no later paint is given
  // a deleted brush.
  SetWindowLongA(parent_, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(&NotifiedProcedure)));
  DeleteObject(editBrush);
  DeleteObject(staticBrush);
}

}  // namespace
