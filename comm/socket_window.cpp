#include "comm/socket_window.h"

#include <cstdint>

#include "comm/socket_engine.h"
#include "comm/winsock_library.h"
#include "loader/application_image.h"

namespace {

#if UINTPTR_MAX > 0xFFFFFFFFu
// The four extra bytes cannot hold a 64-bit address: the host build keeps it in a property.
constexpr const char* EngineAddressProperty = "KWSocketEngine";
#endif

void LinkWindowToEngine(HWND window, SocketEngine* engine) {
#if UINTPTR_MAX > 0xFFFFFFFFu
  SetPropA(window, EngineAddressProperty, engine);
#else
  SetWindowLongA(window, 0, static_cast<LONG>(reinterpret_cast<uintptr_t>(engine)));
#endif
}

SocketEngine* EngineOfWindow(HWND window) {
#if UINTPTR_MAX > 0xFFFFFFFFu
  return static_cast<SocketEngine*>(GetPropA(window, EngineAddressProperty));
#else
  return reinterpret_cast<SocketEngine*>(static_cast<uintptr_t>(GetWindowLongA(window, 0)));
#endif
}

}  // namespace

HWND CreateSocketWindow(SocketEngine* engine) {
  HWND window =
      CreateWindowExA(0, SocketWindowClass, "", 0, 0, 0, 1, 1, nullptr, nullptr, EngineInstance(), nullptr);
  if (window) LinkWindowToEngine(window, engine);
  return window;
}

LRESULT CALLBACK SocketWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (SocketEngine* engine = EngineOfWindow(window)) engine->HandleMessage(message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}
