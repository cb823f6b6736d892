// The system socket library, "wsock32.dll", loaded by name at the first connect or listen, once
// per process: its routines looked up by name, the hidden window class registered and WinSock
// 1.1 started. An application that never opens a socket never loads it.
#pragma once

#include "platform/win32_winsock.h"

struct WinsockLibrary {
#define KW_WINSOCK_ENTRY_POINT(ret, name, params) ret(WINAPI* name) params;
  KW_WSOCK32_ENGINE_FUNCTIONS(KW_WINSOCK_ENTRY_POINT)
#undef KW_WINSOCK_ENTRY_POINT
};

// The hidden windows' class; window word 0 names the socket's engine object.
constexpr const char* SocketWindowClass = "KWSocketClass";

// The library, loading it on the first call; null when it is missing, lacks a routine or does
// not start (every later call answers null at once).
const WinsockLibrary* LoadWinsock();
// The library when it has been loaded, else null; never loads it.
const WinsockLibrary* LoadedWinsock();
