// The "SCROLLBAR" control: its range, page and position through the scroll functions, and the
// codes arrow, page and thumb use send to the parent without moving the position.
#include <climits>

#include "tests/platform/scroll_control_test_support.h"

namespace {

using namespace scrolltest;
using kwtesting::ScrollBarPart;

// The ASSERT in ClickPart returns only from this helper; the failure is recorded, but the calling
// test goes on.
class ScrollBarTest : public ScrollControlTest {
 protected:
  void ClickPart(HWND bar, ScrollBarPart part) {
    RECT area;
    ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(bar, part, &area));
    ClickCentre(area);
  }
};

TEST_F(ScrollBarTest, PositionStaysInsideTheRangeAndWhatAPageLeaves) {
  HWND bar = CreateScrollBar(SBS_VERT, 10, 10, 16, 200, 0, 0, 0);
  // A control's range starts empty.
  int minimum = -1, maximum = -1;
  ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &minimum, &maximum));
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 0);
  const struct {
    int minimum, maximum;
    UINT page;
    int position;
    int expectedMinimum, expectedMaximum;
    UINT expectedPage;
    int expectedPosition;
  } cases[] = {
      {0, 100, 0, 50, 0, 100, 0, 50},       {0, 100, 0, 150, 0, 100, 0, 100},  {0, 100, 0, -5, 0, 100, 0, 0},
      {10, 20, 0, 0, 10, 20, 0, 10},        {0, 100, 10, 100, 0, 100, 10, 91},  // a page shows 10 positions: the last
                                                                                // one is 91
      {0, 9, 50, 5, 0, 9, 10, 0},  // a page larger than the range shows all of it
      {-50, -10, 0, -30, -50, -10, 0, -30}, {30, 10, 0, 20, 0, 0, 0, 0},  // a maximum below the minimum empties the
                                                                          // range
      {INT_MIN, INT_MAX, 0, 5, 0, 0, 0, 0},  // so does a range wider than the largest distance
  };
  // Each row sets range, page and position together. With a page, the position is kept within
  // min..max−page+1; for example, 0..100 with a page of 10 allows at most 91. A page of 50 over
  // the ten positions 0..9 shrinks to 10, which leaves position 0 only.
  for (const auto& row : cases) {
    SCOPED_TRACE(std::to_string(row.minimum) + ".." + std::to_string(row.maximum) + " page " +
                 std::to_string(row.page) + " at " + std::to_string(row.position));
    SCROLLINFO info = {
        sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, row.minimum, row.maximum, row.page, row.position, 0};
    // SetScrollInfo answers with the position after clamping.
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), row.expectedPosition);
    // Every field is pre-filled with values no row expects, so a field left unfilled shows up as a
    // mismatch.
    SCROLLINFO read = {sizeof read, SIF_ALL, -1, -1, 99, -1, -1};
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &read));
    EXPECT_EQ(read.nMin, row.expectedMinimum);
    EXPECT_EQ(read.nMax, row.expectedMaximum);
    EXPECT_EQ(read.nPage, row.expectedPage);
    EXPECT_EQ(read.nPos, row.expectedPosition);
    EXPECT_EQ(read.nTrackPos, row.expectedPosition) << "not dragging: the track position is the position";
  }
}

TEST_F(ScrollBarTest, RangeAndPositionFunctionsClampAndAnswerThePreviousPosition) {
  HWND bar = CreateScrollBar(SBS_HORZ, 10, 10, 200, 16, 0, 100, 40);
  // The answer is the previous position, 40; then 500 is clamped to the maximum of 100.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 70, TRUE), 40);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 70);
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 500, TRUE), 70);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 100);
  // A narrower range moves the position into it.
  EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 0, 60, TRUE));
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 60);
  // From −2 to INT_MAX is more than INT_MAX apart, so the call fails.
  EXPECT_FALSE(SetScrollRange(bar, SB_CTL, -2, INT_MAX, TRUE)) << "wider than the largest distance";
  int minimum = 0, maximum = 0;
  ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &minimum, &maximum));
  EXPECT_EQ(maximum, 60) << "a refused range changes nothing";
  // Only a scroll bar control is served; other windows' standard bars are not drawn here.
  EXPECT_EQ(SetScrollPos(parent_, SB_CTL, 5, TRUE), 0);
  // SB_VERT is refused even on the control itself.
  EXPECT_FALSE(GetScrollRange(bar, SB_VERT, &minimum, &maximum));
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(parent_, SB_CTL, &info));
  info.cbSize = 12;
  EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &info)) << "an unknown structure size";
}

// In both orientations, clicking each arrow or page area sends that part's code, then
// SB_ENDSCROLL. SB_LINEUP and SB_LINELEFT share a value, as do the other pairs, so one table
// serves both orientations.
TEST_F(ScrollBarTest, ArrowsAndPageAreasSendTheirCodesWithoutMovingThePosition) {
  for (DWORD style : {SBS_VERT, SBS_HORZ}) {
    bool vertical = style == SBS_VERT;
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    HWND bar = vertical ? CreateScrollBar(style, 10, 10, 16, 200, 0, 100, 50)
                        : CreateScrollBar(style, 40, 10, 200, 16, 0, 100, 50);
    const struct {
      ScrollBarPart part;
      int code;
    } parts[] = {{ScrollBarPart::LineUp, SB_LINEUP},
                 {ScrollBarPart::LineDown, SB_LINEDOWN},
                 {ScrollBarPart::PageUp, SB_PAGEUP},
                 {ScrollBarPart::PageDown, SB_PAGEDOWN}};
    for (const auto& row : parts) {
      Reports().clear();
      ClickPart(bar, row.part);
      EXPECT_EQ(Codes(bar), (std::vector<int>{row.code, SB_ENDSCROLL}));
      for (const Report& report : Reports()) EXPECT_EQ(report.message, vertical ? UINT{WM_VSCROLL} : UINT{WM_HSCROLL});
      EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50) << "the parent moves the position, not the control";
    }
    DestroyWindow(bar);
  }
}

// Dragging the thumb sends rising SB_THUMBTRACK codes while the stored position stays at 0;
// releasing it sends SB_THUMBPOSITION, then SB_ENDSCROLL.
TEST_F(ScrollBarTest, DraggedThumbTracksAndReportsItsPlaceOnRelease) {
  HWND bar = CreateScrollBar(SBS_VERT, 10, 10, 16, 216, 0, 100, 0);
  RECT thumb, track;
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(bar, ScrollBarPart::Thumb, &thumb));
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(bar, ScrollBarPart::PageDown, &track));
  // The track is 216 - 2 * 16 = 184 pixels and the thumb 16: 168 pixels for 100 positions.
  EXPECT_EQ(thumb.bottom - thumb.top, 16);
  POINT grab = Centre(thumb);
  // 84 of the 168 pixels of room is half, so the thumb reaches position 50, in four moves.
  kwtesting::Drag(grab.x, grab.y, grab.x, grab.y + 84, kwtesting::NoModifier, 4);
  kwtesting::PumpMessages();
  std::vector<int> codes = Codes(bar);
  ASSERT_GE(codes.size(), 4u);
  EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  int lastTrack = -1;
  for (const Report& report : Reports()) {
    if (report.code == SB_THUMBTRACK) {
      EXPECT_GT(report.position, lastTrack) << "the thumb follows the pointer down";
      EXPECT_EQ(report.trackPosition, report.position) << "GetScrollInfo tells the track position while dragging";
      EXPECT_EQ(report.controlPosition, 0) << "the position itself stays";
      lastTrack = report.position;
    }
  }
  EXPECT_EQ(lastTrack, 50) << "half the track's room down is half the range";
  // The report before last is the SB_THUMBPOSITION one, and it carries 50.
  EXPECT_EQ(Reports()[Reports().size() - 2].position, 50);
  EXPECT_EQ(Reports()[Reports().size() - 2].trackPosition, 50) << "still readable as the release is reported";
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
  // Dragged beyond the end, the thumb stops at the last position.
  Reports().clear();
  // 400 pixels is more than all the room, so the thumb is clamped to 100; GetCapture being null
  // shows the drag released capture.
  kwtesting::Drag(grab.x, grab.y, grab.x, grab.y + 400, kwtesting::NoModifier, 2);
  kwtesting::PumpMessages();
  ASSERT_GE(Reports().size(), 2u);
  EXPECT_EQ(Reports()[Reports().size() - 2].position, 100);
  EXPECT_EQ(GetCapture(), nullptr);
}

// The press sends one SB_LINERIGHT, and holding repeats it; PumpMessages runs until three codes
// have come.
TEST_F(ScrollBarTest, HeldArrowRepeatsUntilReleased) {
  HWND bar = CreateScrollBar(SBS_HORZ, 10, 10, 200, 16, 0, 100, 50);
  RECT arrow;
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(bar, ScrollBarPart::LineDown, &arrow));
  POINT point = Centre(arrow);
  kwtesting::PressMouseButton(point.x, point.y);
  kwtesting::PumpMessages([&] { return Codes(bar).size() >= 3; });
  EXPECT_EQ(Codes(bar), (std::vector<int>{SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT}));
  kwtesting::ReleaseMouseButton(point.x, point.y);
  kwtesting::PumpMessages();
  EXPECT_EQ(Codes(bar).back(), SB_ENDSCROLL);
  size_t count = Codes(bar).size();
  // Waits and pumps again so that a repeat still pending after the release would show up.
  Sleep(250);
  kwtesting::PumpMessages();
  EXPECT_EQ(Codes(bar).size(), count) << "no repeat after the release";
}

// An empty range, a page covering the whole range, or a disabled bar each leave no thumb and no
// page areas. A click in the middle sends nothing, and the arrows work unless the bar is disabled.
TEST_F(ScrollBarTest, WithoutAThumbThereIsNothingToDrag) {
  const struct {
    const char* name;
    int maximum;
    UINT page;
    bool enabled;
    bool arrowsWork;
  } cases[] = {
      {"empty range", 0, 0, true, true},
      {"a page shows the whole range", 9, 10, true, true},
      {"disabled", 100, 0, false, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    HWND bar = CreateScrollBar(SBS_VERT, 10, 10, 16, 200, 0, row.maximum, 0, row.page);
    EnableWindow(bar, row.enabled);
    RECT area;
    EXPECT_FALSE(kwtesting::ScrollBarPartRectangle(bar, ScrollBarPart::Thumb, &area));
    EXPECT_FALSE(kwtesting::ScrollBarPartRectangle(bar, ScrollBarPart::PageDown, &area));
    Reports().clear();
    // The point 8,100 lies in the middle of the track, where a page area would otherwise be.
    POINT middle = kwtesting::ScreenPoint(bar, 8, 100);
    kwtesting::Click(middle.x, middle.y);
    ClickPart(bar, ScrollBarPart::LineDown);
    EXPECT_EQ(Codes(bar), row.arrowsWork ? (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}) : std::vector<int>{});
    DestroyWindow(bar);
  }
}

TEST_F(ScrollBarTest, ThumbIsDrawnAtThePosition) {
  HWND bar = CreateScrollBar(SBS_VERT, 10, 10, 16, 216, 0, 100, 100);
  kwtesting::PumpMessages();
  // At the last position the thumb sits on the lower arrow: face and highlight there, the
  // track's dither (no two neighbours alike) above.
  uint32_t pixel = 0;
  // The lower arrow covers 200..216, so the thumb at the last position covers 184..200, and y 192
  // is its middle.
  ASSERT_TRUE(kwtesting::ReadWindowPixel(bar, 8, 216 - 16 - 8, &pixel));
  EXPECT_EQ(pixel, 0xC0C0C0u);
  uint32_t left = 0, right = 0;
  // Two horizontal neighbours in the track, well above the thumb.
  ASSERT_TRUE(kwtesting::ReadWindowPixel(bar, 7, 40, &left));
  ASSERT_TRUE(kwtesting::ReadWindowPixel(bar, 8, 40, &right));
  EXPECT_NE(left, right) << "the track is dithered";
  // Both arrows carry a black glyph inside their edges.
  EXPECT_GT(CountPixels(bar, RECT{2, 2, 14, 14}, GetSysColor(COLOR_BTNTEXT)), 4);
  EXPECT_GT(CountPixels(bar, RECT{2, 202, 14, 214}, GetSysColor(COLOR_BTNTEXT)), 4);
  // Disabled: grey glyphs and no thumb.
  EnableWindow(bar, FALSE);
  kwtesting::PumpMessages();
  EXPECT_EQ(CountPixels(bar, RECT{2, 2, 14, 14}, GetSysColor(COLOR_BTNTEXT)), 0);
  EXPECT_GT(CountPixels(bar, RECT{2, 2, 14, 14}, GetSysColor(COLOR_GRAYTEXT)), 4);
  // The same neighbours at the thumb's old middle now differ, as in the track.
  ASSERT_TRUE(kwtesting::ReadWindowPixel(bar, 7, 216 - 16 - 8, &left));
  ASSERT_TRUE(kwtesting::ReadWindowPixel(bar, 8, 216 - 16 - 8, &right));
  EXPECT_NE(left, right) << "only the track where the thumb was";
}

}  // namespace
