// A window with scroll bars (one with a page, one disabled, one with its thumb held part way),
// a progress bar and a tab control, saved as "scroll_and_tab_controls.png" in the test's folder
// for a look.
#include <cstdio>

#include "tests/platform/scroll_control_test_support.h"

namespace {

using namespace scrolltest;

class ScrollAndTabControlsScreenshotTest : public ScrollControlTest {};

TEST_F(ScrollAndTabControlsScreenshotTest, AWindowOfScrollBarsAProgressBarAndTabs) {
  HWND window = CreateWindowExA(0, "KWTestControlParent", "Scroll bars, progress and tabs",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 440, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HWND tabs = CreateControl(WC_TABCONTROLA, 0, 10, 10, 260, 150, window);
  SendMessageA(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  for (const char* label : {"General", "Colours", "Advanced"}) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(label);
    SendMessageA(tabs, TCM_INSERTITEMA, 99, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageA(tabs, TCM_SETCURSEL, 1, 0);

  HWND vertical = CreateControl("SCROLLBAR", SBS_VERT, 290, 10, 16, 200, window);
  SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_POS, 0, 100, 0, 30, 0};
  SetScrollInfo(vertical, SB_CTL, &info, TRUE);
  HWND paged = CreateControl("SCROLLBAR", SBS_VERT, 320, 10, 16, 200, window);
  SCROLLINFO pagedInfo = {sizeof pagedInfo, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 40, 20, 0};
  SetScrollInfo(paged, SB_CTL, &pagedInfo, TRUE);
  HWND disabled = CreateControl("SCROLLBAR", SBS_VERT, 350, 10, 16, 200, window);
  SetScrollRange(disabled, SB_CTL, 0, 10, TRUE);
  EnableWindow(disabled, FALSE);
  HWND horizontal = CreateControl("SCROLLBAR", SBS_HORZ, 10, 180, 260, 16, window);
  SetScrollRange(horizontal, SB_CTL, 0, 50, TRUE);
  HWND progress = CreateControl(PROGRESS_CLASSA, 0, 10, 210, 260, 18, window);
  SendMessageA(progress, PBM_SETPOS, 60, 0);

  // The horizontal thumb held two thirds along, the button not yet released.
  RECT thumb;
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(horizontal, kwtesting::ScrollBarPart::Thumb, &thumb));
  POINT grab = Centre(thumb);
  kwtesting::PressMouseButton(grab.x, grab.y);
  kwtesting::MoveMouse(grab.x + 150, grab.y);
  kwtesting::PumpMessages();
  RECT held;
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(horizontal, kwtesting::ScrollBarPart::Thumb, &held));
  // Where it is held, to the nearest position.
  EXPECT_NEAR(held.left, thumb.left + 150, 5) << "the thumb is drawn where it is held";
  EXPECT_EQ(GetScrollPos(horizontal, SB_CTL), 0);

  const char* file = "scroll_and_tab_controls.png";
  std::remove(file);
  ASSERT_TRUE(kwtesting::SaveWindowPng(window, file));
  FILE* saved = std::fopen(file, "rb");
  ASSERT_NE(saved, nullptr);
  std::fclose(saved);
  kwtesting::ReleaseMouseButton(grab.x + 150, grab.y);
  kwtesting::PumpMessages();
}

}  // namespace
