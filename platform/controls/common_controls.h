// The common controls library's window classes, registered by InitCommonControls.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

LRESULT CALLBACK ProgressBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kwplatform
