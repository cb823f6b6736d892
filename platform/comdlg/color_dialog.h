// The colour dialog window (color_dialog_window.cpp), between ChooseColorA, which reads the
// caller's structure and writes the choice back, and the dialog.
#pragma once

#include <array>

#include "platform/win32.h"

namespace kwplatform {

struct ColorDialogRequest {
  HWND owner = nullptr;
  DWORD flags = 0;
  COLORREF initial = 0;  // with CC_RGBINIT
  std::array<COLORREF, 16> custom{};
};

struct ColorChoice {
  COLORREF color = 0;
  std::array<COLORREF, 16> custom{};
};

// Shows the dialog until the person chooses (true) or cancels (false).
bool RunColorDialog(const ColorDialogRequest& request, ColorChoice* choice);

// The 48 basic colours, row by row.
const std::array<COLORREF, 48>& BasicColors();

}  // namespace kwplatform
