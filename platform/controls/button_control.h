// The "BUTTON" control: push buttons (the default look switched with BM_SETSTYLE), check boxes
// and radio buttons that change their check only when told (BM_SETCHECK), and group boxes that
// take no clicks. A click (press and release inside) or Space while focused sends BN_CLICKED;
// with BS_NOTIFY, gaining and losing the focus send BN_SETFOCUS and BN_KILLFOCUS. The automatic
// styles draw as their plain kinds and do not change their own check either. An owner-drawn
// button (BS_OWNERDRAW) behaves as a push button and asks its parent to draw it (WM_DRAWITEM).
// WM_GETDLGCODE tells the dialog manager which kind of button it is.
#pragma once

#include <cstdint>

#include "platform/win32.h"

namespace kwplatform {

// A button keeps its state and its font in its window extra bytes.
constexpr int ButtonExtraBytes = 8;

// State bits; the low four are those BM_GETSTATE reports.
enum ButtonState : uint32_t {
  ButtonCheckMask = 0x3,
  ButtonPushed = 0x4,
  ButtonFocused = 0x8,
  ButtonTracking = 0x10,  // the mouse is captured since a press inside
  ButtonSpaceDown = 0x20,
};

enum class ButtonKind { Push, CheckBox, Radio, GroupBox, OwnerDrawn };

ButtonKind KindOfButton(HWND window);
bool IsDefaultPushButton(HWND window);
uint32_t ButtonStateOf(HWND window);
HFONT ButtonFont(HWND window);

LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws a button in the classic look (button_painting.cpp); called for WM_PAINT.
void PaintButton(HWND window);

}  // namespace kwplatform
