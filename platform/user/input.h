// Device input. An event waits in the message queue in arrival order with posted messages and
// is turned into its message only when the queue reaches it, so that hit testing, capture,
// activation and key state see what the messages before it did (a click after a press that
// took the capture goes to the capturing window).
#pragma once

#include <string>

#include "platform/win32.h"

namespace kwplatform {

struct InputEvent {
  enum class Kind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp };
  Kind kind = Kind::MouseMove;
  POINT point = {0, 0};  // mouse events: the screen position
  int button = 0;        // 0 left, 1 right, 2 middle
  int wheelDelta = 0;    // the wheel: multiples of WHEEL_DELTA, positive away from the user
  int virtualKey = 0;    // key events
  // Key events from a real keyboard: the key's set-1 scan code (0: the US key of virtualKey's),
  // and the characters the keyboard layout typed with it, in the ANSI code page, which
  // TranslateMessage then gives as WM_CHAR (without keyboardText, the US layout's character).
  int scanCode = 0;
  bool extended = false;
  bool keyboardText = false;
  std::string text;
};

// Queues an event on the calling thread's message queue.
void QueueInput(const InputEvent& event);

// Applies an event to the cursor and key state, sends what goes with it (WM_SETCURSOR,
// WM_MOUSEACTIVATE and activation for presses), and gives the message it becomes; false when
// it becomes none (a click on no window, a click eaten by WM_MOUSEACTIVATE, a key with no
// window to go to).
bool CookInput(const InputEvent& event, MSG* message);

}  // namespace kwplatform
