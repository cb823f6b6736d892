// Shared by the button and combo box tests: the notifying parent of the edit tests, controls
// made inside it, clicks at a control's points, and the notification codes it sent.
#pragma once

#include "tests/platform/edit_test_support.h"

namespace controltest {

using namespace edittest;

class StandardControlTest : public EditTest {
 protected:
  HWND Make(const char* className, DWORD style, const char* text, RECT place) {
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                   place.right - place.left, place.bottom - place.top, parent_,
                                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(7)), nullptr, nullptr);
    if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    return control;
  }
  HWND Button(DWORD style, const char* text = "Button", RECT place = {10, 10, 110, 34}) {
    return Make("BUTTON", style, text, place);
  }

  // Input at a point of a control's client area, handled before this returns.
  static void ClickAt(HWND control, int x, int y) {
    POINT point = kwtesting::ScreenPoint(control, x, y);
    kwtesting::Click(point.x, point.y);
    kwtesting::PumpMessages();
  }
  static void Key(int key, unsigned modifiers = kwtesting::NoModifier) {
    kwtesting::PressKey(key, modifiers);
    kwtesting::PumpMessages();
  }
  static LRESULT Send(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(control, message, wParam, lParam);
  }
};

}  // namespace controltest
