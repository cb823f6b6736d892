/*
 * Tests the colour helpers on colours packed as 0xRRGGBB integers: building a colour from RGB, HSV
 * or CMY components and reading each component back, the interface colours, and the colour dialog.
 * The dialog test answers the dialog through kwtesting presets instead of a user, and clears the
 * record of shown dialogs first so that its count starts at zero.
 */
#include "graphics/color_functions.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

// Each component is clamped into 0 to 255 before packing, so (300, -5, 128) gives 0xFF0080.
TEST(ColorFunctions, ComponentsAreClampedIntoAColour) {
  const struct {
    int32_t red, green, blue, color;
  } cases[] = {{300, -5, 128, 0xFF0080}, {0, 0, 0, 0}, {1, 2, 3, 0x010203}, {255, 255, 255, 0xFFFFFF}};
  for (const auto& c : cases) EXPECT_EQ(RuntimeRGB(c.red, c.green, c.blue), c.color) << c.red << " " << c.green;
  EXPECT_EQ(readColorRed(0x123456), 0x12);
  EXPECT_EQ(readColorGreen(0x123456), 0x34);
  EXPECT_EQ(readColorBlue(0x123456), 0x56);
  // Red is read by shifting alone, so bits above the red byte stay: 0x7F123456 reads as 0x7F12,
  // not 0x12.
  EXPECT_EQ(readColorRed(0x7F123456), 0x7F12) << "red keeps the bits above it";
}

// Hue is in turns (1/3 green, 2/3 blue), and hue, saturation and value outside 0 to 1 are clamped,
// not wrapped: hues 1.5 and -0.2 both give red, and value 2 gives white. Channels are truncated,
// so value 0.5 gives 127.5, stored as 0x7F.
TEST(ColorFunctions, HsvBuildsAndReadsBack) {
  const struct {
    double hue, saturation, value;
    int32_t color;
  } cases[] = {
      {0, 0, 0.5, 0x7F7F7F}, {0, 1, 1, 0xFF0000},    {1.0 / 3, 1, 1, 0x00FF00}, {2.0 / 3, 1, 1, 0x0000FF},
      {0.5, 1, 1, 0x00FFFF}, {0.75, 1, 1, 0x7F00FF}, {1.5, 1, 1, 0xFF0000},     {-0.2, 1, 1, 0xFF0000},
      {0, 0, 2, 0xFFFFFF},   {0, 0, -1, 0x000000},   {0.25, 0.5, 1, 0xBFFF7F},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RuntimeHSV(c.hue, c.saturation, c.value), c.color) << c.hue << " " << c.saturation << " " << c.value;
  EXPECT_DOUBLE_EQ(readColorHue(0x00FF00), 1.0 / 3);
  EXPECT_DOUBLE_EQ(readColorHue(0xFF00FF), 5.0 / 6) << "negative hues wrap into [0, 1)";
  EXPECT_DOUBLE_EQ(readColorHue(0x808080), 0);
  // Saturation is (max - min) / max: 0xFF8080 gives (255 - 128) / 255, and black gives 0 with no
  // division by zero.
  EXPECT_DOUBLE_EQ(readColorSaturation(0xFF8080), (255.0 - 128) / 255);
  EXPECT_DOUBLE_EQ(readColorSaturation(0), 0);
  EXPECT_DOUBLE_EQ(readColorValue(0x0040FF), 1);
}

// Each of cyan, magenta and yellow is one minus its channel, so cyan 0.5 gives red 127.5,
// truncated to 0x7F.
TEST(ColorFunctions, CmyIsTheComplementOfRgb) {
  EXPECT_EQ(RuntimeCMY(0, 1, 1), 0xFF0000);
  EXPECT_EQ(RuntimeCMY(0.5, 0, 1), 0x7FFF00);
  EXPECT_DOUBLE_EQ(readColorCyan(0x00FFFF), 1);
  EXPECT_DOUBLE_EQ(readColorMagenta(0xFF00FF), 1);
  EXPECT_DOUBLE_EQ(readColorMagenta(0x00FF00), 0);
  EXPECT_DOUBLE_EQ(readColorYellow(0xFFFF33), (255.0 - 0x33) / 255);
}

TEST(ColorFunctions, InterfaceColoursFollowTheSystem) {
  // Repacks the system's COLORREF, which has red in its low byte, into the engine's 0xRRGGBB
  // order.
  auto language = [](int index) {
    COLORREF c = GetSysColor(index);
    return static_cast<int32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
  };
  EXPECT_EQ(getFrameColor(), 0);
  EXPECT_EQ(getLightTingeColor(), 0xFFFFFF);
  EXPECT_EQ(getDarkTingeColor(), 0xAAAAAA);
  EXPECT_EQ(getFillColor(), language(COLOR_BTNFACE));
  EXPECT_EQ(getTextColor(), language(COLOR_BTNTEXT));
  EXPECT_EQ(getLightBevelColor(), language(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(getDarkBevelColor(), language(COLOR_BTNSHADOW));
  EXPECT_EQ(getHilightColor(), language(COLOR_HIGHLIGHT));
}

// A cancelled dialog leaves the variable as it was; a confirmed one stores the answer converted
// from COLORREF order.
TEST(ColorFunctions, SelectColorStoresTheChoiceOnlyWhenConfirmed) {
  kwtesting::ClearColorDialogs();
  int32_t color = 0x102030;
  kwtesting::PresetColorDialogCancel();
  EXPECT_FALSE(selectColor(&color));
  EXPECT_EQ(color, 0x102030);
  kwtesting::PresetColorDialogAnswer(RGB(0xAA, 0xBB, 0xCC));
  EXPECT_TRUE(selectColor(&color));
  EXPECT_EQ(color, 0xAABBCC);
  const std::vector<kwtesting::ColorDialogRecord> shown = kwtesting::ColorDialogsShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].initial, RGB(0x10, 0x20, 0x30)) << "the dialog starts from the variable's colour";
  EXPECT_EQ(shown[0].flags, CC_RGBINIT);
}

}  // namespace
