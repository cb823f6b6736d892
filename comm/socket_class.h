// Socket: one TCP connection for the application, asynchronous throughout. Results come as the
// events Connected, DataAvailable, Error and SendComplete, raised by the poll that the main loop
// runs on every pass, and as received data read with the services below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/runtime_layout.h"

class SocketEngine;

// Fields after the object header; compiled code reads Address and Port at fixed offsets.
struct SocketObject {
  RuntimeObject header;
  SocketEngine* engine;  // made with the object and again after each close
  RuntimeString* address;
  int32_t port;
};

#if defined(__i386__)
static_assert(sizeof(SocketObject) == 36);
#endif

// Registers the class and the main loop's socket poll.
void RegisterSocketClass();

// The main loop's pass over every socket once the socket library is loaded.
void PollSockets();

extern "C" {
void SocketConnect(RuntimeObject* socket);
void socketDirectConnect(RuntimeObject* socket, RuntimeString* address, int32_t port);
void SocketListen(RuntimeObject* socket);
void socketClose(RuntimeObject* socket);
void SocketWrite(RuntimeObject* socket, RuntimeString* text);
RuntimeString* socketRead(RuntimeObject* socket, int32_t count);
RuntimeString* SocketReadAll(RuntimeObject* socket);
void socketPoll(RuntimeObject* socket);
int32_t socketGetEvents(RuntimeObject* socket);
void socketPPPConnect(RuntimeObject* socket);
void socketPPPDisconnect(RuntimeObject* socket);
// Also the getters of the read-only properties (called with the parameter word too).
RuntimeString* socketLookahead(RuntimeObject* socket, int32_t parameter);
int32_t socketLastErrorCode(RuntimeObject* socket, int32_t parameter);
RuntimeString* socketLocalAddressGetter(RuntimeObject* socket, int32_t parameter);
RuntimeString* socketRemoteAddressGetter(RuntimeObject* socket, int32_t parameter);
bool socketPPPStatus(RuntimeObject* socket, int32_t parameter);
// The same reads for plug-ins.
RuntimeString* pluginSocketRead(RuntimeObject* socket, int32_t count);
RuntimeString* pluginSocketReadAll(RuntimeObject* socket);
RuntimeString* pluginSocketLookahead(RuntimeObject* socket);
}
