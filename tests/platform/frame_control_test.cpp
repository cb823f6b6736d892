// DrawFrameControl: the push button and check box looks that the standard buttons draw, in any
// rectangle of any device context.
#include "tests/platform/gdi/gdi_test_support.h"

namespace {

// Shortens the expected colours in the case tables below.
COLORREF System(int colour) { return GetSysColor(colour); }

TEST(FrameControl, PushButtonsRaisedOrPushed) {
  gditest::Canvas canvas(20, 12);
  RECT area = {0, 0, 20, 12};
  const struct {
    UINT state;
    COLORREF outerTopLeft, outerBottomRight, innerTopLeft, face;
  } cases[] = {
      {DFCS_BUTTONPUSH, System(COLOR_3DLIGHT), System(COLOR_3DDKSHADOW), System(COLOR_BTNHIGHLIGHT),
       System(COLOR_BTNFACE)},
      {DFCS_BUTTONPUSH | DFCS_PUSHED, System(COLOR_BTNSHADOW), System(COLOR_BTNSHADOW), System(COLOR_BTNFACE),
       System(COLOR_BTNFACE)},
  };
  for (const auto& c : cases) {
    canvas.Clear();
    // Fills the whole 20 x 12 canvas.
    EXPECT_TRUE(DrawFrameControl(canvas.dc(), &area, DFC_BUTTON, c.state));
    // The corners give the outer ring, (1, 1) the inner ring and (10, 6) the face; a pushed
    // button's outer ring is one shadow colour on both sides.
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), c.outerTopLeft) << c.state;
    EXPECT_EQ(GetPixel(canvas.dc(), 19, 11), c.outerBottomRight) << c.state;
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), c.innerTopLeft) << c.state;
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 6), c.face) << c.state;
  }
}

// The square takes the rectangle's smaller side, centred: here 13 pixels from x = 3.
TEST(FrameControl, CheckBoxesCheckedOrNotActiveOrNot) {
  gditest::Canvas canvas(20, 13);
  RECT area = {0, 0, 20, 13};
  const struct {
    UINT state;
    COLORREF inside, mark;
  } cases[] = {
      {DFCS_BUTTONCHECK, System(COLOR_WINDOW), System(COLOR_WINDOW)},
      {DFCS_BUTTONCHECK | DFCS_CHECKED, System(COLOR_WINDOW), System(COLOR_WINDOWTEXT)},
      {DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, System(COLOR_BTNFACE), System(COLOR_GRAYTEXT)},
      {DFCS_BUTTONCHECK | DFCS_PUSHED, System(COLOR_BTNFACE), System(COLOR_BTNFACE)},
  };
  for (const auto& c : cases) {
    canvas.Clear();
    EXPECT_TRUE(DrawFrameControl(canvas.dc(), &area, DFC_BUTTON, c.state));
    // At x = 2 the pixel lies just left of the 13-pixel square and keeps the cleared white.
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 6), RGB(255, 255, 255)) << "outside the square: " << c.state;
    // The square's top-left edge is shadow and its far corner (15, 12) highlight, whatever the
    // state.
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 0), System(COLOR_BTNSHADOW)) << c.state;
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 12), System(COLOR_BTNHIGHLIGHT)) << c.state;
    // Inactive and pushed boxes fill with the button face instead of the window colour.
    EXPECT_EQ(GetPixel(canvas.dc(), 6, 3), c.inside) << "the mark's first column, above it: " << c.state;
    EXPECT_EQ(GetPixel(canvas.dc(), 6, 5), c.mark) << c.state;
  }
}

TEST(FrameControl, RefusesKindsItDoesNotDraw) {
  gditest::Canvas canvas(8, 8);
  RECT area = {0, 0, 8, 8};
  // Spelled out locally because only the numeric value is passed.
  constexpr UINT Caption = 1;  // DFC_CAPTION
  EXPECT_FALSE(DrawFrameControl(canvas.dc(), &area, Caption, 0));
  // A null rectangle is refused even for a kind that is drawn.
  EXPECT_FALSE(DrawFrameControl(canvas.dc(), nullptr, DFC_BUTTON, DFCS_BUTTONPUSH));
  // Row 4 stays all dots, the cleared canvas, so neither refused call drew anything.
  EXPECT_EQ(canvas.Picture()[4], "........") << "nothing drawn";
}

}  // namespace
