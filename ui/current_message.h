// The message a language window is handling: stored by the window procedure before it acts, so
// that the services called from the event handlers it raises can read what caused them.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct CurrentMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LONG time;       // GetMessageTime
  DWORD position;  // GetMessagePos: the screen point, x in the low word and y in the high word
};

const CurrentMessage& TheCurrentMessage();

// Stores a message as the current one for the length of its handling. A message sent while
// another is handled (a handler that sets a window's title, say) is current only until it has
// been handled: the outer message is current again afterwards.
class CurrentMessageScope {
 public:
  CurrentMessageScope(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  ~CurrentMessageScope();
  CurrentMessageScope(const CurrentMessageScope&) = delete;
  CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

 private:
  CurrentMessage outer_;
};
