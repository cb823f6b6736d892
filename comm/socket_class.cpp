/*
 * Implements the Socket built-in class as a thin shell over a SocketEngine owned by each object:
 * the engine is made at initialisation, replaced by a fresh one on Close and deleted at
 * finalisation. Methods and getters reach the engine through the object and do nothing, or give
 * nil or zero, when the object or engine is missing. The main loop's hook polls each engine's
 * owner, letting the engine send and receive before the object's pending events are raised. The
 * PPP methods do nothing, and PPPStatus always reports false.
 */
#include "comm/socket_class.h"

#include <string>
#include <vector>

#include "comm/socket_engine.h"
#include "comm/winsock_library.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/main_loop.h"
#include "loader/startup.h"

namespace {

SocketObject* AsSocket(RuntimeObject* object) { return reinterpret_cast<SocketObject*>(object); }

SocketEngine* EngineOf(RuntimeObject* socket) { return socket ? AsSocket(socket)->engine : nullptr; }

void InitialiseSocket(RuntimeObject* object, ClassRecord*) { AsSocket(object)->engine = new SocketEngine(object); }

void FinaliseSocket(RuntimeObject* object, ClassRecord*) {
  delete AsSocket(object)->engine;
  AsSocket(object)->engine = nullptr;
}

// An event value outside the enum gets the empty name.
const char* EventName(SocketEvent event) {
  switch (event) {
    case SocketEvent::Connected: return "Connected";
    case SocketEvent::Error: return "Error";
    case SocketEvent::DataAvailable: return "DataAvailable";
    case SocketEvent::SendComplete: return "SendComplete";
  }
  return "";
}

// Sends and receives what waits, then raises each pending event once, in the fixed order. A
// handler may close the socket (its new engine object has nothing pending) or let it go (the
// reference held here keeps it until the poll ends).
void PollSocket(RuntimeObject* socket) {
  RuntimeLockObject(socket);
  // The exchange runs before any event is checked, so events it produces are raised in this same
  // poll.
  if (SocketEngine* engine = EngineOf(socket)) engine->Exchange();
  for (SocketEvent event : {SocketEvent::Connected, SocketEvent::Error, SocketEvent::DataAvailable,
                            SocketEvent::SendComplete}) {
    // The engine is fetched again for each event because a handler's Close deletes the old engine
    // and installs a new one.
    SocketEngine* engine = EngineOf(socket);
    if (engine && engine->TakePending(event)) RaiseObjectEvent(socket, EventName(event));
  }
  RuntimeUnlockObject(socket);
}

}  // namespace

void PollSockets() {
  // Without a loaded Winsock or any engine there is nothing to poll.
  if (LoadedWinsock() == nullptr || SocketEngine::Newest() == nullptr) return;
  // Handlers may make and close sockets: the pass is over the sockets that existed when it began.
  std::vector<RuntimeObject*> sockets;
  for (SocketEngine* engine = SocketEngine::Newest(); engine; engine = engine->Next()) {
    // Every owner is locked before the first poll, so a handler that releases another socket
    // cannot free it before its turn.
    RuntimeLockObject(engine->Owner());
    sockets.push_back(engine->Owner());
  }
  for (RuntimeObject* socket : sockets) PollSocket(socket);
  for (RuntimeObject* socket : sockets) RuntimeUnlockObject(socket);
}

void RegisterSocketClass() {
  // A second registration does nothing once Socket exists.
  if (FindClassByName("Socket")) return;
  ClassRecord* socket = DefineBuiltInClass("Socket", nullptr, sizeof(SocketObject), InitialiseSocket, FinaliseSocket);
  const PropertyRow properties[] = {
      {"Address", StringType(), CodeAddress(&stringGetter), CodeAddress(&stringSetter),
       offsetof(SocketObject, address)},
      {"Port", IntegerType(), CodeAddress(&IntFieldGetter), CodeAddress(&IntFieldSetter), offsetof(SocketObject, port)},
      {"LocalAddress", StringType(), CodeAddress(&socketLocalAddressGetter), nullptr, 0},
      {"RemoteAddress", StringType(), CodeAddress(&socketRemoteAddressGetter), nullptr, 0},
      {"LastErrorCode", IntegerType(), CodeAddress(&socketLastErrorCode), nullptr, 0},
      {"Lookahead", StringType(), CodeAddress(&socketLookahead), nullptr, 0},
      {"PPPStatus", BooleanType(), CodeAddress(&socketPPPStatus), nullptr, 0},
  };
  AddProperties(socket, properties);
  AddMethod(socket, "Connect", CodeAddress(&SocketConnect));
  AddMethod(socket, "Listen", CodeAddress(&SocketListen));
  AddMethod(socket, "Close", CodeAddress(&socketClose));
  AddMethod(socket, "Write", CodeAddress(&SocketWrite));
  AddMethod(socket, "Read", CodeAddress(&socketRead));
  AddMethod(socket, "ReadAll", CodeAddress(&SocketReadAll));
  AddMethod(socket, "Poll", CodeAddress(&socketPoll));
  AddMethod(socket, "PPPConnect", CodeAddress(&socketPPPConnect));
  AddMethod(socket, "PPPDisconnect", CodeAddress(&socketPPPDisconnect));
  const char* const events[][3] = {{"Connected", "", ""}, {"DataAvailable", "", ""}, {"Error", "", ""},
                                   {"SendComplete", "", ""}};
  AddEventDeclarations(socket, events);
  // Sockets are polled by the main loop only after this registration has run.
  TheMainLoopHooks().pollSockets = PollSockets;
}

extern "C" {

void SocketConnect(RuntimeObject* socket) {
  if (SocketEngine* engine = EngineOf(socket)) engine->Connect(StringCText(AsSocket(socket)->address), AsSocket(socket)->port);
}

void socketDirectConnect(RuntimeObject* socket, RuntimeString* address, int32_t port) {
  if (SocketEngine* engine = EngineOf(socket)) engine->Connect(StringCText(address), port);
}

void SocketListen(RuntimeObject* socket) {
  if (SocketEngine* engine = EngineOf(socket)) engine->Listen(AsSocket(socket)->port);
}

void socketClose(RuntimeObject* socket) {
  if (socket == nullptr) return;
  // The object always ends with a fresh, idle engine, so it can be connected or listened on again
  // after a close.
  delete AsSocket(socket)->engine;
  AsSocket(socket)->engine = new SocketEngine(socket);
}

void SocketWrite(RuntimeObject* socket, RuntimeString* text) {
  if (SocketEngine* engine = EngineOf(socket)) engine->Write(StringCText(text), static_cast<size_t>(StringLength(text)));
}

RuntimeString* socketRead(RuntimeObject* socket, int32_t count) {
  SocketEngine* engine = EngineOf(socket);
  return engine ? engine->Read(count) : nullptr;
}

RuntimeString* SocketReadAll(RuntimeObject* socket) {
  SocketEngine* engine = EngineOf(socket);
  return engine ? engine->ReadAll() : nullptr;
}

void socketPoll(RuntimeObject* socket) {
  if (socket) PollSocket(socket);
}

int32_t socketGetEvents(RuntimeObject* socket) {
  SocketEngine* engine = EngineOf(socket);
  // Without an engine there are no events, so 0 is given.
  return engine ? engine->TakeEvents() : 0;
}

void socketPPPConnect(RuntimeObject*) {}

void socketPPPDisconnect(RuntimeObject*) {}

// The second parameter is not used; the plugin form passes 0.
RuntimeString* socketLookahead(RuntimeObject* socket, int32_t) {
  SocketEngine* engine = EngineOf(socket);
  return engine ? engine->Lookahead() : nullptr;
}

int32_t socketLastErrorCode(RuntimeObject* socket, int32_t) {
  SocketEngine* engine = EngineOf(socket);
  return engine ? engine->LastErrorCode() : 0;
}

// The local address of the first socket that has one (any socket: the machine's address on the
// interface it uses), or the empty string.
RuntimeString* socketLocalAddressGetter(RuntimeObject*, int32_t) {
  const WinsockLibrary* winsock = LoadedWinsock();
  if (winsock == nullptr) return nullptr;
  for (SocketEngine* engine = SocketEngine::Newest(); engine; engine = engine->Next()) {
    if (engine->Socket() == INVALID_SOCKET) continue;
    SOCKADDR_IN local = {};
    int length = sizeof local;
    // The first engine with a socket decides the result: if getsockname fails for it, nil is
    // returned without trying later engines.
    if (winsock->getsockname(engine->Socket(), reinterpret_cast<SOCKADDR*>(&local), &length) != 0) return nullptr;
    return StringFromCString(DottedAddressText(local.sin_addr.s_addr).c_str());
  }
  return nullptr;
}

RuntimeString* socketRemoteAddressGetter(RuntimeObject* socket, int32_t) {
  SocketEngine* engine = EngineOf(socket);
  // The engine's remote address text is copied into a new runtime string for the caller.
  return engine ? StringFromCString(engine->RemoteAddress().c_str()) : nullptr;
}

bool socketPPPStatus(RuntimeObject*, int32_t) { return false; }

// The plugin entry points forward unchanged to the class's own methods.
RuntimeString* pluginSocketRead(RuntimeObject* socket, int32_t count) { return socketRead(socket, count); }

RuntimeString* pluginSocketReadAll(RuntimeObject* socket) { return SocketReadAll(socket); }

RuntimeString* pluginSocketLookahead(RuntimeObject* socket) { return socketLookahead(socket, 0); }

}  // extern "C"
