// The controls of the colour dialog (color_controls.cpp), private window classes of the layer:
// a grid of colour swatches, the spectrum of hues and saturations, and the luminance bar. Each
// tells its parent of a change through WM_COMMAND with ColorControlChanged.
#pragma once

#include <vector>

#include "platform/win32.h"

namespace kwplatform {

constexpr WORD ColorControlChanged = 1;

// Hue, luminance and saturation, each from 0 to 240 (hue 240 is hue 0 again).
struct HueLuminanceSaturation {
  int hue = 0;
  int luminance = 0;
  int saturation = 0;
};
HueLuminanceSaturation HlsFromColor(COLORREF color);
COLORREF ColorFromHls(const HueLuminanceSaturation& hls);

// Registers the classes below; idempotent.
void RegisterColorControlClasses();

// "KW_ColorSwatches": rows of eight swatches, one of them selected (or none), chosen by click or
// with the arrows. The parent sets the colours and reads the selection.
constexpr const char* ColorSwatchesClass = "KW_ColorSwatches";
void SetSwatchColors(HWND swatches, const std::vector<COLORREF>& colors);
std::vector<COLORREF> SwatchColors(HWND swatches);
void SelectSwatch(HWND swatches, int index);  // -1: none
int SelectedSwatch(HWND swatches);
// Where a swatch lies in the control's client area; false for an index past the last.
bool SwatchRectangle(HWND swatches, int index, RECT* area);

// "KW_ColorSpectrum": every hue (left to right) and saturation (top down, from full to grey) at
// the middle luminance; a click or drag picks the hue and saturation under the pointer.
constexpr const char* ColorSpectrumClass = "KW_ColorSpectrum";
// "KW_ColorLuminance": the luminances of the chosen hue and saturation, light at the top; a
// click or drag picks one.
constexpr const char* ColorLuminanceClass = "KW_ColorLuminance";
// Both show and report the colour as hue, luminance and saturation.
void SetShownHls(HWND control, const HueLuminanceSaturation& hls);
HueLuminanceSaturation ShownHls(HWND control);

}  // namespace kwplatform
