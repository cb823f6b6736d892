// The keyboard pass: every message from the queue is offered to it before translation. It acts
// on key presses only: the focused pane's key handling, the window's KeyDown, Tab traversal,
// Return to the default button and Escape to the cancel button.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// True when the pass consumed the message (it is then neither translated nor dispatched).
bool KeyboardPass(MSG& message);

// The key code panes and KeyDown handlers receive for a virtual key: the navigation keys become
// the language's character codes (Home 1, End 4, Page Up 11, Page Down 12, arrows 28 to 31);
// every other code is unchanged.
int32_t TranslatedKey(int32_t virtualKey);
