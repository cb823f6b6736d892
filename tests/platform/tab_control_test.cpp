// The "SysTabControl32" control: its tabs and selection, the notifications of a click on a tab,
// and clicks in its page reaching what lies on and beneath it.
#include <cstring>
#include <string>

#include "tests/platform/scroll_control_test_support.h"

namespace {

using namespace scrolltest;

class TabControlTest : public ScrollControlTest {
 protected:
  HWND CreateTabs(std::initializer_list<const char*> labels) {
    HWND tabs = CreateControl(WC_TABCONTROLA, 0, 10, 10, 300, 200);
    for (const char* label : labels) Insert(tabs, SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), label);
    return tabs;
  }

  static LRESULT Insert(HWND tabs, LRESULT where, const char* label) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(label);
    return SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(where), reinterpret_cast<LPARAM>(&item));
  }

  static std::string Label(HWND tabs, int index) {
    char text[32] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (!SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return "?";
    return text;
  }

  static void ClickTab(HWND tabs, int index) {
    RECT area;
    ASSERT_TRUE(kwtesting::TabRectangle(tabs, index, &area));
    ClickCentre(area);
  }
};

TEST_F(TabControlTest, TabsAreInsertedInOrderAndTheFirstIsSelected) {
  HWND tabs = CreateControl(WC_TABCONTROLA, 0, 10, 10, 300, 200);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), -1) << "no tab, no selection";
  EXPECT_EQ(Insert(tabs, 0, "One"), 0);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Insert(tabs, 99, "Three"), 1) << "past the end appends";
  EXPECT_EQ(Insert(tabs, 1, "Two"), 1);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(Label(tabs, 0) + Label(tabs, 1) + Label(tabs, 2), "OneTwoThree");
  // The selection stays on its tab when one is inserted before it.
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 1, 0), 0);
  EXPECT_EQ(Insert(tabs, 0, "Zero"), 0);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Label(tabs, 2), "Two");
  // Out of range: refused, nothing changes.
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 4, 0), -1);
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(-1), 0), -1);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Label(tabs, 4), "?");
  EXPECT_TRUE(Reports().empty()) << "selecting from code tells the parent nothing";
  // Tabs lie side by side along the top.
  RECT first, second;
  ASSERT_TRUE(kwtesting::TabRectangle(tabs, 0, &first));
  ASSERT_TRUE(kwtesting::TabRectangle(tabs, 1, &second));
  EXPECT_EQ(second.left, first.right);
  EXPECT_EQ(second.top, first.top);
  EXPECT_FALSE(kwtesting::TabRectangle(tabs, 4, &first));
}

TEST_F(TabControlTest, ClickOnAnotherTabSelectsItAndTellsTheParent) {
  HWND tabs = CreateTabs({"One", "Two", "Three"});
  ClickTab(tabs, 2);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  ASSERT_EQ(Codes(tabs), (std::vector<int>{static_cast<int>(TCN_SELCHANGING), -551}));
  for (const Report& report : Reports()) EXPECT_EQ(report.message, UINT{WM_NOTIFY});
  // The selected tab again: nothing.
  Reports().clear();
  ClickTab(tabs, 2);
  EXPECT_TRUE(Reports().empty());
  // A parent that refuses the change keeps the selection.
  RefuseTabChange() = true;
  ClickTab(tabs, 0);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(tabs), (std::vector<int>{static_cast<int>(TCN_SELCHANGING)}));
  // Disabled, it takes no clicks.
  RefuseTabChange() = false;
  Reports().clear();
  EnableWindow(tabs, FALSE);
  ClickTab(tabs, 1);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(TabControlTest, ClicksInThePageReachWhatLiesOnAndBeneathIt) {
  HWND tabs = CreateTabs({"One", "Two"});
  // A control lying on the page, made after the tab control as the engine makes them.
  HWND onPage = CreateAt(WS_CHILD | WS_VISIBLE, parent_, 40, 80, 60, 30);
  Received().clear();
  POINT onControl = kwtesting::ScreenPoint(onPage, 10, 10);
  kwtesting::Click(onControl.x, onControl.y);
  POINT blank = kwtesting::ScreenPoint(tabs, 200, 150);
  kwtesting::Click(blank.x, blank.y);
  kwtesting::PumpMessages();
  const ReceivedMessage* down = FirstReceived(onPage, WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr) << "the control on the page gets its click";
  EXPECT_EQ(down->lParam, MAKELPARAM(10, 10));
  EXPECT_EQ(kwtesting::ListWindows().size(), 3u);
  EXPECT_EQ(WindowFromPoint(blank), parent_) << "the blank page lets the pointer through to the window";
  EXPECT_EQ(WindowFromPoint(onControl), onPage);
  RECT tab;
  ASSERT_TRUE(kwtesting::TabRectangle(tabs, 1, &tab));
  EXPECT_EQ(WindowFromPoint(Centre(tab)), tabs);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(TabControlTest, SelectedTabJoinsThePage) {
  HWND tabs = CreateTabs({"One", "Two"});
  kwtesting::PumpMessages();
  RECT selected, other;
  ASSERT_TRUE(kwtesting::TabRectangle(tabs, 0, &selected));
  ASSERT_TRUE(kwtesting::TabRectangle(tabs, 1, &other));
  MapWindowPoints(nullptr, tabs, reinterpret_cast<POINT*>(&selected), 2);
  MapWindowPoints(nullptr, tabs, reinterpret_cast<POINT*>(&other), 2);
  // The page's light top line runs under the other tab but not under the selected one.
  uint32_t underSelected = 0, underOther = 0;
  int line = other.bottom;
  ASSERT_TRUE(kwtesting::ReadWindowPixel(tabs, (selected.left + selected.right) / 2, line, &underSelected));
  ASSERT_TRUE(kwtesting::ReadWindowPixel(tabs, (other.left + other.right) / 2, line, &underOther));
  EXPECT_EQ(underOther, 0xFFFFFFu);
  EXPECT_EQ(underSelected, 0xC0C0C0u);
  // Each label is written on its tab.
  EXPECT_GT(CountPixels(tabs, selected, GetSysColor(COLOR_BTNTEXT)), 10);
  EXPECT_GT(CountPixels(tabs, other, GetSysColor(COLOR_BTNTEXT)), 10);
}

}  // namespace
