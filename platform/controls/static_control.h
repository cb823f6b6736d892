// The "STATIC" control (static_control.cpp): labels, frames and owner-drawn areas.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

LRESULT CALLBACK StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kwplatform
