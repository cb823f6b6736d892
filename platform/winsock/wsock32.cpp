// "wsock32.dll": WinSock 1.1 over the host's TCP sockets, for IPv4 stream sockets. Errors are
// the calling thread's last error, as on Windows (WSAGetLastError is GetLastError).
#include "platform/winsock/wsock32.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/winsock/address_text.h"
#include "platform/winsock/host_socket.h"
#include "platform/winsock/socket_records.h"

// The byte order routines below are a plain swap, which is correct only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "the byte order routines swap");

namespace kwplatform::wsock32 {

namespace {

// The version word keeps the major version in its low byte and the minor in its high byte: 0x0101
// is 1.1.
constexpr WORD SupportedVersion = 0x0101;
constexpr int MaximumAddresses = 35;  // the most a host entry lists

uint32_t SwapBytes(uint32_t value) {
  // For example, 0x7F000001 becomes 0x0100007F.
  return value >> 24 | (value >> 8 & 0xFF00) | (value << 8 & 0xFF0000) | value << 24;
}

uint16_t SwapBytes(uint16_t value) { return static_cast<uint16_t>(value >> 8 | value << 8); }

// Returns SOCKET_ERROR so that callers can write `return Fail(...)`. Calls that return
// INVALID_SOCKET use it only for setting the error.
int Fail(int error) {
  SetLastError(static_cast<DWORD>(error));
  return SOCKET_ERROR;
}

hostsocket::Endpoint EndpointOf(const SOCKADDR_IN& address) { return {address.sin_addr.s_addr, address.sin_port}; }

SOCKADDR_IN AddressOf(hostsocket::Endpoint endpoint) {
  SOCKADDR_IN address = {};
  address.sin_family = static_cast<short>(AF_INET);
  address.sin_port = endpoint.port;
  address.sin_addr.s_addr = endpoint.address;
  return address;
}

// An IPv4 address given by the caller: the structure must be there and whole.
int ReadAddress(const SOCKADDR* name, int length, SOCKADDR_IN* address) {
  // The whole 16-byte SOCKADDR_IN is required, and anything shorter gives WSAEFAULT. Exactly 16
  // bytes are copied even when namelen is larger.
  if (name == nullptr || length < static_cast<int>(sizeof(SOCKADDR_IN))) return WSAEFAULT;
  memcpy(address, name, sizeof *address);
  return address->sin_family == AF_INET ? 0 : WSAEAFNOSUPPORT;
}

int WriteAddress(hostsocket::Endpoint endpoint, SOCKADDR* name, int* length) {
  // When the buffer is too small, nothing is written. On success *length becomes 16, whatever the
  // caller passed.
  if (name == nullptr || length == nullptr || *length < static_cast<int>(sizeof(SOCKADDR_IN))) return WSAEFAULT;
  SOCKADDR_IN address = AddressOf(endpoint);
  memcpy(name, &address, sizeof address);
  *length = sizeof address;
  return 0;
}

// The connected socket that a send or recv of len bytes at buffer uses, or null: with the error
// in error, or with it already set when s is no socket.
std::shared_ptr<SocketRecord> ConnectionFor(SOCKET s, const void* buffer, int len, bool sending, int* error) {
  std::shared_ptr<SocketRecord> record = FindSocket(s);
  // FindSocket has already set the last error, and error stays 0, so callers return SOCKET_ERROR
  // without overwriting it.
  if (record == nullptr) return nullptr;
  // A null buffer is accepted when len is 0.
  if (len < 0 || (buffer == nullptr && len > 0)) {
    *error = WSAEFAULT;
    return nullptr;
  }
  PendingNotifications pending;
  {
    std::lock_guard<std::mutex> guard(record->lock);
    // A non-blocking connect may have finished since the last look. Checking first lets a send or
    // recv work right after completion, and queues that connect's FD_CONNECT.
    RefreshConnectState(s, *record, &pending);
    *error = sending && record->sendingShut                 ? WSAESHUTDOWN
             : record->state != SocketState::Connected ? WSAENOTCONN
                                                         : 0;
  }
  // Posting comes only after the guard's scope has released the lock, as the notification
  // functions require.
  PostPendingNotifications(pending);
  return *error ? nullptr : record;
}

// The per-thread host entry that gethostbyname returns, valid until the thread's next call.
struct HostEntryStorage {
  HOSTENT entry = {};
  std::string name;
  std::vector<uint32_t> addresses;
  std::vector<char*> addressList;
  // A single null entry, so h_aliases lists no aliases.
  char* aliases[1] = {nullptr};
};
// Each thread has its own entry, so one thread's call does not overwrite another thread's result.
thread_local HostEntryStorage hostEntry;
thread_local char dottedText[16];

}  // namespace

int WINAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
  // Versions from 1.0 are served, at most at 1.1.
  if ((wVersionRequested & 0xFF) == 0) return WSAVERNOTSUPPORTED;
  if (lpWSAData == nullptr) return WSAEFAULT;
  *lpWSAData = {};
  // The served version is the request, capped at 1.1. For example, 0x0001 (1.0) gives 0x0001,
  // while 0x0201 (1.2) and 0x0002 (2.0) both give 0x0101.
  lpWSAData->wVersion = (wVersionRequested & 0xFF) > 1 ? SupportedVersion : std::min(wVersionRequested, SupportedVersion);
  lpWSAData->wHighVersion = SupportedVersion;
  strcpy(lpWSAData->szDescription, "WinSock 1.1 over the host's TCP/IP");
  strcpy(lpWSAData->szSystemStatus, "Running");
  lpWSAData->iMaxSockets = 0x7FFF;
  lpWSAData->iMaxUdpDg = 0;  // datagram sockets are not offered
  // Each successful startup is counted, and each needs its own WSACleanup.
  NoteWinsockStartup();
  return 0;
}

int WINAPI WSACleanup(void) { return NoteWinsockCleanup() ? 0 : Fail(WSANOTINITIALISED); }

int WINAPI WSAGetLastError(void) { return static_cast<int>(GetLastError()); }

void WINAPI WSASetLastError(int iError) { SetLastError(static_cast<DWORD>(iError)); }

SOCKET WINAPI socket(int af, int type, int protocol) {
  // The checks run in this order, and the first that fails decides the error.
  int error = !WinsockStarted()                          ? WSANOTINITIALISED
              : af != AF_INET                            ? WSAEAFNOSUPPORT
              : type != SOCK_STREAM                      ? WSAESOCKTNOSUPPORT
              : protocol != 0 && protocol != IPPROTO_TCP ? WSAEPROTONOSUPPORT
                                                         : 0;
  if (error == 0) {
    int descriptor = hostsocket::OpenStream(&error);
    if (descriptor >= 0) {
      SOCKET handle = AddSocket(std::make_shared<SocketRecord>(descriptor));
      if (handle != INVALID_SOCKET) return handle;
      error = WSAEMFILE;
    }
  }
  SetLastError(static_cast<DWORD>(error));
  return INVALID_SOCKET;
}

int WINAPI closesocket(SOCKET s) {
  std::shared_ptr<SocketRecord> record = FindSocket(s);
  // A null from RemoveSocket means another call removed the socket between these two lookups. That
  // call does the cleanup, and the error FindSocket left stands.
  if (record == nullptr || RemoveSocket(s) == nullptr) return SOCKET_ERROR;
  std::lock_guard<std::mutex> guard(record->lock);
  // The host descriptor closes only when the last holder drops the record; for example, a blocking
  // recv in another thread keeps it open until it returns.
  StopNotifications(*record);
  return 0;
}

int WINAPI bind(SOCKET s, const SOCKADDR* name, int namelen) {
  std::shared_ptr<SocketRecord> record = FindSocket(s);
  if (record == nullptr) return SOCKET_ERROR;
  SOCKADDR_IN address;
  if (int error = ReadAddress(name, namelen, &address)) return Fail(error);
  std::lock_guard<std::mutex> guard(record->lock);
  // A second bind on the same socket fails with WSAEINVAL.
  if (record->bound) return Fail(WSAEINVAL);
  int error = 0;
  if (!hostsocket::Bind(record->descriptor, EndpointOf(address), &error)) return Fail(error);
  record->bound = true;
  return 0;
}

int WINAPI listen(SOCKET s, int backlog) {
  std::shared_ptr<SocketRecord> record = FindSocket(s);
  if (record == nullptr) return SOCKET_ERROR;
  std::lock_guard<std::mutex> guard(record->lock);
  if (record->state == SocketState::Connected || record->state == SocketState::Connecting) return Fail(WSAEISCONN);
  // Windows listens only on a bound socket; the host would pick a port by itself.
  if (!record->bound) return Fail(WSAEINVAL);
  int error = 0;
  // The backlog is clamped to 1..128: SOMAXCONN (5) passes unchanged, and 0 becomes 1.
  if (!hostsocket::Listen(record->descriptor, std::clamp(backlog, 1, 128), &error)) return Fail(error);
  record->state = SocketState::Listening;
  // A socket that has just started listening can report its first FD_ACCEPT.
  record->acceptPosted = false;
  UpdateWatch(*record);
  return 0;
}

SOCKET WINAPI accept(SOCKET s, SOCKADDR* addr, int* addrlen) {
  std::shared_ptr<SocketRecord> listener = FindSocket(s);
  if (listener == nullptr) return INVALID_SOCKET;
  // A null addr means the caller does not want the peer's address, and addrlen is then ignored.
  if (addr != nullptr && (addrlen == nullptr || *addrlen < static_cast<int>(sizeof(SOCKADDR_IN)))) {
    Fail(WSAEFAULT);
    return INVALID_SOCKET;
  }
  {
    std::lock_guard<std::mutex> guard(listener->lock);
    if (listener->state != SocketState::Listening) {
      Fail(WSAEINVAL);
      return INVALID_SOCKET;
    }
    // The accept answers FD_ACCEPT: the next waiting connection is notified again.
    listener->acceptPosted = false;
    UpdateWatch(*listener);
  }
  int error = 0;
  hostsocket::Endpoint peer;
  // A blocking accept waits without holding the listener.
  int descriptor = hostsocket::Accept(listener->descriptor, &peer, &error);
  if (descriptor < 0) {
    Fail(error);
    return INVALID_SOCKET;
  }
  auto accepted = std::make_shared<SocketRecord>(descriptor);
  // The host gave the accepted connection its local address, so it counts as bound for
  // getsockname.
  accepted->state = SocketState::Connected;
  accepted->bound = true;
  SOCKET handle = AddSocket(accepted);
  if (handle == INVALID_SOCKET) {
    Fail(WSAEMFILE);
    return INVALID_SOCKET;
  }
  PendingNotifications pending;
  {
    // scoped_lock takes both locks without risking a deadlock against another thread locking them
    // in the other order.
    std::scoped_lock guard(listener->lock, accepted->lock);
    accepted->nonBlocking = listener->nonBlocking;
    // The listener's mode is copied because the descriptor from Accept is always blocking.
    if (accepted->nonBlocking) hostsocket::SetNonBlocking(descriptor, true, &error);
    InheritNotifications(handle, accepted, *listener, &pending);
  }
  PostPendingNotifications(pending);
  // The length was checked above, so the result is not needed.
  if (addr != nullptr) WriteAddress(peer, addr, addrlen);
  return handle;
}

int WINAPI connect(SOCKET s, const SOCKADDR* name, int namelen) {
  std::shared_ptr<SocketRecord> record = FindSocket(s);
  if (record == nullptr) return SOCKET_ERROR;
  SOCKADDR_IN address;
  if (int error = ReadAddress(name, namelen, &address)) return Fail(error);
  // A connect to address 0 or port 0 is refused before the socket is touched.
  if (address.sin_addr.s_addr == INADDR_ANY || address.sin_port == 0) return Fail(WSAEADDRNOTAVAIL);
  PendingNotifications pending;
  std::unique_lock<std::mutex> guard(record->lock);
  // A non-blocking connect that has just finished should count as Connected in the switch below.
  RefreshConnectState(s, *record, &pending);
  switch (record->state) {
    case SocketState::Listening: return Fail(WSAEINVAL);
    case SocketState::Connecting: return Fail(WSAEALREADY);
    case SocketState::Connected: return Fail(WSAEISCONN);
    // Open and Failed sockets may connect, so a socket whose connect failed can try again.
    default: break;
  }
  int error = 0;
  if (!record->nonBlocking) {
    // A blocking connect waits without holding the record.
    record->state = SocketState::Connecting;
    guard.unlock();
    hostsocket::ConnectResult result = hostsocket::Connect(record->descriptor, EndpointOf(address), &error);
    guard.lock();
    // The host binds a socket as it connects, so getsockname works afterwards, whatever the
    // outcome.
    record->bound = true;
    record->state = result == hostsocket::ConnectResult::Connected ? SocketState::Connected : SocketState::Failed;
    return result == hostsocket::ConnectResult::Connected ? 0 : Fail(error);
  }
  hostsocket::ConnectResult result = hostsocket::Connect(record->descriptor, EndpointOf(address), &error);
  record->bound = true;
  // A non-blocking connect always reports WSAEWOULDBLOCK; how it ends comes with FD_CONNECT, also
  // when the host knew at once. Errors about the request itself are immediate.
  bool immediateError = error == WSAEALREADY || error == WSAEISCONN || error == WSAEINVAL ||
                        error == WSAEADDRNOTAVAIL || error == WSAEAFNOSUPPORT || error == WSAEFAULT;
  // A socket with no notifications selected has no FD_CONNECT to carry a failure, so an immediate
  // refusal is returned as it is, for example WSAECONNREFUSED.
  if (result == hostsocket::ConnectResult::Failed && (immediateError || record->events == 0)) return Fail(error);
  if (result == hostsocket::ConnectResult::InProgress) {
    record->state = SocketState::Connecting;
    UpdateWatch(*record);
  } else {
    // A connect that ended at once still returns WSAEWOULDBLOCK. Its FD_CONNECT, plus FD_WRITE on
    // success, is queued now.
    NotifyConnectOutcome(s, *record, result == hostsocket::ConnectResult::Connected ? 0 : error, &pending);
  }
  guard.unlock();
  PostPendingNotifications(pending);
  return Fail(WSAEWOULDBLOCK);
}

int WINAPI send(SOCKET s, const char* buf, int len, int flags) {
  int error = 0;
  std::shared_ptr<SocketRecord> record = ConnectionFor(s, buf, len, true, &error);
  if (record == nullptr) return error ? Fail(error) : SOCKET_ERROR;
  // Sent without the record's lock, so a blocking send does not hold up the socket's other calls.
  // The count returned is what the host took, which may be less than len.
  long sent = hostsocket::Send(record->descriptor, buf, static_cast<size_t>(len), flags, &error);
  if (sent >= 0) return static_cast<int>(sent);
  if (error == WSAEWOULDBLOCK) {
    // FD_WRITE follows once the host can take more.
    std::lock_guard<std::mutex> guard(record->lock);
    record->writeWanted = true;
    UpdateWatch(*record);
  }
  return Fail(error);
}

int WINAPI recv(SOCKET s, char* buf, int len, int flags) {
  int error = 0;
  std::shared_ptr<SocketRecord> record = ConnectionFor(s, buf, len, false, &error);
  if (record == nullptr) return error ? Fail(error) : SOCKET_ERROR;
  // 0 means the peer has closed.
  long received = hostsocket::Receive(record->descriptor, buf, static_cast<size_t>(len), flags, &error);
  {
    // The recv answers FD_READ: data still waiting is notified again.
    std::lock_guard<std::mutex> guard(record->lock);
    // This is reset even when the recv failed.
    record->readPosted = false;
    UpdateWatch(*record);
  }
  return received >= 0 ? static_cast<int>(received) : Fail(error);
}

int WINAPI ioctlsocket(SOCKET s, LONG cmd, ULONG* argp) {
  std::shared_ptr<SocketRecord> record = FindSocket(s);
  if (record == nullptr) return SOCKET_ERROR;
  if (argp == nullptr) return Fail(WSAEFAULT);
  std::lock_guard<std::mutex> guard(record->lock);
  int error = 0;
  if (cmd == FIONBIO) {
    // A socket that notifies stays non-blocking.
    if (*argp == 0 && record->events != 0) return Fail(WSAEINVAL);
    if (!hostsocket::SetNonBlocking(record->descriptor, *argp != 0, &error)) return Fail(error);
    record->nonBlocking = *argp != 0;
    return 0;
  }
  if (cmd == FIONREAD) {
    uint32_t waiting = 0;
    // A listening socket reports 0 without asking the host.
    if (record->state != SocketState::Listening && !hostsocket::BytesWaiting(record->descriptor, &waiting, &error))
      return Fail(error);
    *argp = waiting;
    return 0;
  }
  return Fail(WSAEINVAL);
}

int WINAPI WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, LONG lEvent) {
  std::shared_ptr<SocketRecord> record = FindSocket(s);
  if (record == nullptr) return SOCKET_ERROR;
  // With lEvent 0 the window is not checked; that call clears the selection.
  if (lEvent != 0 && !IsWindow(hWnd)) return Fail(WSAEINVAL);
  PendingNotifications pending;
  {
    std::lock_guard<std::mutex> guard(record->lock);
    int error = 0;
    // Any WSAAsyncSelect leaves the socket non-blocking, lEvent 0 included.
    if (!hostsocket::SetNonBlocking(record->descriptor, true, &error)) return Fail(error);
    record->nonBlocking = true;
    // The window, message and events are replaced. The message queue stays that of the thread that
    // selected first.
    SelectNotifications(s, record, hWnd, wMsg, lEvent, &pending);
  }
  PostPendingNotifications(pending);
  return 0;
}

int WINAPI getsockname(SOCKET s, SOCKADDR* name, int* namelen) {
  std::shared_ptr<SocketRecord> record = FindSocket(s);
  if (record == nullptr) return SOCKET_ERROR;
  {
    std::lock_guard<std::mutex> guard(record->lock);
    // The lock is released before the host is asked, since only the bound flag needs it.
    if (!record->bound) return Fail(WSAEINVAL);
  }
  hostsocket::Endpoint local;
  int error = 0;
  if (!hostsocket::LocalEndpoint(record->descriptor, &local, &error)) return Fail(error);
  error = WriteAddress(local, name, namelen);
  return error ? Fail(error) : 0;
}

int WINAPI getpeername(SOCKET s, SOCKADDR* name, int* namelen) {
  std::shared_ptr<SocketRecord> record = FindSocket(s);
  if (record == nullptr) return SOCKET_ERROR;
  hostsocket::Endpoint peer;
  int error = 0;
  if (!hostsocket::PeerEndpoint(record->descriptor, &peer, &error)) return Fail(error);
  error = WriteAddress(peer, name, namelen);
  return error ? Fail(error) : 0;
}

int WINAPI shutdown(SOCKET s, int how) {
  std::shared_ptr<SocketRecord> record = FindSocket(s);
  if (record == nullptr) return SOCKET_ERROR;
  if (how < 0 || how > 2) return Fail(WSAEINVAL);
  std::lock_guard<std::mutex> guard(record->lock);
  if (record->state != SocketState::Connected) return Fail(WSAENOTCONN);
  int error = 0;
  if (!hostsocket::Shutdown(record->descriptor, how, &error)) return Fail(error);
  // Shutting down with how 1 or 2 makes later sends fail with WSAESHUTDOWN through ConnectionFor.
  // A receive-only shutdown is not recorded.
  if (how != 0) record->sendingShut = true;
  return 0;
}

HOSTENT* WINAPI gethostbyname(const char* name) {
  if (!WinsockStarted()) {
    SetLastError(WSANOTINITIALISED);
    return nullptr;
  }
  if (name == nullptr) {
    SetLastError(WSAEFAULT);
    return nullptr;
  }
  HostEntryStorage& storage = hostEntry;
  uint32_t dotted;
  // Dotted text names its own address without a lookup.
  if (ParseDottedAddress(name, &dotted)) {
    // The parsed address is in host byte order and is swapped to network byte order, like the
    // resolver's addresses.
    storage.addresses.assign(1, SwapBytes(dotted));
  } else if (int error = hostsocket::ResolveHostName(name, &storage.addresses)) {
    SetLastError(static_cast<DWORD>(error));
    return nullptr;
  }
  if (storage.addresses.size() > MaximumAddresses) storage.addresses.resize(MaximumAddresses);
  storage.name = name;
  storage.addressList.clear();
  // These pointers point into storage.addresses, so that vector must not change size after this
  // point. The thread's next call rebuilds everything.
  for (uint32_t& address : storage.addresses) storage.addressList.push_back(reinterpret_cast<char*>(&address));
  storage.addressList.push_back(nullptr);
  storage.entry.h_name = storage.name.data();
  storage.entry.h_aliases = storage.aliases;
  storage.entry.h_addrtype = static_cast<short>(AF_INET);
  // Four bytes per IPv4 address.
  storage.entry.h_length = sizeof(uint32_t);
  storage.entry.h_addr_list = storage.addressList.data();
  return &storage.entry;
}

int WINAPI gethostname(char* name, int namelen) {
  if (!WinsockStarted()) return Fail(WSANOTINITIALISED);
  std::string host;
  if (!hostsocket::HostName(&host)) host = "localhost";
  // namelen must also leave room for the terminator, so "box" needs 4 bytes.
  if (name == nullptr || namelen <= static_cast<int>(host.size())) return Fail(WSAEFAULT);
  memcpy(name, host.c_str(), host.size() + 1);
  return 0;
}

ULONG WINAPI inet_addr(const char* cp) {
  uint32_t address;
  return ParseDottedAddress(cp, &address) ? SwapBytes(address) : INADDR_NONE;
}

char* WINAPI inet_ntoa(IN_ADDR in) {
  // s_addr is in network byte order and is swapped to host byte order for DottedAddress. The
  // returned buffer is the thread's own and is overwritten by the thread's next call.
  std::string text = DottedAddress(SwapBytes(static_cast<uint32_t>(in.s_addr)));
  memcpy(dottedText, text.c_str(), text.size() + 1);
  return dottedText;
}

ULONG WINAPI htonl(ULONG hostlong) { return SwapBytes(static_cast<uint32_t>(hostlong)); }

WORD WINAPI htons(WORD hostshort) { return SwapBytes(static_cast<uint16_t>(hostshort)); }

// ntohl is the same swap as htonl, because swapping twice gives back the original value.
ULONG WINAPI ntohl(ULONG netlong) { return SwapBytes(static_cast<uint32_t>(netlong)); }

WORD WINAPI ntohs(WORD netshort) { return SwapBytes(static_cast<uint16_t>(netshort)); }

}  // namespace kwplatform::wsock32

namespace kwplatform {

namespace {

// Each entry pairs the function's name as text with its address, cast through a plain function
// pointer to FARPROC.
#define KW_EXPORT_ENTRY(ret, name, params) \
  {#name, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&wsock32::name))},
const SystemExport wsock32Exports[] = {KW_WSOCK32_FUNCTIONS(KW_EXPORT_ENTRY)};
#undef KW_EXPORT_ENTRY

}  // namespace

// A view over the static table, valid for the whole run.
std::span<const SystemExport> Wsock32Exports() { return wsock32Exports; }

}  // namespace kwplatform
