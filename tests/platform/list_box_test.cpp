/*
 * Drives the LISTBOX control through messages and simulated mouse and keyboard input, checking
 * rows and their data words, sorting, the three selection modes, scrolling, owner drawing and the
 * notification codes each action produces. ListBoxTest::List makes every list, sizes it to six
 * rows of its own item height and clears the recorded notifications, so each check sees only what
 * its own steps caused. The owner-drawn test uses its own parent class, whose procedure records
 * WM_DRAWITEM calls through the file-level ownerDrawn pointer that the test sets and clears again.
 */
#include <string>

#include "tests/platform/standard_control_test_support.h"

namespace {

using namespace controltest;

class ListBoxTest : public StandardControlTest {
 protected:
  // A list 120 wide and 6 rows of 15 pixels high (Arial 13) inside its edge.
  HWND List(DWORD style, std::initializer_list<const char*> rows = {}) {
    // Created only 4 pixels high with control id 7; the real height is set after WM_SETFONT,
    // because the item height depends on the font.
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | style, 10, 10,
                                124, 4, parent_, reinterpret_cast<HMENU>(static_cast<uintptr_t>(7)), nullptr, nullptr);
    Send(list, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    // With 15-pixel rows this is 15 * 6 + 4 = 94: six full rows plus the client edge above and
    // below.
    int height = static_cast<int>(Send(list, LB_GETITEMHEIGHT)) * 6 + 4;
    MoveWindow(list, 10, 10, 124, height, TRUE);
    for (const char* row : rows) Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    // Setup messages are delivered before the clear, so notifications from creating and filling
    // the list never reach the test's checks.
    kwtesting::PumpMessages();
    Notifications().clear();
    return list;
  }
  static std::vector<std::string> Rows(HWND list) { return kwtesting::ListBoxRows(list); }
  // ASSERT inside a void helper returns from the helper only; the test goes on after a failed row
  // lookup.
  static void ClickRow(HWND list, int row, unsigned modifiers = kwtesting::NoModifier) {
    POINT point;
    ASSERT_TRUE(kwtesting::ListBoxRowPoint(list, row, &point)) << row;
    kwtesting::Click(point.x, point.y, modifiers);
    kwtesting::PumpMessages();
  }
  static std::vector<int> Selected(HWND list) {
    std::vector<int> rows;
    // LB_GETSEL is positive for a selected row and 0 or LB_ERR otherwise, so only positives count.
    for (LRESULT row = 0; row < Send(list, LB_GETCOUNT); row++)
      if (Send(list, LB_GETSEL, row) > 0) rows.push_back(static_cast<int>(row));
    return rows;
  }
};

// Rows go in at the end, at an index, or in order in a sorted list, and come out again with
// their data words; the selection follows its row and goes with it.
TEST_F(ListBoxTest, RowsTheirDataAndSorting) {
  HWND plain = List(0, {"b", "d"});
  EXPECT_EQ(Send(plain, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("a")), 0);
  // Index -1 appends: the rows are a, b, d, so "e" lands at 3.
  EXPECT_EQ(Send(plain, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("e")), 3);
  // Index 9 lies past the four rows, which is an error rather than an append.
  EXPECT_EQ(Send(plain, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
  Send(plain, LB_SETITEMDATA, 2, 400);
  Send(plain, LB_SETCURSEL, 2);
  // Deleting row 0 returns the 3 rows left; the selection on "d" moves from 2 to 1 and its data
  // word 400 moves with it.
  EXPECT_EQ(Send(plain, LB_DELETESTRING, 0), 3);
  EXPECT_EQ(Rows(plain), (std::vector<std::string>{"b", "d", "e"}));
  EXPECT_EQ(Send(plain, LB_GETCURSEL), 1);
  EXPECT_EQ(Send(plain, LB_GETITEMDATA, 1), 400);
  char text[8];
  // LB_GETTEXT returns the length without the terminator, 1 for "e".
  EXPECT_EQ(Send(plain, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 1);
  EXPECT_STREQ(text, "e");
  // Searching from -1 starts at the top; "D" matches "d" at row 1, so the prefix match ignores
  // case.
  EXPECT_EQ(Send(plain, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("D")), 1);
  // The search starts after row 1, runs off the end and comes round to row 0.
  EXPECT_EQ(Send(plain, LB_FINDSTRINGEXACT, 1, reinterpret_cast<LPARAM>("b")), 0) << "wraps around";
  EXPECT_EQ(Send(plain, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("z")), LB_ERR);

  HWND sorted = List(LBS_SORT, {"pear", "Apple", "fig"});
  // Sorting ignores case: "Apple" sorts before "fig" despite its capital.
  EXPECT_EQ(Rows(sorted), (std::vector<std::string>{"Apple", "fig", "pear"}));
  // Rows changed by messages alone produce no notification codes for the parent.
  EXPECT_TRUE(Codes(plain).empty()) << "code changes send nothing";
}

TEST_F(ListBoxTest, AClickOrTheKeysSelectARowAndTellTheParent) {
  HWND list = List(0, {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"});
  ClickRow(list, 2);
  EXPECT_EQ(Send(list, LB_GETCURSEL), 2);
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(Codes(list), (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE}));
  Notifications().clear();
  const struct {
    int key;
    int row;
  } moves[] = {{VK_DOWN, 3}, {VK_UP, 2}, {VK_END, 9}, {VK_HOME, 0}, {VK_NEXT, 5}, {'T', 9}, {'T', 1}, {'T', 2}};
  for (const auto& move : moves) {
    if (move.key == 'T')
      kwtesting::TypeText("t");
    else
      kwtesting::PressKey(move.key);
    kwtesting::PumpMessages();
    EXPECT_EQ(Send(list, LB_GETCURSEL), move.row) << move.key;
  }
  // Each of the eight moves changes the selection once and sends exactly one notification.
  EXPECT_EQ(Codes(list).size(), std::size(moves));
  // The caret row stays in view: End scrolled the list.
  Send(list, LB_SETCURSEL, 9);
  // Ten rows with six in view: showing row 9 puts row 10 - 6 = 4 at the top.
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 4);
  ClickRow(list, 9);
  // Two clicks on the same row in quick succession end with a double-click notification.
  ClickRow(list, 9);
  EXPECT_EQ(Codes(list).back(), static_cast<UINT>(LBN_DBLCLK));
}

TEST_F(ListBoxTest, ExtendedAndMultipleSelection) {
  HWND extended = List(LBS_EXTENDEDSEL, {"a", "b", "c", "d", "e"});
  ClickRow(extended, 1);
  // Shift-click selects the range from the anchor row 1 to row 3.
  ClickRow(extended, 3, kwtesting::ShiftKey);
  EXPECT_EQ(Selected(extended), (std::vector<int>{1, 2, 3}));
  // Control-click toggles row 2 alone and makes it the anchor and caret.
  ClickRow(extended, 2, kwtesting::ControlKey);
  EXPECT_EQ(Selected(extended), (std::vector<int>{1, 3}));
  EXPECT_EQ(Send(extended, LB_GETSELCOUNT), 2);
  int rows[4] = {};
  EXPECT_EQ(Send(extended, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(rows)), 2);
  // LB_GETSELITEMS fills indices in ascending order, so rows[0] is 1 and rows[1] is 3.
  EXPECT_EQ(rows[1], 3);
  // The caret moves from 2 to 3, and the range runs from the new anchor 2, dropping row 1.
  kwtesting::PressKey(VK_DOWN, kwtesting::ShiftKey);
  kwtesting::PumpMessages();
  EXPECT_EQ(Selected(extended), (std::vector<int>{2, 3})) << "a range from the anchor";
  // LB_SETCURSEL is refused on a list with extended selection.
  EXPECT_EQ(Send(extended, LB_SETCURSEL, 0), LB_ERR) << "for single selection only";

  HWND multiple = List(LBS_MULTIPLESEL, {"a", "b", "c"});
  ClickRow(multiple, 0);
  ClickRow(multiple, 2);
  EXPECT_EQ(Selected(multiple), (std::vector<int>{0, 2}));
  // In multiple selection every click toggles its own row, so clicking row 0 again deselects it.
  ClickRow(multiple, 0);
  EXPECT_EQ(Selected(multiple), (std::vector<int>{2}));
  // Down only moves the caret from 0 to 1; Space then toggles row 1 on.
  kwtesting::PressKey(VK_DOWN);
  kwtesting::PressKey(VK_SPACE);
  kwtesting::PumpMessages();
  EXPECT_EQ(Selected(multiple), (std::vector<int>{1, 2}));
  // Index -1 applies LB_SETSEL to every row at once.
  Send(multiple, LB_SETSEL, FALSE, -1);
  EXPECT_TRUE(Selected(multiple).empty());
}

TEST_F(ListBoxTest, TheBarAndTheWheelScroll) {
  HWND list = List(WS_VSCROLL, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
  // Ten rows give a range of 0 to 9 with a page of 6 visible rows.
  EXPECT_EQ(info.nMax, 9);
  EXPECT_EQ(info.nPage, 6u);
  RECT arrow;
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(list, SB_VERT, kwtesting::ScrollBarPart::LineDown, &arrow));
  // A click in the middle of the line-down arrow scrolls one row.
  kwtesting::Click((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
  kwtesting::PumpMessages();
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 1);
  POINT middle = kwtesting::ScreenPoint(list, 20, 20);
  SetFocus(list);
  kwtesting::TurnMouseWheel(middle.x, middle.y, -WHEEL_DELTA);
  kwtesting::PumpMessages();
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 4) << "three rows a notch, no further than the last page";
  Send(list, LB_SETTOPINDEX, 0);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 0);
  POINT row;
  // With row 0 at the top, rows 0 to 5 are visible, so row 8 has no point on screen.
  EXPECT_FALSE(kwtesting::ListBoxRowPoint(list, 8, &row)) << "scrolled out of view";
}

// Owner-drawn rows: the parent gives their height and draws each one with its state.
struct OwnerDrawn {
  std::vector<std::pair<UINT, UINT>> drawn;  // row, state
};
// A window procedure has no test context, so recorded draws go through this pointer; while it is
// null WM_DRAWITEM is ignored.
OwnerDrawn* ownerDrawn = nullptr;

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    // Every row is measured 21 high, which the list then reports through LB_GETITEMHEIGHT.
    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 21;
    return TRUE;
  }
  if (message == WM_DRAWITEM && ownerDrawn) {
    auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    ownerDrawn->drawn.emplace_back(item->itemID, item->itemState);
    return TRUE;
  }
  // All other messages go on to the fixture's shared procedure.
  return NotifiedProcedure(window, message, wParam, lParam);
}

TEST_F(ListBoxTest, OwnerDrawnRowsAreMeasuredAndDrawnByTheParent) {
  OwnerDrawn seen;
  ownerDrawn = &seen;
  RegisterExtraClass("KWTestListOwner", OwnerProcedure);
  HWND owner = CreateWindowExA(0, "KWTestListOwner", "", WS_POPUP | WS_VISIBLE, 300, 50, 200, 200, nullptr, nullptr,
                               nullptr, nullptr);
  HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 10, 10,
                              100, 100, owner, reinterpret_cast<HMENU>(static_cast<uintptr_t>(7)), nullptr, nullptr);
  EXPECT_EQ(Send(list, LB_GETITEMHEIGHT), 21);
  Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
  Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
  Send(list, LB_SETCURSEL, 1);
  SetFocus(list);
  // Draws from creation and setup are dropped, so only the paint done by the pump is compared: row
  // 0 plain, row 1 selected with focus.
  seen.drawn.clear();
  kwtesting::PumpMessages();
  EXPECT_EQ(seen.drawn, (std::vector<std::pair<UINT, UINT>>{{0, 0}, {1, ODS_SELECTED | ODS_FOCUS}}));
  // Reset before seen goes out of scope, so later draws cannot write through a dangling pointer.
  ownerDrawn = nullptr;
}

}  // namespace
