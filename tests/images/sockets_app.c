/* Sockets: the application listens on a port of its own, connects a second socket to it and
 * traces the events of a short exchange, each step caused by the one before, so that the trace
 * is the same on every run. A third socket asks for a host that does not exist. The settings
 * ask for MDI mode, so the loop keeps running without windows; the client's Error ends it. */
#include "image_services.h"

KW_LIBRARY_ROUTINE(void, PostQuitMessage, "user32", "PostQuitMessage", (int code));

void SocketListen(void* socket);
void socketDirectConnect(void* socket, RuntimeString* address, int32_t port);
void SocketWrite(void* socket, RuntimeString* text);
RuntimeString* SocketReadAll(void* socket);
RuntimeString* socketRead(void* socket, int32_t count);
RuntimeString* socketLookahead(void* socket);
void socketClose(void* socket);
int32_t socketLastErrorCode(void* socket);
int32_t socketGetEvents(void* socket);
RuntimeString* socketRemoteAddressGetter(void* socket);
RuntimeString* socketLocalAddressGetter(void* socket);

KW_STRING(socket_name, "Socket");
KW_STRING(server_name, "ServerSocket");
KW_STRING(client_name, "ClientSocket");
KW_STRING(probe_name, "ProbeSocket");
KW_STRING(connected, "Connected");
KW_STRING(data_available, "DataAvailable");
KW_STRING(error, "Error");
KW_STRING(send_complete, "SendComplete");
KW_STRING(loopback, "127.0.0.1");
KW_STRING(nowhere, "nowhere.invalid");
KW_STRING(ping, "ping");
KW_STRING(pong, "pong");
KW_STRING(listening, "listening");
KW_STRING(server_connected, "server connected from ");
KW_STRING(server_local, "local address ");
KW_STRING(server_sent, "server sent its data");
KW_STRING(server_received, "server received ");
KW_STRING(client_peeked, "client looks ahead at ");
KW_STRING(client_received, "client received ");
KW_STRING(client_was_connected, "client was connected first");
KW_STRING(client_sent, "client sent its data");

static void* server;
static void* client;
static void* probe;
static int client_connected;

/* Traces the label followed by a string the engine returned, and releases that string. */
static void TraceWith(RuntimeString* label, RuntimeString* text) {
  RuntimeString* line = RuntimeAddString(label, text);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(text);
}

static void ServerConnected(void* self) {
  TraceWith(&server_connected, socketRemoteAddressGetter(self));
  TraceWith(&server_local, socketLocalAddressGetter(self));
  SocketWrite(self, &ping);
}

static void ServerSendComplete(void* self) {
  (void)self;
  lineTrace(&server_sent);
}

static void ServerDataAvailable(void* self) {
  TraceWith(&server_received, SocketReadAll(self));
  /* The client sees the connection end. */
  socketClose(self);
}

static void ServerError(void* self) { TraceNumber("server error ", socketLastErrorCode(self)); }

static void ClientConnected(void* self) {
  (void)self;
  client_connected = 1;
}

static void ClientDataAvailable(void* self) {
  if (client_connected) lineTrace(&client_was_connected);
  TraceWith(&client_peeked, socketLookahead(self));
  TraceWith(&client_received, socketRead(self, 100));
  SocketWrite(self, &pong);
}

static void ClientSendComplete(void* self) {
  (void)self;
  lineTrace(&client_sent);
}

static void ClientError(void* self) {
  TraceNumber("client error ", socketLastErrorCode(self));
  TraceNumber("client events ", socketGetEvents(self));
  PostQuitMessage(0);
}

static void ProbeError(void* self) { TraceNumber("probe error ", socketLastErrorCode(self)); }

KW_CLASS_RECORD(socket_class, KW_EXISTING_CLASS(&socket_name));
KW_CLASS_RECORD(server_class, KW_DEFINED_CLASS(36, &server_name, 0), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(),
                KW_TRIPLES(&connected, ServerConnected, KW_N(0), &send_complete, ServerSendComplete, KW_N(0),
                           &data_available, ServerDataAvailable, KW_N(0), &error, ServerError, KW_N(0)),
                KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(client_class, KW_DEFINED_CLASS(36, &client_name, 0), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(),
                KW_TRIPLES(&connected, ClientConnected, KW_N(0), &send_complete, ClientSendComplete, KW_N(0),
                           &data_available, ClientDataAvailable, KW_N(0), &error, ClientError, KW_N(0)),
                KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(probe_class, KW_DEFINED_CLASS(36, &probe_name, 0), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(), KW_TRIPLES(&error, ProbeError, KW_N(0)), KW_PAIRS(), KW_LIST());

/* Settings: layout flag, reserved, script code, no file types, no reserved strings, MDI on,
 * caption "Sockets". */
static const struct {
  uint32_t kind, unused, length;
  unsigned char bytes[20];
} settings_item = {4, 0, 20, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 7, 'S', 'o', 'c', 'k', 'e', 't', 's'}};

KW_PROJECT(KW_LIST(socket_class, server_class, client_class, probe_class), KW_LIST(&settings_item));

void kw_main(void) {
  RuntimeInit(kw_project);
  server = RuntimeNewObject(1);
  client = RuntimeNewObject(2);
  probe = RuntimeNewObject(3);
  /* The first free port of a range: Port is the word after Address, after the object header
   * and the engine reference. */
  int32_t port = 47310;
  for (; port < 47410; port++) {
    ((int32_t*)server)[8] = port;
    SocketListen(server);
    if (socketLastErrorCode(server) == 0) break;
  }
  lineTrace(&listening);
  socketDirectConnect(client, &loopback, port);
  socketDirectConnect(probe, &nowhere, 80);
  RuntimeRun();
  RuntimeUnlockObject(server);
  RuntimeUnlockObject(client);
  RuntimeUnlockObject(probe);
}
