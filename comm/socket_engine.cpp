#include "comm/socket_engine.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "comm/socket_window.h"
#include "comm/winsock_library.h"
#include "core/runtime_string.h"

namespace {

// The notification message and what each socket asks it for.
constexpr UINT NotificationMessage = WM_USER;
constexpr LONG ConnectionNotifications = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;  // 51
constexpr LONG ListenerNotifications = ConnectionNotifications | FD_ACCEPT;             // 59
constexpr UINT_PTR ConnectTimer = 1;
constexpr UINT ConnectTimeoutMilliseconds = 30000;

SocketEngine* newestEngine;

WORD NetworkOrder(int32_t port) {
  uint16_t value = static_cast<uint16_t>(port);
  return static_cast<WORD>(value >> 8 | (value & 0xFF) << 8);
}

}  // namespace

std::string DottedAddressText(ULONG address) {
  unsigned char bytes[4];
  memcpy(bytes, &address, 4);
  return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
         std::to_string(bytes[3]);
}

SocketEngine::SocketEngine(RuntimeObject* owner) : next_(newestEngine), owner_(owner) { newestEngine = this; }

SocketEngine::~SocketEngine() {
  CloseConnection(false);
  for (SocketEngine** link = &newestEngine; *link; link = &(*link)->next_)
    if (*link == this) {
      *link = next_;
      break;
    }
}

SocketEngine* SocketEngine::Newest() { return newestEngine; }

// Closing: the socket, the timer and the window go. Received data that the application has not
// read yet stays readable when the connection ends by itself (the peer closed, a send or receive
// failed); it goes with the rest when the application starts anew or closes the socket.
void SocketEngine::CloseConnection(bool keepReceived) {
  if (!keepReceived) received_.Clear();
  unsent_.Clear();
  if (socket_ != INVALID_SOCKET) {
    if (const WinsockLibrary* winsock = LoadedWinsock()) winsock->closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }
  KillConnectTimer();
  if (window_) {
    HWND window = window_;
    window_ = nullptr;
    DestroyWindow(window);
  }
}

void SocketEngine::ReportError(int32_t code, bool keepReceived) {
  errorPending_ = true;
  lastError_ = code;
  connected_ = false;
  CloseConnection(keepReceived);
}

void SocketEngine::KillConnectTimer() {
  if (timer_ && window_) KillTimer(window_, timer_);
  timer_ = 0;
}

bool SocketEngine::Open(LONG notifications) {
  events_ = 0;
  const WinsockLibrary* winsock = LoadWinsock();
  if (winsock == nullptr) {
    ReportError(SocketLibraryError);
    return false;
  }
  CloseConnection(false);
  dataAvailablePending_ = connectedPending_ = sendCompletePending_ = errorPending_ = false;
  connected_ = false;
  socket_ = winsock->socket(AF_INET, SOCK_STREAM, 0);
  if (socket_ == INVALID_SOCKET) {
    ReportError(SocketLibraryError);
    return false;
  }
  window_ = CreateSocketWindow(this);
  if (window_ == nullptr) {
    ReportError(SocketLibraryError);
    return false;
  }
  if (winsock->WSAAsyncSelect(socket_, window_, NotificationMessage, notifications) != 0) {
    ReportError(SocketConnectError);
    return false;
  }
  return true;
}

void SocketEngine::Connect(const char* address, int32_t port) {
  if (!Open(ConnectionNotifications)) return;
  const WinsockLibrary* winsock = LoadedWinsock();
  SOCKADDR_IN peer = {};
  peer.sin_family = AF_INET;
  peer.sin_port = NetworkOrder(port);
  peer.sin_addr.s_addr = winsock->inet_addr(address);
  if (peer.sin_addr.s_addr == INADDR_NONE) {
    HOSTENT* host = winsock->gethostbyname(address);
    // Only an IPv4 entry with an address is usable.
    if (host == nullptr || host->h_length != 4 || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr) {
      ReportError(SocketConnectError);
      return;
    }
    memcpy(&peer.sin_addr.s_addr, host->h_addr_list[0], 4);
  }
  timer_ = SetTimer(window_, ConnectTimer, ConnectTimeoutMilliseconds, nullptr);
  if (winsock->connect(socket_, reinterpret_cast<const SOCKADDR*>(&peer), sizeof peer) != 0 &&
      winsock->WSAGetLastError() != WSAEWOULDBLOCK)
    ReportError(SocketConnectError);
}

void SocketEngine::Listen(int32_t port) {
  if (!Open(ListenerNotifications)) return;
  const WinsockLibrary* winsock = LoadedWinsock();
  SOCKADDR_IN local = {};
  local.sin_family = AF_INET;
  local.sin_port = NetworkOrder(port);
  local.sin_addr.s_addr = INADDR_ANY;
  if (winsock->bind(socket_, reinterpret_cast<const SOCKADDR*>(&local), sizeof local) != 0 ||
      winsock->listen(socket_, 1) != 0)
    ReportError(SocketConnectError);
}

void SocketEngine::Write(const char* bytes, size_t count) {
  if (count > 0) unsent_.Append(bytes, count);
  const WinsockLibrary* winsock = LoadedWinsock();
  if (winsock == nullptr || socket_ == INVALID_SOCKET || unsent_.Empty() || !connected_) return;
  int length = static_cast<int>(std::min<size_t>(unsent_.Size(), INT_MAX));
  int sent = winsock->send(socket_, unsent_.Data(), length, 0);
  if (sent < 0) {
    // A full system buffer is no failure: the next write notification sends the rest.
    if (winsock->WSAGetLastError() != WSAEWOULDBLOCK) ReportError(SocketClosedError, true);
    return;
  }
  unsent_.Discard(static_cast<size_t>(sent));
  if (sent > 0 && unsent_.Empty()) {
    events_ |= SocketSendBufferEmptiedBit;
    sendCompletePending_ = true;
  }
}

void SocketEngine::Receive() {
  const WinsockLibrary* winsock = LoadedWinsock();
  if (winsock == nullptr || socket_ == INVALID_SOCKET || !connected_) return;
  ULONG waiting = 0;
  if (winsock->ioctlsocket(socket_, FIONREAD, &waiting) != 0 || waiting == 0) return;
  size_t room = MaximumUnread > received_.Size() ? MaximumUnread - received_.Size() : 0;
  size_t wanted = std::min<size_t>({waiting, ReceiveChunk, room});
  // Full: the rest waits in the system until the application reads (which takes it in then).
  stalled_ = wanted == 0;
  if (stalled_) return;
  std::vector<char> bytes(wanted);
  int got = winsock->recv(socket_, bytes.data(), static_cast<int>(wanted), 0);
  if (got < 0) {
    if (winsock->WSAGetLastError() != WSAEWOULDBLOCK) ReportError(SocketReceiveError, true);
    return;
  }
  if (got == 0) return;
  // The library never gives more than was asked for; the count is checked all the same.
  received_.Append(bytes.data(), std::min(static_cast<size_t>(got), wanted));
  dataAvailablePending_ = true;
  events_ |= SocketDataReceivedBit;
}

void SocketEngine::Connected() {
  connected_ = true;
  connectedPending_ = true;
  events_ |= SocketConnectedBit;
  KillConnectTimer();
}

void SocketEngine::Accept() {
  const WinsockLibrary* winsock = LoadedWinsock();
  SOCKADDR_IN client = {};
  int length = sizeof client;
  SOCKET accepted = winsock->accept(socket_, reinterpret_cast<SOCKADDR*>(&client), &length);
  // The connection counts only once it is accepted.
  if (accepted == INVALID_SOCKET) {
    ReportError(SocketConnectError);
    return;
  }
  winsock->closesocket(socket_);
  socket_ = accepted;
  winsock->WSAAsyncSelect(socket_, window_, NotificationMessage, ConnectionNotifications);
  remoteAddress_ = DottedAddressText(client.sin_addr.s_addr);
  Connected();
}

void SocketEngine::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    // Only a connect still waiting for its answer runs out of time.
    if (wParam == ConnectTimer && timer_ != 0 && socket_ != INVALID_SOCKET) ReportError(SocketConnectError);
    return;
  }
  // Notifications of a socket this object no longer holds are stale.
  if (message != NotificationMessage || socket_ == INVALID_SOCKET || wParam != socket_) return;
  int error = WSAGETSELECTERROR(lParam);
  switch (WSAGETSELECTEVENT(lParam)) {
    case FD_READ:
      Receive();
      break;
    case FD_WRITE:
      Write(nullptr, 0);
      break;
    case FD_ACCEPT:
      if (error != 0)
        ReportError(SocketConnectError);
      else
        Accept();
      break;
    case FD_CONNECT:
      // A refused or unreachable server ends the attempt; only a connection is Connected.
      if (error != 0)
        ReportError(SocketConnectError);
      else
        Connected();
      break;
    case FD_CLOSE:
      // Whatever the peer sent before closing is taken in first.
      Receive();
      ReportError(SocketClosedError, true);
      break;
    default:
      break;
  }
}

RuntimeString* SocketEngine::Read(int32_t count) {
  size_t taken = count <= 0 ? 0 : std::min(static_cast<size_t>(count), received_.Size());
  RuntimeString* text = StringFromBytes(received_.Data(), static_cast<int32_t>(taken));
  received_.Discard(taken);
  if (stalled_ && taken > 0) Receive();
  return text;
}

RuntimeString* SocketEngine::ReadAll() { return Read(static_cast<int32_t>(std::min<size_t>(received_.Size(), INT32_MAX))); }

RuntimeString* SocketEngine::Lookahead() const {
  return StringFromBytes(received_.Data(), static_cast<int32_t>(std::min<size_t>(received_.Size(), INT32_MAX)));
}

void SocketEngine::Exchange() {
  Write(nullptr, 0);
  Receive();
}

bool SocketEngine::TakePending(SocketEvent event) {
  bool* flag = event == SocketEvent::Connected     ? &connectedPending_
               : event == SocketEvent::Error       ? &errorPending_
               : event == SocketEvent::DataAvailable ? &dataAvailablePending_
                                                     : &sendCompletePending_;
  bool pending = *flag;
  *flag = false;
  return pending;
}

int32_t SocketEngine::TakeEvents() {
  int32_t events = events_;
  events_ = 0;
  return events;
}
