/*
 * Loads the system socket library at most once per process. The first request looks up every
 * routine, registers the hidden window class and starts WinSock, and its success or failure is
 * kept for every later call.
 */
#include "comm/winsock_library.h"

#include "comm/socket_window.h"
#include "loader/application_image.h"

namespace {

enum class LoadState { NotTried, Loaded, Failed };

LoadState state = LoadState::NotTried;
WinsockLibrary library;

// All routines are looked up even after one is missing, and any null entry makes the load fail.
bool LookUpEntryPoints(HMODULE module) {
  bool complete = true;
#define KW_LOOK_UP(ret, name, params)                                                                 \
  library.name = reinterpret_cast<ret(WINAPI*) params>(reinterpret_cast<void (*)()>(GetProcAddress(module, #name))); \
  complete = complete && library.name != nullptr;
  KW_WSOCK32_ENGINE_FUNCTIONS(KW_LOOK_UP)
#undef KW_LOOK_UP
  return complete;
}

bool Load() {
  HMODULE module = LoadLibraryA("wsock32.dll");
  if (module == nullptr || !LookUpEntryPoints(module)) return false;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = SocketWindowProcedure;
  // Four extra bytes give each window its word 0.
  windowClass.cbWndExtra = 4;
  windowClass.hInstance = EngineInstance();
  windowClass.lpszClassName = SocketWindowClass;
  RegisterClassA(&windowClass);
  WSADATA data;
  return library.WSAStartup(0x0101, &data) == 0;
}

}  // namespace

const WinsockLibrary* LoadWinsock() {
  if (state == LoadState::NotTried) state = Load() ? LoadState::Loaded : LoadState::Failed;
  return LoadedWinsock();
}

const WinsockLibrary* LoadedWinsock() { return state == LoadState::Loaded ? &library : nullptr; }
