/*
 * Makes the hidden window of one socket's engine object, linked to it by a named property, and
 * hands each message the window gets to that engine and then to the default procedure.
 */
#include "comm/socket_window.h"

#include "comm/socket_engine.h"
#include "comm/winsock_library.h"
#include "loader/application_image.h"
#include "ui/pane_window_link.h"

namespace {

// Where the host build keeps the engine object's address instead of window word 0.
constexpr const char* EngineAddressProperty = "KWSocketEngine";

}  // namespace

HWND CreateSocketWindow(SocketEngine* engine) {
  HWND window =
      CreateWindowExA(0, SocketWindowClass, "", 0, 0, 0, 1, 1, nullptr, nullptr, EngineInstance(), nullptr);
  if (window) LinkWindowToRecord(window, EngineAddressProperty, engine);
  return window;
}

LRESULT CALLBACK SocketWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages sent while CreateWindowExA is still running arrive before the link is made.
  if (auto* engine = static_cast<SocketEngine*>(RecordOfWindow(window, EngineAddressProperty)))
    engine->HandleMessage(message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}
