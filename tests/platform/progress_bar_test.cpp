// The "msctls_progress32" control: its range and position messages and the blocks it shows.
#include "tests/platform/scroll_control_test_support.h"

namespace {

using namespace scrolltest;

class ProgressBarTest : public ScrollControlTest {};

TEST_F(ProgressBarTest, PositionStaysInsideTheRange) {
  HWND bar = CreateControl(PROGRESS_CLASSA, 0, 10, 10, 200, 20);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
  const struct {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;  // the previous position, or the previous range
    int position;    // afterwards
  } steps[] = {
      {PBM_SETPOS, 40, 0, 0, 40},
      {PBM_SETPOS, 150, 0, 40, 100},  // the range starts 0 to 100
      {PBM_SETRANGE, 0, MAKELPARAM(0, 1000), MAKELONG(0, 100), 100},
      {PBM_SETPOS, 600, 0, 100, 600},
      {PBM_DELTAPOS, 50, 0, 600, 650},
      {PBM_SETRANGE, 0, MAKELPARAM(10, 300), MAKELONG(0, 1000), 300},  // a narrower range takes the position in
      {PBM_SETPOS, static_cast<WPARAM>(-5), 0, 300, 10},
      {PBM_SETRANGE, 0, MAKELPARAM(0, 65535), MAKELONG(10, 300), 10},  // the whole 16-bit maximum
      {PBM_SETPOS, 65535, 0, 10, 65535},
  };
  int step = 0;
  for (const auto& row : steps) {
    SCOPED_TRACE("step " + std::to_string(step++));
    EXPECT_EQ(SendMessageA(bar, row.message, row.wParam, row.lParam), row.answer);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), row.position);
  }
}

TEST_F(ProgressBarTest, BlocksFillThePartOfTheBarThePositionHasReached) {
  HWND bar = CreateControl(PROGRESS_CLASSA, 0, 10, 10, 204, 20);
  SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 200));
  COLORREF block = GetSysColor(COLOR_HIGHLIGHT);
  const struct {
    int position;
    int leftHalf;  // expected blocks in the left and right halves: none, some
    int rightHalf;
  } cases[] = {{0, 0, 0}, {100, 1, 0}, {200, 1, 1}};
  for (const auto& row : cases) {
    SCOPED_TRACE("position " + std::to_string(row.position));
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(row.position), 0);
    kwtesting::PumpMessages();
    int left = CountPixels(bar, RECT{0, 0, 100, 20}, block);
    int right = CountPixels(bar, RECT{112, 0, 204, 20}, block);  // past the block that crosses the middle
    EXPECT_EQ(left > 0, row.leftHalf == 1);
    EXPECT_EQ(right > 0, row.rightHalf == 1);
  }
}

}  // namespace
