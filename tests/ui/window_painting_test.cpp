#include <gtest/gtest.h>

#include "graphics/graphics_object.h"
#include "graphics/graphics_services.h"
#include "graphics/picture.h"
#include "graphics/picture_services.h"
#include "input_test_support.h"
#include "ui/window_properties.h"
#include "ui/window_services.h"

namespace {

using inputtest::InputTest;
using inputtest::Log;

constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Blue = 0x0000FF;

// The Graphics object the last Paint handler was given, kept with a reference of its own.
RuntimeObject*& KeptGraphics() {
  static RuntimeObject* kept = nullptr;
  return kept;
}

// Fills the top-left 10 x 10 pixels red and keeps the Graphics object.
int32_t PaintRedCorner(RuntimeObject*, void* argument) {
  auto* graphics = static_cast<RuntimeObject*>(argument);
  Log().push_back("Paint");
  graphicsForeColorSetter(graphics, 0, static_cast<int32_t>(Red));
  RuntimeGraphicsFillRect(graphics, 0, 0, 10, 10);
  RuntimeLockObject(graphics);
  RuntimeUnlockObject(KeptGraphics());
  KeptGraphics() = graphics;
  return 0;
}

class WindowPaintingTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    RegisterPictureClasses();
    RegisterGraphicsClass();
    ClassRecord* record = NewClassRecord(nullptr, sizeof(WindowObject));
    record->superclass = WindowClass();
    inputtest::AddEvent(record, "Paint", PaintRedCorner);
    inputClasses[TestWindow] = record;
  }
  void TearDown() override {
    RuntimeUnlockObject(KeptGraphics());
    KeptGraphics() = nullptr;
    InputTest::TearDown();
  }
  static uint32_t Pixel(RuntimeObject* window, int x, int y) {
    uint32_t pixel = 0xFFFFFFFF;
    kwtesting::ReadWindowPixel(HandleOf(window), x, y, &pixel);
    return pixel;
  }
};

// The backdrop goes down first, at the top left in its own size; Paint draws over it with a
// Graphics object that is let go when painting ends.
TEST_F(WindowPaintingTest, TheBackdropThenPaintWithAGraphicsLetGoAfterwards) {
  RuntimeObject* window = OpenWindow({}, TestWindow);
  EXPECT_EQ(Log(), (std::vector<std::string>{}));  // OpenWindow painted and cleared the log
  RuntimeObject* picture = newPicture(40, 30, 32);
  RuntimeObject* drawing = pictureGraphicsGetter(picture, 0);
  graphicsForeColorSetter(drawing, 0, static_cast<int32_t>(Blue));
  RuntimeGraphicsFillRect(drawing, 0, 0, 40, 30);
  RuntimeUnlockObject(drawing);
  windowBackdropSetter(window, 0, picture);
  formRefresh(window);

  EXPECT_EQ(Log(), (std::vector<std::string>{"Paint"}));
  EXPECT_EQ(Pixel(window, 5, 5), Red);     // Paint over the backdrop
  EXPECT_EQ(Pixel(window, 20, 20), Blue);  // the backdrop
  EXPECT_EQ(Pixel(window, 39, 29), Blue);
  EXPECT_NE(Pixel(window, 40, 20), Blue);  // its own size, not scaled
  EXPECT_NE(Pixel(window, 20, 30), Blue);

  // The handler's Graphics is the only reference left; drawing with it after painting does
  // nothing.
  ASSERT_NE(KeptGraphics(), nullptr);
  EXPECT_EQ(KeptGraphics()->count, 1);
  EXPECT_EQ(AsGraphics(KeptGraphics())->port->device, nullptr);
  graphicsForeColorSetter(KeptGraphics(), 0, static_cast<int32_t>(Blue));
  RuntimeGraphicsFillRect(KeptGraphics(), 0, 0, 10, 10);
  EXPECT_EQ(Pixel(window, 5, 5), Red);

  RuntimeUnlockObject(picture);
  RuntimeUnlockObject(window);
}

}  // namespace
