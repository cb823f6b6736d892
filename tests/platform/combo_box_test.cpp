#include <string>

#include "tests/platform/standard_control_test_support.h"

namespace {

using namespace controltest;

class ComboBoxTest : public StandardControlTest {
 protected:
  // A drop-down list 150 wide whose list has 200 pixels of room below a 20-pixel field.
  HWND Combo(std::initializer_list<const char*> rows = {}) {
    HWND combo = Make("COMBOBOX", WS_VSCROLL | CBS_DROPDOWNLIST, "", {10, 10, 160, 230});
    for (const char* row : rows) Send(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    Notifications().clear();
    return combo;
  }
  static std::vector<std::string> Rows(HWND combo) {
    std::vector<std::string> rows;
    for (LRESULT row = 0; row < Send(combo, CB_GETCOUNT); row++) {
      std::string text(static_cast<size_t>(Send(combo, CB_GETLBTEXTLEN, row)) + 1, '\0');
      text.resize(static_cast<size_t>(Send(combo, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text.data()))));
      rows.push_back(text);
    }
    return rows;
  }
  static void PickInList(HWND combo, int row) {
    POINT point;
    ASSERT_TRUE(kwtesting::ComboBoxRowPoint(combo, row, &point));
    kwtesting::Click(point.x, point.y);
    kwtesting::PumpMessages();
  }
  // Drops the list with a click on the field's button.
  static void Drop(HWND combo) {
    RECT client;
    GetClientRect(combo, &client);
    ClickAt(combo, client.right - 8, client.bottom / 2);
  }
};

// Rows go in at the end or at an index and come out again; the selection stays on its row,
// and goes when its row does. The data words travel with their rows.
TEST_F(ComboBoxTest, RowsDataAndTheSelectionFollowingItsRow) {
  HWND combo = Combo({"b", "d"});
  Send(combo, CB_SETITEMDATA, 1, 400);
  Send(combo, CB_SETCURSEL, 1);
  EXPECT_EQ(Send(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("a")), 0);
  EXPECT_EQ(Send(combo, CB_INSERTSTRING, 2, reinterpret_cast<LPARAM>("c")), 2);
  EXPECT_EQ(Send(combo, CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), CB_ERR);
  EXPECT_EQ(Rows(combo), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 3);
  EXPECT_EQ(Send(combo, CB_GETITEMDATA, 3), 400);
  EXPECT_EQ(Send(combo, CB_DELETESTRING, 0), 3);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 2);
  EXPECT_EQ(Send(combo, CB_DELETESTRING, 2), 2);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Send(combo, CB_DELETESTRING, 5), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETLBTEXT, 5, 0), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETITEMDATA, 5), CB_ERR);
  Send(combo, CB_RESETCONTENT);
  EXPECT_EQ(Send(combo, CB_GETCOUNT), 0);
  EXPECT_TRUE(Codes(combo).empty());
}

// Setting the selection from code sends nothing; an index outside the rows clears it.
TEST_F(ComboBoxTest, SetCurSelSendsNothing) {
  HWND combo = Combo({"one", "two"});
  EXPECT_EQ(Send(combo, CB_SETCURSEL, 1), 1);
  char text[16] = {};
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "two");
  EXPECT_EQ(Send(combo, CB_SETCURSEL, 2), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR);
  EXPECT_TRUE(Codes(combo).empty());
}

// The window is as high as its field; the rest of the height asked for is the dropped list's.
// A click on the field drops the list below it; a click on a row picks it and closes the list.
TEST_F(ComboBoxTest, AClickDropsTheListAndAClickOnARowPicksIt) {
  HWND combo = Combo({"red", "green", "blue"});
  RECT window;
  GetWindowRect(combo, &window);
  LRESULT field = Send(combo, CB_GETITEMHEIGHT) + 6;
  EXPECT_EQ(window.bottom - window.top, field);
  Drop(combo);
  EXPECT_TRUE(Send(combo, CB_GETDROPPEDSTATE));
  EXPECT_EQ(GetFocus(), combo);
  POINT first;
  ASSERT_TRUE(kwtesting::ComboBoxRowPoint(combo, 0, &first));
  EXPECT_GE(first.y, window.bottom);
  EXPECT_EQ(Codes(combo), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN}));
  Notifications().clear();
  PickInList(combo, 2);
  EXPECT_FALSE(Send(combo, CB_GETDROPPEDSTATE));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 2);
  EXPECT_EQ(Codes(combo), (std::vector<UINT>{CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(GetCapture(), nullptr);
  // Picking the selected row again is a pick as well.
  Notifications().clear();
  Drop(combo);
  PickInList(combo, 2);
  EXPECT_EQ(Codes(combo), (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE}));
}

// A click away from the dropped list closes it and picks nothing; so does a click on the field.
TEST_F(ComboBoxTest, AClickElsewhereClosesTheList) {
  HWND combo = Combo({"red", "green"});
  Send(combo, CB_SETCURSEL, 0);
  Drop(combo);
  ClickAt(parent_, 400, 250);
  EXPECT_FALSE(Send(combo, CB_GETDROPPEDSTATE));
  Drop(combo);
  Drop(combo);
  EXPECT_FALSE(Send(combo, CB_GETDROPPEDSTATE));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);
  std::vector<UINT> codes = Codes(combo);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

// Keys move the selection, each move a pick; at either end nothing moves and nothing is sent.
TEST_F(ComboBoxTest, KeysMoveTheSelection) {
  HWND combo = Combo({"apple", "banana", "blueberry", "cherry"});
  SetFocus(combo);
  Notifications().clear();
  const struct {
    int key;
    LRESULT selection;
    bool picked;
  } steps[] = {
      {VK_DOWN, 0, true},  {VK_UP, 0, false}, {VK_END, 3, true}, {VK_DOWN, 3, false}, {VK_HOME, 0, true},
      {VK_RIGHT, 1, true}, {'B', 2, true},    {'C', 3, true},    {VK_LEFT, 2, true},
  };
  for (const auto& step : steps) {
    Notifications().clear();
    if (step.key >= 'A' && step.key <= 'Z')
      kwtesting::TypeText(std::string(1, static_cast<char>(step.key - 'A' + 'a')));
    else
      kwtesting::PressKey(step.key);
    kwtesting::PumpMessages();
    EXPECT_EQ(Send(combo, CB_GETCURSEL), step.selection) << step.key;
    EXPECT_EQ(Codes(combo) == std::vector<UINT>{CBN_SELCHANGE}, step.picked) << step.key;
  }
  Key(VK_F4);
  EXPECT_TRUE(Send(combo, CB_GETDROPPEDSTATE));
  Key(VK_UP);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Send(combo, CB_GETDROPPEDSTATE));
}

// More rows than the room holds: the list shows what fits, with a scroll bar whose arrow
// brings the next row into view.
TEST_F(ComboBoxTest, ALongListScrolls) {
  HWND combo = Combo();
  for (int row = 0; row < 40; row++) {
    std::string text = "row " + std::to_string(row);
    Send(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  Drop(combo);
  int shown = 0;
  POINT point;
  while (kwtesting::ComboBoxRowPoint(combo, shown, &point)) shown++;
  LRESULT itemHeight = Send(combo, CB_GETITEMHEIGHT);
  EXPECT_EQ(shown, (220 - (itemHeight + 6) - 2) / itemHeight);
  // The scroll bar's down arrow, at the bottom right of the list.
  RECT list = {};
  for (const kwtesting::WindowDescription& window : kwtesting::ListWindows())
    if (window.className == "ComboLBox" && window.visible) list = window.clientRect;
  kwtesting::Click(list.right - 8, list.bottom - 4);
  kwtesting::PumpMessages();
  EXPECT_FALSE(kwtesting::ComboBoxRowPoint(combo, 0, &point));
  EXPECT_TRUE(kwtesting::ComboBoxRowPoint(combo, shown, &point));
  PickInList(combo, shown);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), shown);
}

// A disabled combo box neither drops nor takes keys.
TEST_F(ComboBoxTest, DisabledTakesNoInput) {
  HWND combo = Combo({"one"});
  EnableWindow(combo, FALSE);
  Drop(combo);
  EXPECT_FALSE(Send(combo, CB_GETDROPPEDSTATE));
  EXPECT_NE(GetFocus(), combo);
  EXPECT_TRUE(Codes(combo).empty());
}

}  // namespace
