/*
 * Implements the language's colour functions over colours laid out as 0x00RRGGBB. Building
 * functions turn RGB integers, HSV fractions or CMY fractions into that layout, and reading
 * functions take it apart again. Channels become fractions by scaling each byte by 1/255 and come
 * back through Channel, which truncates and clamps them. The colour picker and the interface
 * colours convert between the platform's COLORREF and the language layout.
 */
#include "graphics/color_functions.h"

#include <algorithm>
#include <cmath>

#include "platform/win32.h"
#include "ui/window_registry.h"

namespace {

// One 8-bit channel of a colour, as a fraction of 255.
constexpr double ChannelScale = 0.00392156862745098;

struct Fractions {
  double red;
  double green;
  double blue;
};

// Splits the colour into red, green and blue fractions; bits above the red byte are masked away.
Fractions FractionsOf(int32_t color) {
  const auto bits = static_cast<uint32_t>(color);
  return {((bits >> 16) & 0xFF) * ChannelScale, ((bits >> 8) & 0xFF) * ChannelScale, (bits & 0xFF) * ChannelScale};
}

// trunc(255 × x) within 0..255; anything not above 0 (NaN included) is 0.
int32_t Channel(double fraction) {
  const double scaled = 255.0 * fraction;
  // The negated test also sends NaN to 0, which a plain scaled <= 0 test would not; 0.5 gives
  // 127.5, which truncates to 127.
  if (!(scaled > 0)) return 0;
  if (scaled >= 255) return 255;
  return static_cast<int32_t>(scaled);
}

int32_t ColorOf(double red, double green, double blue) {
  return Channel(red) << 16 | Channel(green) << 8 | Channel(blue);
}

int32_t ColorFromColorRef(COLORREF color) {
  return static_cast<int32_t>(GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color));
}

int32_t SystemColor(int index) { return ColorFromColorRef(GetSysColor(index)); }

}  // namespace

extern "C" {

int32_t RuntimeRGB(int32_t red, int32_t green, int32_t blue) {
  // Each channel is clamped before it is packed, so RuntimeRGB(300, -5, 128) gives 0xFF0080.
  return std::clamp(red, 0, 255) * 65536 + std::clamp(green, 0, 255) * 256 + std::clamp(blue, 0, 255);
}

int32_t RuntimeHSV(double hue, double saturation, double value) {
  // With no saturation the colour is a grey of the given value, whatever the hue.
  if (saturation == 0) {
    const int32_t grey = Channel(value);
    return grey << 16 | grey << 8 | grey;
  }
  // A hue outside [0, 1) is treated as red rather than wrapped.
  if (hue >= 1 || hue < 0) hue = 0;
  const double sixths = 6 * hue;
  const double sector = std::floor(sixths);
  const double f = sixths - sector;
  const double p = value * (1 - saturation);
  const double q = value * (1 - saturation * f);
  const double t = value * (1 - saturation * (1 - f));
  // The sector picks the sixth of the circle. For hue 0.5, saturation 1 and value 1: sixths is 3,
  // f is 0, p is 0 and q is 1, so case 3 gives ColorOf(0, 1, 1) = 0x00FFFF.
  switch (static_cast<int>(sector)) {
    case 0:
      return ColorOf(value, t, p);
    case 1:
      return ColorOf(q, value, p);
    case 2:
      return ColorOf(p, value, t);
    case 3:
      return ColorOf(p, q, value);
    case 4:
      return ColorOf(t, p, value);
    default:
      return ColorOf(value, p, q);
  }
}

// Each channel is one minus its ink, so (0, 1, 1) gives 0xFF0000.
int32_t RuntimeCMY(double cyan, double magenta, double yellow) { return ColorOf(1 - cyan, 1 - magenta, 1 - yellow); }

// Red is the colour shifted right 16 bits with nothing masked off, so bits above the red byte
// stay in the result.
int32_t readColorRed(int32_t color) { return static_cast<int32_t>(static_cast<uint32_t>(color) >> 16); }
int32_t readColorGreen(int32_t color) { return (color >> 8) & 0xFF; }
int32_t readColorBlue(int32_t color) { return color & 0xFF; }

double readColorValue(int32_t color) {
  const Fractions c = FractionsOf(color);
  return std::max({c.red, c.green, c.blue});
}

double readColorSaturation(int32_t color) {
  const Fractions c = FractionsOf(color);
  const double maximum = std::max({c.red, c.green, c.blue});
  const double minimum = std::min({c.red, c.green, c.blue});
  return maximum == 0 ? 0 : (maximum - minimum) / maximum;
}

// In [0, 1): the sixth of the colour circle, red at 0, green at 1/3, blue at 2/3.
double readColorHue(int32_t color) {
  if (readColorSaturation(color) == 0) return 0;
  const Fractions c = FractionsOf(color);
  const double maximum = std::max({c.red, c.green, c.blue});
  const double d = maximum - std::min({c.red, c.green, c.blue});
  double hue;
  // The strongest channel picks the sector. For 0x00FF00, green is the maximum and d is 1, so hue
  // is 2 + 0, then 2/6 = 1/3.
  if (c.red == maximum)
    hue = (c.green - c.blue) / d;
  else if (c.green == maximum)
    hue = 2 + (c.blue - c.red) / d;
  else
    hue = 4 + (c.red - c.green) / d;
  hue *= 1.0 / 6;
  // Red-maximum colours with more blue than green give a negative hue, which wraps into [0, 1).
  return hue < 0 ? hue + 1 : hue;
}

// Each ink is one minus its channel's fraction, so a red byte of 255 gives cyan 0.
double readColorCyan(int32_t color) { return (255 - ((color >> 16) & 0xFF)) / 255.0; }
double readColorMagenta(int32_t color) { return (255 - ((color >> 8) & 0xFF)) / 255.0; }
double readColorYellow(int32_t color) { return (255 - (color & 0xFF)) / 255.0; }

bool selectColor(int32_t* color) {
  if (color == nullptr) return false;
  // The dialog's 16 custom colours, kept from one use to the next; white until the user sets them.
  static COLORREF customColors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                      0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  CHOOSECOLORA dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = DefaultOwnerWindow();
  // The platform's RGB macro puts red in the low byte, so the channels are unpacked from
  // 0x00RRGGBB first; CC_RGBINIT makes the dialog open on this colour.
  dialog.rgbResult = RGB((*color >> 16) & 0xFF, (*color >> 8) & 0xFF, *color & 0xFF);
  dialog.lpCustColors = customColors;
  dialog.Flags = CC_RGBINIT;
  if (!ChooseColorA(&dialog)) return false;
  *color = ColorFromColorRef(dialog.rgbResult);
  return true;
}

int32_t getFrameColor() { return 0x000000; }
int32_t getLightTingeColor() { return 0xFFFFFF; }
int32_t getDarkTingeColor() { return 0xAAAAAA; }
// The fixed tinge and frame colours stay the same whatever the system settings, while the others
// follow the user's current interface colours.
int32_t getFillColor() { return SystemColor(COLOR_BTNFACE); }
int32_t getTextColor() { return SystemColor(COLOR_BTNTEXT); }
int32_t getLightBevelColor() { return SystemColor(COLOR_BTNHIGHLIGHT); }
int32_t getDarkBevelColor() { return SystemColor(COLOR_BTNSHADOW); }
int32_t getHilightColor() { return SystemColor(COLOR_HIGHLIGHT); }

}  // extern "C"
