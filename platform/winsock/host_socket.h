// The host's TCP sockets under the WinSock module, in neutral types: addresses and ports in
// network byte order, failures as WinSock error codes. The only part of the module that sees
// the host's socket headers, whose names clash with WinSock's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kwplatform::hostsocket {

struct Endpoint {
  uint32_t address = 0;  // network byte order
  uint16_t port = 0;     // network byte order
};

// A new IPv4 stream socket, blocking and closed on exec; -1 with the error.
int OpenStream(int* error);
void Close(int descriptor);

bool SetNonBlocking(int descriptor, bool nonBlocking, int* error);

enum class ConnectResult { Connected, InProgress, Failed };
ConnectResult Connect(int descriptor, Endpoint peer, int* error);
// Binding reuses a port still held by closed connections, as Windows does by default.
bool Bind(int descriptor, Endpoint local, int* error);
bool Listen(int descriptor, int backlog, int* error);
// The accepted connection's descriptor (blocking, closed on exec), or -1 with the error.
int Accept(int descriptor, Endpoint* peer, int* error);

// Bytes moved, or -1 with the error; Receive gives 0 once the peer has closed. Sending never
// raises the host's broken-pipe signal.
long Send(int descriptor, const void* bytes, size_t count, int flags, int* error);
long Receive(int descriptor, void* bytes, size_t count, int flags, int* error);
// The flags of Send and Receive.
constexpr int OutOfBand = 1, Peek = 2, DontRoute = 4;

// The bytes waiting to be received.
bool BytesWaiting(int descriptor, uint32_t* count, int* error);
// The error a non-blocking connect ended with, or a connection's pending error; 0 for none.
int PendingError(int descriptor);

bool LocalEndpoint(int descriptor, Endpoint* local, int* error);
bool PeerEndpoint(int descriptor, Endpoint* peer, int* error);

// how: 0 receiving, 1 sending, 2 both.
bool Shutdown(int descriptor, int how, int* error);

// The IPv4 addresses of a host name (network byte order), or a WinSock resolver error.
// "localhost" and names under ".localhost" are the loopback address and names under ".invalid"
// never exist, without asking the network (RFC 6761).
int ResolveHostName(const char* name, std::vector<uint32_t>* addresses);
bool HostName(std::string* name);

// The WinSock error code for a host errno value.
int WinsockErrorOf(int hostError);

}  // namespace kwplatform::hostsocket
