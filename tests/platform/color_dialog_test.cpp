// The colour dialog used as a person would: a basic colour by click and by the arrows, a custom
// colour defined by its red, green and blue values and kept in the caller's array, the spectrum,
// a cancel; and the conversions between red, green and blue and hue, luminance and saturation.
#include <gtest/gtest.h>

#include "platform/comdlg/color_controls.h"
#include "platform/comdlg/color_dialog.h"
#include "tests/platform/dialog_test_support.h"

namespace {

using namespace dialogtest;
namespace controls = kwtesting::dialog_controls;

class ColorDialogTest : public DialogTest {
 protected:
  // Each test starts with 16 white custom colours and black as the initial colour, which
  // CC_RGBINIT makes the first selection. lpCustColors points at custom_, so the dialog writes
  // custom colours back into it.
  void SetUp() override {
    DialogTest::SetUp();
    for (COLORREF& custom : custom_) custom = RGB(255, 255, 255);
    dialog_ = {};
    dialog_.lStructSize = sizeof dialog_;
    dialog_.hwndOwner = owner_;
    dialog_.rgbResult = RGB(0, 0, 0);
    dialog_.lpCustColors = custom_;
    dialog_.Flags = CC_RGBINIT;
  }
  // Builds a step that finds the swatch's screen point when it runs and clicks there. The step
  // fails if the dialog reports no point for that swatch.
  static Step ClickSwatch(int swatch) {
    return Act([=](HWND dialog) {
      POINT point;
      ASSERT_TRUE(kwtesting::ColorSwatchPoint(dialog, swatch, &point)) << swatch;
      kwtesting::Click(point.x, point.y);
    });
  }
  // Reads the field as an unsigned number without sign checking.
  static Step ExpectField(int id, unsigned value) {
    return Check([=](HWND dialog) { EXPECT_EQ(GetDlgItemInt(dialog, id, nullptr, FALSE), value) << id; });
  }

  COLORREF custom_[16];
  CHOOSECOLORA dialog_;
};

// The Script steps run while ChooseColorA's modal loop has the owner disabled. The owner is
// enabled again once the dialog returns.
TEST_F(ColorDialogTest, ABasicColourByClickAndByTheArrows) {
  Script({Check([&](HWND dialog) {
            EXPECT_FALSE(IsWindowEnabled(owner_));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, controls::Red))) << "the right part opens on request";
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, controls::BasicColors));
          }),
          ClickSwatch(9), Press(VK_RETURN)});
  ASSERT_TRUE(ChooseColorA(&dialog_));
  EXPECT_EQ(dialog_.rgbResult, kwplatform::BasicColors()[9]);
  // Black is basic colour 40: the arrows go from there.
  dialog_.rgbResult = RGB(0, 0, 0);
  // From swatch 40, Right gives 41 and Up gives 33, so a row of swatches is 8 wide here.
  Script({Press(VK_RIGHT), Press(VK_UP), Press(VK_RETURN)});
  ASSERT_TRUE(ChooseColorA(&dialog_));
  EXPECT_EQ(dialog_.rgbResult, kwplatform::BasicColors()[33]);
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(ColorDialogTest, ACustomColourIsDefinedAndKeptInTheCallersArray) {
  // A non-white first slot shows that adding a colour writes only to the slot that was clicked.
  custom_[0] = RGB(1, 2, 3);
  // Alt+D opens the right part and disables its own button. Alt+R focuses the Red field, and Tab
  // moves on through Green to Blue.
  Script({Press('D', kwtesting::AltKey),
          Check([](HWND dialog) {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, controls::Red)));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, controls::DefineCustom)));
          }),
          // The second custom swatch is where the colour goes.
          ClickSwatch(49), Press('R', kwtesting::AltKey), Type("10"), ExpectField(controls::Red, 10), Press(VK_TAB), Type("200"), Press(VK_TAB),
          Type("30"), ExpectField(controls::Blue, 30), ClickItem(controls::AddToCustom), ClickOn("OK")});
  ASSERT_TRUE(ChooseColorA(&dialog_));
  EXPECT_EQ(dialog_.rgbResult, RGB(10, 200, 30));
  EXPECT_EQ(custom_[0], RGB(1, 2, 3));
  EXPECT_EQ(custom_[1], RGB(10, 200, 30));
  EXPECT_EQ(custom_[2], RGB(255, 255, 255));
  // The next dialog shows it, and choosing it gives it.
  dialog_.rgbResult = RGB(0, 0, 0);
  // This time there is no Alt+D. Swatch 49 now shows custom_[1], so choosing it returns the stored
  // colour.
  Script({ClickSwatch(49), Press(VK_RETURN)});
  ASSERT_TRUE(ChooseColorA(&dialog_));
  EXPECT_EQ(dialog_.rgbResult, RGB(10, 200, 30));
}

TEST_F(ColorDialogTest, TheSpectrumAndTheFieldsStayInStep) {
  // CC_FULLOPEN shows the fields from the start, so the fields are checked before any click.
  dialog_.Flags = CC_RGBINIT | CC_FULLOPEN;
  dialog_.rgbResult = RGB(255, 0, 0);
  Script({ExpectField(controls::Red, 255), ExpectField(controls::Green, 0),
          Act([](HWND dialog) {
            // The spectrum's middle: hue 120 (cyan) at half saturation.
            HWND spectrum = GetDlgItem(dialog, 710);
            RECT client;
            GetClientRect(spectrum, &client);
            POINT point = kwtesting::ScreenPoint(spectrum, client.right / 2, client.bottom / 2);
            kwtesting::Click(point.x, point.y);
          }),
          Check([](HWND dialog) {
            // The colour in the fields is converted to hue, luminance and saturation on the 0 to
            // 240 scale. On that scale pure red is luminance 120, as the conversion test shows.
            COLORREF shown = RGB(GetDlgItemInt(dialog, controls::Red, nullptr, FALSE),
                                 GetDlgItemInt(dialog, controls::Green, nullptr, FALSE),
                                 GetDlgItemInt(dialog, controls::Blue, nullptr, FALSE));
            kwplatform::HueLuminanceSaturation hls = kwplatform::HlsFromColor(shown);
            EXPECT_NEAR(hls.hue, 120, 2);
            EXPECT_NEAR(hls.saturation, 120, 2);
            EXPECT_NEAR(hls.luminance, 120, 2) << "the luminance of pure red stays";
          }),
          Press(VK_RETURN)});
  ASSERT_TRUE(ChooseColorA(&dialog_));
  // Hue 120 lies toward cyan, so green beats red in the result.
  EXPECT_GT(GetGValue(dialog_.rgbResult), GetRValue(dialog_.rgbResult));
}

TEST_F(ColorDialogTest, ACancelChangesNothing) {
  dialog_.rgbResult = RGB(12, 34, 56);
  // Escape makes ChooseColorA return FALSE. Neither rgbResult nor custom_ changes, although Add to
  // Custom Colors was clicked.
  Script({ClickSwatch(0), Press('D', kwtesting::AltKey), ClickItem(controls::AddToCustom), Press(VK_ESCAPE)});
  EXPECT_FALSE(ChooseColorA(&dialog_));
  EXPECT_EQ(dialog_.rgbResult, RGB(12, 34, 56));
  EXPECT_EQ(custom_[0], RGB(255, 255, 255));
  // The right part that cannot open.
  dialog_.Flags = CC_PREVENTFULLOPEN | CC_FULLOPEN;
  Script({Check([](HWND dialog) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, controls::DefineCustom)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, controls::Red)));
          }),
          ClickOn("Cancel")});
  EXPECT_FALSE(ChooseColorA(&dialog_));
}

// Hue runs over 240 steps: red 0, green 80, blue 160. Greys, black and white have saturation 0 and
// hue 160.
TEST(ColorConversionTest, RedGreenBlueAndHueLuminanceSaturationRoundTrip) {
  const struct {
    COLORREF color;
    kwplatform::HueLuminanceSaturation hls;
  } cases[] = {{RGB(255, 0, 0), {0, 120, 240}},       {RGB(0, 255, 0), {80, 120, 240}},
               {RGB(0, 0, 255), {160, 120, 240}},     {RGB(128, 128, 128), {160, 120, 0}},
               {RGB(255, 255, 255), {160, 240, 0}},   {RGB(0, 0, 0), {160, 0, 0}}};
  for (const auto& c : cases) {
    kwplatform::HueLuminanceSaturation hls = kwplatform::HlsFromColor(c.color);
    EXPECT_EQ(hls.hue, c.hls.hue) << c.color;
    EXPECT_EQ(hls.luminance, c.hls.luminance) << c.color;
    EXPECT_EQ(hls.saturation, c.hls.saturation) << c.color;
  }
  // Each basic colour must come back within 2 per channel, because going through the 0 to 240
  // scale rounds.
  for (COLORREF color : kwplatform::BasicColors()) {
    COLORREF back = kwplatform::ColorFromHls(kwplatform::HlsFromColor(color));
    EXPECT_NEAR(GetRValue(back), GetRValue(color), 2) << color;
    EXPECT_NEAR(GetGValue(back), GetGValue(color), 2) << color;
    EXPECT_NEAR(GetBValue(back), GetBValue(color), 2) << color;
  }
}

}  // namespace
