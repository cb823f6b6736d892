// Canvas: its backdrop and Paint event, mouse events in canvas coordinates, its kept Graphics,
// and scrolling that carries the controls lying on it.
#include "graphics/graphics_object.h"
#include "graphics/picture_services.h"
#include "tests/controls/control_test_support.h"
#include "ui/window_services.h"

namespace {

using namespace controltest;

// Colours are in the 0x00RRGGBB form that Pixel returns, so they compare directly with window
// pixels.
constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Blue = 0x0000FF;

class CanvasTest : public ControlTest {
 protected:
  // A picture of 30 x 20 pixels filled with a colour.
  static RuntimeObject* FilledPicture(uint32_t colour) {
    // The picture's own colour fill serves as a backdrop or drawing target whose untouched pixels
    // stay recognisable.
    RuntimeObject* picture = newPicture(30, 20, 32);
    RuntimeObject* graphics = pictureGraphicsGetter(picture, 0);
    graphicsForeColorSetter(graphics, 0, static_cast<int32_t>(colour));
    RuntimeGraphicsFillRect(graphics, 0, 0, 30, 20);
    // The getter hands back a reference that the caller releases; the picture is returned still
    // holding its own.
    RuntimeUnlockObject(graphics);
    return picture;
  }

  // Pumping after the refresh lets the paint run before any pixel is read.
  void Refresh() {
    RuntimeControlRefresh(Control("Canvas"));
    kwtesting::PumpMessages();
  }
};

TEST_F(CanvasTest, PaintComesAfterTheBackdropInCanvasCoordinates) {
  OpenWindow({{LoggingCanvas, Place("Canvas", 50, 40, 100, 80)}});
  // The canvas sits at (50, 40), so the handler's 10 x 10 square covers window pixels 50..59 by
  // 40..49. (55, 45) is inside it, (65, 45) is right of it and (45, 45) is left of the canvas.
  EXPECT_EQ(Pixel(55, 45), Red);
  EXPECT_NE(Pixel(65, 45), Red) << "the handler filled 10 x 10 pixels from the canvas's top left";
  EXPECT_NE(Pixel(45, 45), Red);
  RuntimeObject* picture = FilledPicture(Blue);
  canvasBackdropSetter(Control("Canvas"), 0, picture);
  // Clearing first means only the repaint caused by the new backdrop is counted.
  Events().clear();
  kwtesting::PumpMessages();
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Canvas Paint"})) << "a new backdrop repaints the canvas";
  EXPECT_EQ(Pixel(55, 45), Red) << "Paint draws over the backdrop";
  // The 30 x 20 backdrop covers window pixels 50..79 by 40..59, so (75, 55) is inside it and (85,
  // 65) is past both its edges.
  EXPECT_EQ(Pixel(75, 55), Blue);
  EXPECT_NE(Pixel(85, 65), Blue) << "the backdrop is drawn in its own size";
  // Releases only the test's reference; the canvas keeps its own, as the hidden-canvas test checks
  // by count.
  RuntimeUnlockObject(picture);
}

TEST_F(CanvasTest, WindowDrawnIntoAPictureTakesTheCanvasAlong) {
  OpenWindow({{LoggingCanvas, Place("Canvas", 50, 40, 100, 80)}});
  RuntimeObject* picture = FilledPicture(Blue);
  RuntimeObject* graphics = pictureGraphicsGetter(picture, 0);
  Events().clear();
  // The window's top left lands at (-40, -30) of the picture: the canvas at (10, 10).
  formDrawInto(window, graphics, -40, -30);
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Canvas Paint"}));
  // The canvas lands at picture (10, 10), so the square covers 10..19 and (15, 15) is red. (25,
  // 15) is canvas without paint and (5, 5) is outside the canvas, and both keep the picture's blue
  // fill.
  EXPECT_EQ(static_cast<uint32_t>(graphicsPixelGetter(graphics, 15, 15)), Red);
  EXPECT_EQ(static_cast<uint32_t>(graphicsPixelGetter(graphics, 25, 15)), Blue) << "the Paint handler's square only";
  EXPECT_EQ(static_cast<uint32_t>(graphicsPixelGetter(graphics, 5, 5)), Blue);
  RuntimeUnlockObject(graphics);
  RuntimeUnlockObject(picture);
}

TEST_F(CanvasTest, BackdropAloneWithoutAPaintHandlerAndNothingWhileHidden) {
  // The visible canvas has no handlers, so any logged Paint could only come from the hidden one.
  OpenWindow({{QuietCanvas, Place("Canvas", 50, 40, 100, 80)},
              {LoggingCanvas, Place("Hidden", 200, 40, 100, 80, {{"Visible", "False"}})}});
  RuntimeObject* picture = FilledPicture(Blue);
  canvasBackdropSetter(Control("Canvas"), 0, picture);
  // The count of 2 is the test's reference plus the canvas's.
  EXPECT_EQ(AsPicture(picture)->header.count, 2) << "the canvas keeps a reference";
  kwtesting::PumpMessages();
  EXPECT_EQ(Pixel(55, 45), Blue);
  EXPECT_TRUE(Events().empty()) << "the hidden canvas raised no Paint";
  canvasBackdropSetter(Control("Canvas"), 0, nullptr);
  EXPECT_EQ(AsPicture(picture)->header.count, 1) << "the old backdrop is let go";
  RuntimeUnlockObject(picture);
}

TEST_F(CanvasTest, MouseDownTrueTakesTheMouseUntilTheRelease) {
  OpenWindow({{LoggingCanvas, Place("Canvas", 50, 40, 100, 80)}});
  // Paint logging is off so repaints caused by clicking do not mix into the mouse events.
  React().logPaint = false;
  Events().clear();
  // Window point (57, 49) minus the canvas origin (50, 40) gives the canvas point (7, 9).
  POINT point = kwtesting::ScreenPoint(WindowHandle(), 57, 49);
  kwtesting::Click(point.x, point.y);
  kwtesting::PumpMessages();
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Canvas MouseDown 7,9", "Canvas MouseUp 7,9"}));
  // The release ends the capture that a true MouseDown took.
  EXPECT_EQ(CapturePane(), nullptr);

  // While it holds the mouse the canvas gets the drags, still relative to its top left.
  kwtesting::PressMouseButton(point.x, point.y);
  kwtesting::PumpMessages();
  ASSERT_EQ(CapturePane(), PaneOf("Canvas"));
  // Window (150, 20) becomes canvas (100, -20); negative coordinates are passed through, not
  // clipped.
  CapturePane()->MouseDrag(150, 20);
  // The release at window (157, 20) is reported as canvas (107, -20).
  kwtesting::ReleaseMouseButton(point.x + 100, point.y - 29);
  kwtesting::PumpMessages();
  EXPECT_EQ(TakeEvents(),
            (std::vector<std::string>{"Canvas MouseDown 7,9", "Canvas MouseDrag 100,-20", "Canvas MouseUp 107,-20"}));

  // Answered false: nothing follows.
  React().mouseDownAnswer = false;
  kwtesting::Click(point.x, point.y);
  kwtesting::PumpMessages();
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Canvas MouseDown 7,9"}));
  EXPECT_EQ(CapturePane(), nullptr);

  // A disabled canvas takes no clicks.
  controlEnabledSetter(Control("Canvas"), 0, false);
  kwtesting::Click(point.x, point.y);
  kwtesting::PumpMessages();
  EXPECT_TRUE(Events().empty());
}

TEST_F(CanvasTest, GraphicsIsKeptAndDrawsNothingOnceThePaneHasGone) {
  OpenWindow({{QuietCanvas, Place("Canvas", 50, 40, 100, 80)}});
  RuntimeObject* canvas = Control("Canvas");
  // The canvas is locked so it outlives the window being closed below.
  RuntimeLockObject(canvas);
  RuntimeObject* graphics = canvasGraphicsGetter(canvas, 0);
  ASSERT_NE(graphics, nullptr);
  // A second call returns the same kept object, with one more reference that is released at once.
  RuntimeObject* again = canvasGraphicsGetter(canvas, 0);
  EXPECT_EQ(again, graphics);
  RuntimeUnlockObject(again);
  EXPECT_EQ(graphicsWidthGetter(graphics, 0), 100);
  graphicsForeColorSetter(graphics, 0, static_cast<int32_t>(Blue));
  // The fill at canvas (5, 5) lands at window (55, 45) without waiting for a paint.
  RuntimeGraphicsFillRect(graphics, 5, 5, 2, 2);
  EXPECT_EQ(Pixel(55, 45), Blue) << "drawn at once, in canvas coordinates";

  CloseAllWindows();
  EXPECT_EQ(AsGraphics(graphics)->port->device, nullptr) << "cut off from the pane";
  RuntimeGraphicsFillRect(graphics, 0, 0, 10, 10);  // draws nothing, and does not fail
  EXPECT_EQ(canvasGraphicsGetter(canvas, 0), nullptr) << "no pane, no Graphics";
  RuntimeUnlockObject(graphics);
  RuntimeUnlockObject(canvas);
}

TEST_F(CanvasTest, ScrollMovesThePixelsAndTheControlsLyingOnTheCanvas) {
  // The line is at canvas y 20, which is window y 60, since the canvas top is 40.
  React().paintLineY = 20;
  OpenWindow({{LoggingCanvas, Place("Canvas", 50, 40, 200, 150)},
              {PaneControl, Place("OnCanvas", 100, 100, 40, 20)},
              {QuietCanvas, Place("Inner", 150, 60, 80, 80)},
              {PaneControl, Place("OnInner", 160, 70, 20, 20)},
              {PaneControl, Place("Apart", 300, 100, 40, 20)}});
  ASSERT_EQ(Pixel(120, 60), Red) << "the line across at canvas y 20";
  RuntimeObject* canvas = Control("Canvas");
  canvasScroll(canvas, 0, 0, 0, 0, -10000, -10000);  // nothing to do
  // A 10 here moves the pixels and the controls 10 down. Inner moves because it lies on the
  // canvas, and OnInner moves once, not twice. Apart is right of the canvas, which spans x
  // 50..250, so it stays at 100.
  canvasScroll(canvas, 0, 10, 0, 0, -10000, -10000);
  for (const auto& [name, top] : std::vector<std::pair<const char*, int16_t>>{
           {"OnCanvas", 110}, {"Inner", 70}, {"OnInner", 80}, {"Apart", 100}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(AsControl(Control(name))->bounds.top, top);
    EXPECT_EQ(PaneOf(name)->bounds.top, top);
    RECT client;
    GetWindowRect(HandleOf(name), &client);
    // The screen rectangle minus the client origin gives the pane's top in window coordinates, to
    // compare with the control's bounds.
    POINT origin = kwtesting::ScreenPoint(WindowHandle(), 0, 0);
    EXPECT_EQ(client.top - origin.y, top);
  }
  // The bottom moves with the top, so the height stays 20.
  EXPECT_EQ(AsControl(Control("OnCanvas"))->bounds.bottom, 130);
  kwtesting::PumpMessages();
  EXPECT_EQ(Pixel(120, 70), Red) << "the line moved down with the pixels";
  // The pixels are copied rather than repainted, so the old row at y 60 is not drawn again.
  EXPECT_NE(Pixel(120, 60), Red) << "and was not drawn again where it was";

  // A part of the canvas only: the line moves within it.
  canvasScroll(canvas, 0, -5, 0, 0, 50, -10000);
  kwtesting::PumpMessages();
  // Inside the rectangle the line, at window y 70, moved up 5 to 65.
  EXPECT_EQ(Pixel(60, 65), Red);
  EXPECT_EQ(Pixel(120, 70), Red) << "outside the rectangle the pixels stay";
}

}  // namespace
