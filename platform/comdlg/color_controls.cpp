/*
 * Provides the swatch grid, the hue and saturation spectrum and the luminance bar of the colour
 * dialog, plus the HLS and RGB conversions they share. Each window's state object lives in a
 * ControlStates table and is found by window handle. The class procedures find it to pass messages
 * to the Handle functions, and the exported getters and setters find it too. The spectrum and the
 * bar share one state type and one procedure, told apart by class name at creation. A change made
 * with the mouse or keys stores the value, repaints and tells the parent; the setters only store
 * and repaint.
 */
#include "platform/comdlg/color_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_state.h"
#include "platform/user/classic_look.h"

namespace kwplatform {

namespace {

constexpr int Columns = 8;
constexpr int HlsMaximum = 240;

// Going through short makes points left of or above the client area, which arrive during capture,
// come out negative.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// The ID goes in wParam's low word and ColorControlChanged in its high word, with the control as
// lParam; a window with no parent sends nothing.
void NotifyParent(HWND control) {
  if (HWND parent = GetParent(control))
    SendMessageA(parent, WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetWindowLongA(control, GWL_ID)), ColorControlChanged),
                 reinterpret_cast<LPARAM>(control));
}

RECT ClientOf(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return client;
}

void FillWithColor(HDC dc, const RECT& area, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

// Swatches.

struct Swatches {
  Swatches(HWND window, const CREATESTRUCTA&) : window(window) {}
  HWND window;
  std::vector<COLORREF> colors;
  int selected = -1;
  bool focused = false;
};

ControlStates<Swatches> swatchStates;

// Ceiling of the count over eight, at least 1 so CellOf never divides by zero: 48 colours give 6
// rows, and none gives 1.
int RowsOf(const Swatches& grid) { return std::max<int>(1, (static_cast<int>(grid.colors.size()) + Columns - 1) / Columns); }

// Integer division leaves any remainder pixels at the right and bottom outside every cell; a 208
// by 132 client with 48 colours has 26 by 22 cells, and index 9 is {26, 22, 52, 44}.
RECT CellOf(const Swatches& grid, int index) {
  RECT client = ClientOf(grid.window);
  int width = client.right / Columns;
  int height = client.bottom / RowsOf(grid);
  int column = index % Columns, row = index / Columns;
  return RECT{column * width, row * height, (column + 1) * width, (row + 1) * height};
}

void PaintSwatches(Swatches& grid) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(grid.window, &paint);
  if (dc == nullptr) return;
  FillWithSystemColor(dc, ClientOf(grid.window), COLOR_BTNFACE);
  for (int index = 0; index < static_cast<int>(grid.colors.size()); index++) {
    RECT cell = CellOf(grid, index);
    // A sunken square inside the cell, framed in black when selected.
    RECT swatch = {cell.left + 3, cell.top + 3, cell.right - 3, cell.bottom - 3};
    if (index == grid.selected) Bevel(dc, Shrink(swatch, -2), COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    SunkenEdge(dc, swatch);
    FillWithColor(dc, Shrink(swatch, 2), grid.colors[static_cast<size_t>(index)]);
  }
  if (grid.focused) {
    // With nothing selected, the focus rectangle marks the first cell, which the next key press
    // selects.
    RECT focus = CellOf(grid, std::max(0, grid.selected));
    DrawFocusRect(dc, &focus);
  }
  EndPaint(grid.window, &paint);
}

// A click on the already selected swatch still repaints and notifies; key presses filter that case
// out before calling.
void SelectAndNotify(Swatches& grid, int index) {
  if (index < 0 || index >= static_cast<int>(grid.colors.size())) return;
  grid.selected = index;
  InvalidateRect(grid.window, nullptr, TRUE);
  NotifyParent(grid.window);
}

LRESULT HandleSwatches(Swatches& grid, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // Asks the dialog manager to leave arrow keys to the control instead of moving focus with
      // them.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      SetFocus(grid.window);
      POINT point = PointOf(lParam);
      for (int index = 0; index < static_cast<int>(grid.colors.size()); index++) {
        RECT cell = CellOf(grid, index);
        if (point.x >= cell.left && point.x < cell.right && point.y >= cell.top && point.y < cell.bottom)
          SelectAndNotify(grid, index);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      int count = static_cast<int>(grid.colors.size());
      // Moves go by linear index: from 9, Left gives 8, Up 1 and Down 17, and Right from 7 gives
      // 8; targets outside the list are dropped, so Up from 3 does nothing. With no selection, any
      // key down selects swatch 0 if there is one.
      int at = std::max(0, grid.selected);
      int target = at;
      if (wParam == VK_LEFT) target = at - 1;
      if (wParam == VK_RIGHT) target = at + 1;
      if (wParam == VK_UP) target = at - Columns;
      if (wParam == VK_DOWN) target = at + Columns;
      if (grid.selected < 0) target = 0;
      if (target >= 0 && target < count && (target != grid.selected)) SelectAndNotify(grid, target);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      grid.focused = message == WM_SETFOCUS;
      InvalidateRect(grid.window, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      PaintSwatches(grid);
      return 0;
    case WM_ERASEBKGND:
      // The paint handlers fill their whole client area, so erasing is skipped.
      return 1;
    default:
      return DefWindowProcA(grid.window, message, wParam, lParam);
  }
}

LRESULT CALLBACK SwatchesProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return swatchStates.Procedure<HandleSwatches>(window, message, wParam, lParam);
}

// The spectrum and the luminance bar.

struct ColorPicker {
  // A case-insensitive match on the class name picks the bar; a null class name or one given as an
  // atom gives a spectrum.
  ColorPicker(HWND window, const CREATESTRUCTA& creation)
      : window(window),
        luminanceBar(creation.lpszClass != nullptr && !IS_INTRESOURCE(creation.lpszClass) &&
                     lstrcmpiA(creation.lpszClass, ColorLuminanceClass) == 0) {}
  ~ColorPicker() {
    if (spectrum) DeleteObject(spectrum);
  }
  ColorPicker(const ColorPicker&) = delete;
  ColorPicker& operator=(const ColorPicker&) = delete;
  HWND window;
  bool luminanceBar;  // else the spectrum
  HueLuminanceSaturation hls;
  // Mouse moves pick only while this is set, from a button press until release or lost capture.
  bool tracking = false;
  HBITMAP spectrum = nullptr;  // the spectrum's pixels, made at the first painting
  SIZE spectrumSize = {0, 0};
};

ControlStates<ColorPicker> pickerStates;

constexpr int MarkerWidth = 8;  // the luminance bar's arrow to its right

// value·to/from, rounded by adding from/2, and 0 when from ≤ 0: Scale(100, 175, 239) = (23900 +
// 87) / 175 = 137. Negative values round toward zero; Pick clamps afterwards.
int Scale(int value, int from, int to) { return from <= 0 ? 0 : (value * to + from / 2) / from; }

void MakeSpectrum(ColorPicker& picker, HDC dc, SIZE size) {
  // The cached bitmap is reused while the client size is unchanged.
  if (picker.spectrum && picker.spectrumSize.cx == size.cx && picker.spectrumSize.cy == size.cy) return;
  if (picker.spectrum) DeleteObject(picker.spectrum);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  picker.spectrum = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  picker.spectrumSize = size;
  if (picker.spectrum == nullptr || bits == nullptr) return;
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int y = 0; y < size.cy; y++)
    for (int x = 0; x < size.cx; x++) {
      // Hue runs 0..239 from left to right and saturation from 240 at the top to 0 at the bottom,
      // with luminance fixed at 120; max(1, …) avoids dividing by zero for one-pixel sizes.
      HueLuminanceSaturation hls{Scale(x, std::max<int>(1, size.cx - 1), HlsMaximum - 1), HlsMaximum / 2,
                                 HlsMaximum - Scale(y, std::max<int>(1, size.cy - 1), HlsMaximum)};
      COLORREF color = ColorFromHls(hls);
      // COLORREF keeps red in its low byte, but a 32-bit BI_RGB pixel keeps blue there, so red and
      // blue are swapped.
      pixels[y * size.cx + x] = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    }
}

void PaintSpectrum(ColorPicker& picker, HDC dc, const RECT& client) {
  SIZE size = {client.right, client.bottom};
  MakeSpectrum(picker, dc, size);
  if (picker.spectrum) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, picker.spectrum);
    BitBlt(dc, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
  }
  // The cross hair: four short black arms around the chosen point.
  int x = Scale(picker.hls.hue, HlsMaximum - 1, std::max<int>(1, size.cx - 1));
  // This is the inverse of Pick's mapping: hue 239 lands on the last column and saturation 240 on
  // the top row.
  int y = Scale(HlsMaximum - picker.hls.saturation, HlsMaximum, std::max<int>(1, size.cy - 1));
  // Arms 6 pixels long and 3 thick leave a 7-pixel gap centred on the point.
  const RECT arms[] = {{x - 9, y - 1, x - 3, y + 2}, {x + 4, y - 1, x + 10, y + 2},
                       {x - 1, y - 9, x + 2, y - 3}, {x - 1, y + 4, x + 2, y + 10}};
  for (const RECT& arm : arms) FillWithColor(dc, arm, RGB(0, 0, 0));
}

void PaintLuminance(ColorPicker& picker, HDC dc, const RECT& client) {
  FillWithSystemColor(dc, client, COLOR_BTNFACE);
  // The right 8 pixels hold the arrow; the rows between 2 and bottom−2 run from luminance 240 at
  // the top to 0 at the last row.
  int barRight = client.right - MarkerWidth;
  SunkenEdge(dc, RECT{0, 0, barRight, client.bottom});
  int top = 2, bottom = client.bottom - 2;
  for (int y = top; y < bottom; y++) {
    HueLuminanceSaturation hls = picker.hls;
    hls.luminance = HlsMaximum - Scale(y - top, std::max(1, bottom - top - 1), HlsMaximum);
    FillWithColor(dc, RECT{2, y, barRight - 2, y + 1}, ColorFromHls(hls));
  }
  // The arrow pointing at the chosen luminance.
  int y = top + Scale(HlsMaximum - picker.hls.luminance, HlsMaximum, std::max(1, bottom - top - 1));
  // Columns of height 9, 7, 5, 3 and 1 point left at the bar; a 154-pixel client at luminance 120
  // puts y at 2 + Scale(120, 240, 149) = 77.
  for (int column = 0; column < 5; column++)
    FillWithColor(dc, RECT{barRight + 1 + column, y - (4 - column), barRight + 2 + column, y + (4 - column) + 1},
                  RGB(0, 0, 0));
}

// Inverts the painting maps, clamping because a captured drag can leave the client area. The
// spectrum keeps the current luminance, and the bar keeps hue and saturation. In a 154-pixel bar,
// y 77 reads back as 240 − Scale(75, 149, 240) = 119, one off the painted 120 through rounding. An
// unchanged value returns early, so the parent hears only real changes.
void Pick(ColorPicker& picker, POINT point) {
  RECT client = ClientOf(picker.window);
  HueLuminanceSaturation hls = picker.hls;
  if (picker.luminanceBar) {
    int top = 2, bottom = client.bottom - 2;
    hls.luminance = std::clamp(HlsMaximum - Scale(point.y - top, std::max(1, bottom - top - 1), HlsMaximum), 0, HlsMaximum);
  } else {
    hls.hue = std::clamp(Scale(point.x, std::max<int>(1, client.right - 1), HlsMaximum - 1), 0, HlsMaximum - 1);
    hls.saturation =
        std::clamp(HlsMaximum - Scale(point.y, std::max<int>(1, client.bottom - 1), HlsMaximum), 0, HlsMaximum);
  }
  if (hls.hue == picker.hls.hue && hls.luminance == picker.hls.luminance && hls.saturation == picker.hls.saturation)
    return;
  picker.hls = hls;
  InvalidateRect(picker.window, nullptr, FALSE);
  NotifyParent(picker.window);
}

LRESULT HandlePicker(ColorPicker& picker, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      picker.tracking = true;
      // Capture keeps mouse moves arriving after the pointer leaves the control.
      SetCapture(picker.window);
      Pick(picker, PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (picker.tracking) Pick(picker, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      // Releases only its own capture; WM_CAPTURECHANGED also ends tracking when capture is taken
      // away.
      if (picker.tracking && GetCapture() == picker.window) ReleaseCapture();
      picker.tracking = false;
      return 0;
    case WM_CAPTURECHANGED:
      picker.tracking = false;
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(picker.window, &paint);
      if (dc == nullptr) return 0;
      RECT client = ClientOf(picker.window);
      if (picker.luminanceBar)
        PaintLuminance(picker, dc, client);
      else
        PaintSpectrum(picker, dc, client);
      EndPaint(picker.window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProcA(picker.window, message, wParam, lParam);
  }
}

LRESULT CALLBACK PickerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return pickerStates.Procedure<HandlePicker>(window, message, wParam, lParam);
}

// One channel of a colour from the hue and the two ends of its range (HLS to RGB).
double Channel(double low, double high, double hue) {
  // A single wrap suffices for hues in 0..1 shifted by a third. The channel climbs from low to
  // high over the first sixth, stays high up to one half, falls by two thirds and stays low after
  // that. For pure red (high 1, low 0), red at 1/3 gives 1, green at 0 gives 0, and blue at −1/3,
  // wrapped to 2/3, gives 0.
  if (hue < 0) hue += 1;
  if (hue > 1) hue -= 1;
  if (hue < 1.0 / 6) return low + (high - low) * 6 * hue;
  if (hue < 0.5) return high;
  if (hue < 2.0 / 3) return low + (high - low) * (2.0 / 3 - hue) * 6;
  return low;
}

}  // namespace

// RGB(255, 128, 128): high 1, low 0.502, luminance 0.751 → 180, saturation 0.498 / (2 − 1.502) = 1
// → 240, and hue (g − b)/range = 0.
HueLuminanceSaturation HlsFromColor(COLORREF color) {
  double r = GetRValue(color) / 255.0, g = GetGValue(color) / 255.0, b = GetBValue(color) / 255.0;
  double high = std::max({r, g, b}), low = std::min({r, g, b});
  double luminance = (high + low) / 2;
  HueLuminanceSaturation hls;
  hls.luminance = static_cast<int>(std::lround(luminance * HlsMaximum));
  // A grey has no hue; the dialog keeps it at the hue of blue, as Windows' colour dialog does.
  if (high == low) {
    hls.hue = 160;
    // Saturation stays 0, so ColorFromHls takes its grey path for this value.
    return hls;
  }
  double range = high - low;
  double saturation = luminance <= 0.5 ? range / (high + low) : range / (2 - high - low);
  double hue;
  if (high == r)
    hue = (g - b) / range;
  else if (high == g)
    hue = 2 + (b - r) / range;
  else
    hue = 4 + (r - g) / range;
  hue /= 6;
  if (hue < 0) hue += 1;
  // A hue that rounds to 240 wraps to 0.
  hls.hue = static_cast<int>(std::lround(hue * HlsMaximum)) % HlsMaximum;
  hls.saturation = static_cast<int>(std::lround(saturation * HlsMaximum));
  return hls;
}

COLORREF ColorFromHls(const HueLuminanceSaturation& hls) {
  // Back from (0, 180, 240): high = 0.75 + 1 − 0.75 = 1 and low = 0.5, giving RGB(255, 128, 128)
  // again.
  double luminance = std::clamp(hls.luminance, 0, HlsMaximum) / static_cast<double>(HlsMaximum);
  double saturation = std::clamp(hls.saturation, 0, HlsMaximum) / static_cast<double>(HlsMaximum);
  double hue = (hls.hue % HlsMaximum) / static_cast<double>(HlsMaximum);
  auto byte = [](double value) { return static_cast<BYTE>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
  if (saturation == 0) return RGB(byte(luminance), byte(luminance), byte(luminance));
  double high = luminance <= 0.5 ? luminance * (1 + saturation) : luminance + saturation - luminance * saturation;
  double low = 2 * luminance - high;
  return RGB(byte(Channel(low, high, hue + 1.0 / 3)), byte(Channel(low, high, hue)),
             byte(Channel(low, high, hue - 1.0 / 3)));
}

void RegisterColorControlClasses() {
  static std::once_flag registered;
  // The classes are registered once per process; the spectrum and the bar share a procedure and
  // differ only in cursor.
  std::call_once(registered, [] {
    RegisterControlClass(ColorSwatchesClass, SwatchesProcedure, IDC_ARROW);
    RegisterControlClass(ColorSpectrumClass, PickerProcedure, IDC_CROSS);
    RegisterControlClass(ColorLuminanceClass, PickerProcedure, IDC_ARROW);
  });
}

// The selected index is left as it was; unknown windows are ignored here and by the other
// accessors.
void SetSwatchColors(HWND swatches, const std::vector<COLORREF>& colors) {
  if (std::shared_ptr<Swatches> grid = swatchStates.Find(swatches)) {
    grid->colors = colors;
    InvalidateRect(swatches, nullptr, TRUE);
  }
}

std::vector<COLORREF> SwatchColors(HWND swatches) {
  std::shared_ptr<Swatches> grid = swatchStates.Find(swatches);
  return grid ? grid->colors : std::vector<COLORREF>();
}

void SelectSwatch(HWND swatches, int index) {
  if (std::shared_ptr<Swatches> grid = swatchStates.Find(swatches)) {
    grid->selected = index;
    InvalidateRect(swatches, nullptr, TRUE);
  }
}

int SelectedSwatch(HWND swatches) {
  std::shared_ptr<Swatches> grid = swatchStates.Find(swatches);
  return grid ? grid->selected : -1;
}

bool SwatchRectangle(HWND swatches, int index, RECT* area) {
  std::shared_ptr<Swatches> grid = swatchStates.Find(swatches);
  if (!grid || index < 0 || index >= static_cast<int>(grid->colors.size())) return false;
  *area = CellOf(*grid, index);
  return true;
}

// Stores and repaints without notifying, so the dialog gets no echo of its own change.
void SetShownHls(HWND control, const HueLuminanceSaturation& hls) {
  if (std::shared_ptr<ColorPicker> picker = pickerStates.Find(control)) {
    picker->hls = hls;
    InvalidateRect(control, nullptr, FALSE);
  }
}

HueLuminanceSaturation ShownHls(HWND control) {
  std::shared_ptr<ColorPicker> picker = pickerStates.Find(control);
  return picker ? picker->hls : HueLuminanceSaturation{};
}

}  // namespace kwplatform
