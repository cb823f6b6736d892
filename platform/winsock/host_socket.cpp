/*
 * Carries out the module's socket operations with POSIX calls. Each wrapper takes a descriptor and
 * endpoints in network byte order, builds a sockaddr_in when one is needed, and on failure writes
 * a WinSock code made by WinsockErrorOf from errno into the caller's error slot. Connect, accept,
 * send and recv are repeated while a signal interrupts them. Host names under localhost and
 * invalid are answered here without asking the network; every other name goes to getaddrinfo for
 * IPv4 addresses, and repeated addresses are dropped.
 */
#include "platform/winsock/host_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/win32_winsock_lists.h"

namespace kwplatform::hostsocket {

namespace {

// Only the error codes become constants, each a constexpr in this unnamed namespace. Not every
// code is returned, hence maybe_unused.
#define KW_DEFINE_ERROR(type, name, value) [[maybe_unused]] constexpr type name = value;
KW_WINSOCK_ERROR_CONSTANTS(KW_DEFINE_ERROR)
#undef KW_DEFINE_ERROR

sockaddr_in HostAddress(Endpoint endpoint) {
  // Zeroing first also clears sin_zero and any other field the host's sockaddr_in has.
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  // Port and address are already in network byte order, so they are stored without htons or htonl.
  address.sin_port = endpoint.port;
  address.sin_addr.s_addr = endpoint.address;
  return address;
}

// The reverse of HostAddress. The family is not checked; every caller passes an address that the
// host filled for an AF_INET socket.
Endpoint EndpointOf(const sockaddr_in& address) { return {address.sin_addr.s_addr, address.sin_port}; }

// Reads errno, so it must be called straight after the host call that failed. It returns false so
// a wrapper can write `call == 0 || Fail(error)`.
bool Fail(int* error) {
  *error = WinsockErrorOf(errno);
  return false;
}

// Only the name is folded to lower case, so the suffix must already be lower case. For example,
// "DB.LocalHost" ends with "localhost".
bool EndsWithFolded(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  std::string_view tail = name.substr(name.size() - suffix.size());
  for (size_t index = 0; index < suffix.size(); index++)
    if (tolower(static_cast<unsigned char>(tail[index])) != suffix[index]) return false;
  return true;
}

// The domain itself or a name under it ("localhost", "db.localhost").
bool InDomain(std::string_view name, std::string_view domain) {
  // The size test comes first, so the index of the byte before the suffix is never negative. That
  // byte must be a dot: "db.localhost" (12 bytes, domain 9) has '.' at index 2, while
  // "notlocalhost" fails.
  return EndsWithFolded(name, domain) &&
         (name.size() == domain.size() || name[name.size() - domain.size() - 1] == '.');
}

}  // namespace

// Some host values share a code: EAGAIN and EINPROGRESS become WSAEWOULDBLOCK, EPIPE becomes
// WSAECONNRESET and ENOMEM becomes WSAENOBUFS. Any value not listed, 0 included, gives
// WSASYSCALLFAILURE.
int WinsockErrorOf(int hostError) {
  switch (hostError) {
    case EINTR: return WSAEINTR;
    case EBADF: return WSAEBADF;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EAGAIN:
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSASYSCALLFAILURE;
  }
}

int OpenStream(int* error) {
  // SOCK_CLOEXEC keeps the descriptor out of programs started with exec. Protocol 0 selects TCP
  // for an AF_INET stream socket.
  int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) *error = WinsockErrorOf(errno);
  return descriptor;
}

void Close(int descriptor) { ::close(descriptor); }

bool SetNonBlocking(int descriptor, bool nonBlocking, int* error) {
  // The current flags are read first so that only O_NONBLOCK changes.
  int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0) return Fail(error);
  flags = nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
  return fcntl(descriptor, F_SETFL, flags) == 0 || Fail(error);
}

ConnectResult Connect(int descriptor, Endpoint peer, int* error) {
  sockaddr_in address = HostAddress(peer);
  int result;
  do result = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  while (result != 0 && errno == EINTR);
  if (result == 0) return ConnectResult::Connected;
  *error = WinsockErrorOf(errno);
  // WinsockErrorOf only switches on its argument, so errno still holds the connect's value here.
  // For a non-blocking socket, EINPROGRESS gives InProgress with WSAEWOULDBLOCK in error.
  return errno == EINPROGRESS ? ConnectResult::InProgress : ConnectResult::Failed;
}

bool Bind(int descriptor, Endpoint local, int* error) {
  int on = 1;
  // The result of setsockopt is ignored; the bind goes ahead either way.
  setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address = HostAddress(local);
  return ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || Fail(error);
}

bool Listen(int descriptor, int backlog, int* error) { return ::listen(descriptor, backlog) == 0 || Fail(error); }

int Accept(int descriptor, Endpoint* peer, int* error) {
  sockaddr_in address = {};
  socklen_t length = sizeof address;
  int accepted;
  // accept4 is given only SOCK_CLOEXEC, so the new descriptor is blocking whatever mode the
  // listener is in.
  do accepted = ::accept4(descriptor, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
  while (accepted < 0 && errno == EINTR);
  if (accepted < 0) {
    *error = WinsockErrorOf(errno);
    return -1;
  }
  *peer = EndpointOf(address);
  return accepted;
}

long Send(int descriptor, const void* bytes, size_t count, int flags, int* error) {
  // With MSG_NOSIGNAL, a send to a closed peer fails with EPIPE, which becomes WSAECONNRESET. Each
  // WinSock bit is translated on its own and any other bit is dropped; for example flags 5 gives
  // MSG_OOB | MSG_DONTROUTE.
  int hostFlags = MSG_NOSIGNAL | (flags & OutOfBand ? MSG_OOB : 0) | (flags & DontRoute ? MSG_DONTROUTE : 0);
  ssize_t sent;
  do sent = ::send(descriptor, bytes, count, hostFlags);
  while (sent < 0 && errno == EINTR);
  if (sent < 0) *error = WinsockErrorOf(errno);
  return sent;
}

long Receive(int descriptor, void* bytes, size_t count, int flags, int* error) {
  // Only OutOfBand and Peek are translated for receiving; DontRoute is dropped.
  int hostFlags = (flags & OutOfBand ? MSG_OOB : 0) | (flags & Peek ? MSG_PEEK : 0);
  ssize_t received;
  do received = ::recv(descriptor, bytes, count, hostFlags);
  while (received < 0 && errno == EINTR);
  if (received < 0) *error = WinsockErrorOf(errno);
  return received;
}

bool BytesWaiting(int descriptor, uint32_t* count, int* error) {
  int waiting = 0;
  if (ioctl(descriptor, FIONREAD, &waiting) != 0) return Fail(error);
  *count = waiting < 0 ? 0 : static_cast<uint32_t>(waiting);
  return true;
}

int PendingError(int descriptor) {
  int pending = 0;
  socklen_t length = sizeof pending;
  // The host clears a socket's pending error when SO_ERROR is read, so a second call gives 0. A
  // failed getsockopt reports its own errno as the error.
  if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &pending, &length) != 0) return WinsockErrorOf(errno);
  return pending == 0 ? 0 : WinsockErrorOf(pending);
}

bool LocalEndpoint(int descriptor, Endpoint* local, int* error) {
  sockaddr_in address = {};
  socklen_t length = sizeof address;
  if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return Fail(error);
  *local = EndpointOf(address);
  return true;
}

bool PeerEndpoint(int descriptor, Endpoint* peer, int* error) {
  sockaddr_in address = {};
  socklen_t length = sizeof address;
  if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return Fail(error);
  *peer = EndpointOf(address);
  return true;
}

bool Shutdown(int descriptor, int how, int* error) {
  // Any how other than 0 or 1 shuts both directions; the caller checks the range.
  int hostHow = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
  return ::shutdown(descriptor, hostHow) == 0 || Fail(error);
}

int ResolveHostName(const char* name, std::vector<uint32_t>* addresses) {
  addresses->clear();
  // name must not be null.
  std::string_view text = name;
  if (text.empty()) return WSAHOST_NOT_FOUND;
  // One trailing dot is dropped for the special-name checks, so "localhost." counts as
  // "localhost". getaddrinfo still receives the name unchanged.
  if (text.ends_with('.')) text.remove_suffix(1);
  if (InDomain(text, "invalid")) return WSAHOST_NOT_FOUND;
  if (InDomain(text, "localhost")) {
    addresses->push_back(htonl(INADDR_LOOPBACK));
    return 0;
  }
  addrinfo hints = {};
  // With AF_INET, every entry's ai_addr is a sockaddr_in, which the loop below relies on.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int result = getaddrinfo(name, nullptr, &hints, &found);
  if (result != 0) {
    // EAI_AGAIN gives WSATRY_AGAIN, EAI_FAIL gives WSANO_RECOVERY and EAI_NODATA gives WSANO_DATA;
    // every other failure counts as an unknown host.
    return result == EAI_AGAIN  ? WSATRY_AGAIN
           : result == EAI_FAIL ? WSANO_RECOVERY
           : result == EAI_NODATA ? WSANO_DATA
                                  : WSAHOST_NOT_FOUND;
  }
  for (addrinfo* entry = found; entry; entry = entry->ai_next) {
    uint32_t address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
    bool seen = false;
    // Keeps the order in which addresses first appear: A, B, A gives A, B.
    for (uint32_t known : *addresses) seen = seen || known == address;
    if (!seen) addresses->push_back(address);
  }
  freeaddrinfo(found);
  return addresses->empty() ? WSANO_DATA : 0;
}

bool HostName(std::string* name) {
  char buffer[256] = {};
  // One byte less than the buffer is passed, so the zeroed last byte ends the string even when the
  // name is cut short.
  if (gethostname(buffer, sizeof buffer - 1) != 0) return false;
  *name = buffer;
  return true;
}

}  // namespace kwplatform::hostsocket
