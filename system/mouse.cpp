#include "system/mouse.h"

#include "platform/win32.h"

namespace {

POINT CursorOnScreen() {
  POINT point = {0, 0};
  GetCursorPos(&point);
  return point;
}

}  // namespace

extern "C" {

int32_t getMouseX() { return CursorOnScreen().x; }

int32_t getMouseY() { return CursorOnScreen().y; }

bool getMouseDown() {
  // The asynchronous state is the physical one: with swapped buttons the primary button is the
  // physical right one.
  int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (static_cast<unsigned short>(GetAsyncKeyState(button)) & 0x8000u) != 0;
}

}  // extern "C"
