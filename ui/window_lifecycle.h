// Showing, hiding, running modally and closing language windows; their synchronisation with
// the native windows on every loop turn; counting them in z-order.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// The main loop's share: synchronise every window; whether any language window is open; ask
// every window to close (false when one refuses); close them all.
void SynchroniseWindows();
bool AnyLanguageWindow();
bool AskWindowsToClose();
void CloseAllWindows();

extern "C" {
void RuntimeShowWindow(RuntimeObject* window);
void RuntimeHideWindow(RuntimeObject* window);
void RuntimeShowModal(RuntimeObject* window);
void RuntimeCloseWindow(RuntimeObject* window);
int32_t getWindowCount();
RuntimeObject* getWindow(int32_t index);
}
