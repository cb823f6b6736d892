/*
 * Tests the Graphics object over a MemoryDevice: the fixture makes a 60 by 40 device placed at
 * (100, 50) of its window, wraps it in a drawing port and a Graphics object, and each test checks
 * drawn pixels, port state or properties. Drawing coordinates are relative to the device, while
 * the port's pen position is in window coordinates. The fixture's destructor unlocks the object
 * and retires the current port, so no port stays current after a test.
 */
#include "graphics/graphics_services.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/arrays.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_object.h"
#include "memory_device.h"

namespace {

constexpr COLORREF White = 0xFFFFFF;
// Device pixels are COLORREFs with red in the low byte, so the engine's red 0xFF0000 reads back as
// 0x0000FF.
constexpr COLORREF Red = 0x0000FF;

// Builds an int array with indexes 0 to size - 1; an empty vector gives the bound -1. The caller
// disposes of it.
RuntimeArray* IntArray(const std::vector<int32_t>& values) {
  RuntimeArray* array = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(array, 0, static_cast<int32_t>(values.size()) - 1);
  for (size_t i = 0; i < values.size(); i++) RuntimeDirectWriteIntArray(array, static_cast<int32_t>(i), values[i]);
  return array;
}

// A Graphics object over a memory device placed at (left, top) of its window, as a canvas is.
class GraphicsTest : public ::testing::Test {
 protected:
  // The device member is declared before graphics, so it exists before the port that points at it
  // is made.
  GraphicsTest() : device(60, 40, 100, 50), graphics(NewGraphicsObject(NewDrawingPort(&device))) {}
  ~GraphicsTest() override {
    RuntimeUnlockObject(graphics);
    RetireCurrentPort();
  }

  // Device pixels that differ from white, as (x, y) pairs.
  std::vector<std::pair<int, int>> Painted() const {
    std::vector<std::pair<int, int>> painted;
    for (int y = 0; y < 40; y++)
      for (int x = 0; x < 60; x++)
        if (device.Pixel(x, y) != White) painted.emplace_back(x, y);
    return painted;
  }

  MemoryDevice device;
  RuntimeObject* graphics;
};

TEST_F(GraphicsTest, IsABuiltInObjectOwningItsPort) {
  EXPECT_EQ(graphics->classRecord, GraphicsClass());
  EXPECT_STREQ(StringCText(GraphicsClass()->name), "Graphics");
  EXPECT_EQ(GraphicsPort(graphics)->device, &device);
  EXPECT_EQ(graphicsCopiesGetter(graphics, 0), 0);
  // Drawing is what borrows the device's context, so one fill must come before the count is
  // checked.
  RuntimeGraphicsFillRect(graphics, 0, 0, 1, 1);
  EXPECT_EQ(device.borrowed, 1);
  RuntimeUnlockObject(graphics);
  // Cleared so the destructor's unlock does not release the object a second time.
  graphics = nullptr;
  EXPECT_EQ(device.returned, 1) << "releasing the object destroys its port, which gives the context back";
  EXPECT_EQ(CurrentPort(), nullptr);
}

TEST_F(GraphicsTest, CoordinatesAreRelativeToTheDevice) {
  graphicsForeColorSetter(graphics, 0, 0xFF0000);
  RuntimeGraphicsFillRect(graphics, 2, 3, 4, 5);
  EXPECT_EQ(device.Pixel(2, 3), Red);
  EXPECT_EQ(device.Pixel(5, 7), Red);
  EXPECT_EQ(device.Pixel(6, 7), White) << "width 4 covers x 2 to 5";
  EXPECT_EQ(device.Pixel(5, 8), White);
  graphicsPixelSetter(graphics, 10, 11, 0x123456);
  // The engine's 0x123456 is stored in the device as COLORREF 0x563412 and converted back when
  // read.
  EXPECT_EQ(device.Pixel(10, 11), 0x563412u);
  EXPECT_EQ(graphicsPixelGetter(graphics, 10, 11), 0x123456);
  EXPECT_EQ(graphicsWidthGetter(graphics, 0), 60);
  EXPECT_EQ(graphicsHeightGetter(graphics, 0), 40);
}

// A rectangle 10 wide and 6 high from (5, 5) paints both x 5 and x 15 and both y 5 and y 11. The
// pen ends at the start corner in window coordinates: (5 + 100, 5 + 50).
TEST_F(GraphicsTest, DrawRectIsFourLinesEndingWhereItStarted) {
  RuntimeGraphicsDrawRect(graphics, 5, 5, 10, 6);
  for (int x = 5; x <= 15; x++) {
    EXPECT_NE(device.Pixel(x, 5), White) << x;
    EXPECT_NE(device.Pixel(x, 11), White) << x;
  }
  EXPECT_EQ(device.Pixel(10, 8), White) << "the inside stays clear";
  DrawingPort* port = GraphicsPort(graphics);
  EXPECT_EQ(port->penX, 105);
  EXPECT_EQ(port->penY, 55);
}

// Values after index 0 are x, y pairs. The two points (4, 4) and (14, 4) paint x 4 to 14 on one
// row: 11 pixels.
TEST_F(GraphicsTest, PolygonsTakePointsFromIndexOne) {
  struct Case {
    const char* name;
    std::vector<int32_t> values;  // index 0 unused
    size_t painted;               // pixels the outline paints
  } cases[] = {
      {"one point only moves the pen", {99, 4, 4}, 0},
      {"two points: a line and the line back", {99, 4, 4, 14, 4}, 11},
      {"an empty array draws nothing", {}, 0},
  };
  for (const Case& c : cases) {
    device.Clear(White);
    RuntimeArray* points = IntArray(c.values);
    graphicsDrawPolygon(graphics, points);
    EXPECT_EQ(Painted().size(), c.painted) << c.name;
    RuntimeDisposeIntArray(points);
  }
  device.Clear(White);
  graphicsForeColorSetter(graphics, 0, 0xFF0000);
  // The triangle (10, 10), (30, 10), (10, 30) covers (13, 15) but not (28, 28), which lies past
  // the edge where x + y is 40.
  RuntimeArray* triangle = IntArray({0, 10, 10, 30, 10, 10, 30});
  graphicsFillPolygon(graphics, triangle);
  EXPECT_EQ(device.Pixel(13, 15), Red);
  EXPECT_EQ(device.Pixel(28, 28), White);
  RuntimeDisposeIntArray(triangle);
}

TEST_F(GraphicsTest, PropertiesReachThePort) {
  DrawingPort* port = GraphicsPort(graphics);
  graphicsBoldSetter(graphics, 0, true);
  graphicsUnderlineSetter(graphics, 0, true);
  // Bold and underline set together give style 5; clearing bold leaves underline set.
  EXPECT_EQ(port->textStyle, 5);
  graphicsBoldSetter(graphics, 0, false);
  EXPECT_FALSE(graphicsBoldGetter(graphics, 0));
  EXPECT_TRUE(graphicsUnderlineGetter(graphics, 0));
  EXPECT_FALSE(graphicsItalicGetter(graphics, 0));
  RuntimeString* name = StringFromCString("Arial");
  graphicsTextFontSetter(graphics, 0, name);
  StringRelease(name);
  RuntimeString* font = graphicsTextFontGetter(graphics, 0);
  EXPECT_STREQ(StringCText(font), "Arial");
  StringRelease(font);
  graphicsTextSizeSetter(graphics, 0, 20);
  EXPECT_EQ(graphicsTextSizeGetter(graphics, 0), 20);
  graphicsPenWidthSetter(graphics, 0, 3);
  graphicsPenHeightSetter(graphics, 0, 4);
  EXPECT_EQ(port->penWidth, 3);
  EXPECT_EQ(graphicsPenHeightGetter(graphics, 0), 4);
  graphicsForeColorSetter(graphics, 0, 0x80FF01);
  EXPECT_EQ(graphicsForeColorGetter(graphics, 0), 0x80FF01);
}

// Drawing with wrap width 50 must land on the same pixels as unwrapped drawing, because the short
// text fits on one line.
TEST_F(GraphicsTest, WrappedTextPutsTheFirstBaselineOnY) {
  RuntimeString* text = StringFromCString("Hi");
  const int32_t ascent = RuntimeGraphicsTextAscent(graphics);
  ASSERT_GT(ascent, 0);
  EXPECT_GE(RuntimeGraphicsTextHeight(graphics), ascent);
  EXPECT_GT(RuntimeGraphicsStringWidth(graphics, text), 0);
  // A nil string measures 0 wide, and drawing it paints nothing.
  EXPECT_EQ(RuntimeGraphicsStringWidth(graphics, nullptr), 0);

  RuntimeGraphicsDrawString(graphics, text, 5, 30, 0);
  std::vector<std::pair<int, int>> plain = Painted();
  device.Clear(White);
  RuntimeGraphicsDrawString(graphics, text, 5, 30, 50);
  EXPECT_EQ(Painted(), plain) << "one wrapped line lands where the plain text does";
  device.Clear(White);
  RuntimeGraphicsDrawString(graphics, nullptr, 5, 30, 0);
  EXPECT_TRUE(Painted().empty());
  StringRelease(text);
}

TEST_F(GraphicsTest, NilObjectsAndInertServicesDrawNothing) {
  // Calls on a nil Graphics object do nothing and return 0.
  RuntimeGraphicsFillRect(nullptr, 0, 0, 10, 10);
  EXPECT_EQ(graphicsForeColorGetter(nullptr, 0), 0);
  EXPECT_EQ(RuntimeGraphicsTextHeight(nullptr), 0);
  RuntimeGraphicsNextPage(graphics);
  // The clear covers the whole device, which is already white, so it leaves Painted empty too.
  RuntimeGraphicsClearRect(graphics, 0, 0, 60, 40);
  graphicsDrawStopIcon(graphics, 0, 0);
  EXPECT_TRUE(Painted().empty()) << "a canvas has no next page";
}

}  // namespace
