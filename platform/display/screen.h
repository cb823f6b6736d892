// The screen of the display in use.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

struct ScreenSize {
  int width;
  int height;
};

// The screen's size: the headless display's is 1024 x 768 unless the environment variable
// KW_SCREEN_SIZE gives "WIDTHxHEIGHT"; an X display's is its screen's (or its desktop window's).
ScreenSize ScreenDimensions();

// The part of the screen that task bars and panels leave to windows.
RECT WorkArea();

}  // namespace kwplatform
