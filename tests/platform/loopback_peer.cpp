/*
 * Implements the loopback peer over POSIX sockets on 127.0.0.1. A Connection owns one descriptor,
 * -1 when invalid, and keeps everything it has received in one string; reads never block, and the
 * waiting calls alternate non-blocking reads with poll until a steady-clock deadline. A Listener
 * binds to port 0 so the kernel picks its port, and Accept polls before accepting so that it too
 * is bounded by its timeout. SOCK_CLOEXEC on every socket keeps the descriptors out of child
 * processes.
 */
#include "tests/platform/loopback_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace loopback {

namespace {

sockaddr_in LoopbackAddress(uint16_t port) {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

uint16_t BoundPort(int descriptor) {
  sockaddr_in address = {};
  socklen_t length = sizeof address;
  // Reads back the port the kernel chose for port 0; if the call fails the address stays zeroed
  // and the result is 0.
  getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

bool WaitReadable(int descriptor, int timeoutMilliseconds) {
  pollfd watched = {descriptor, POLLIN, 0};
  int ready;
  // A poll interrupted by a signal is retried with the full timeout again; ready counts any event,
  // including hangup or error, so a closed peer also wakes the caller.
  while ((ready = poll(&watched, 1, timeoutMilliseconds)) < 0 && errno == EINTR) {
  }
  return ready > 0;
}

// The steady clock keeps deadlines unaffected by changes to the wall clock.
int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Connection::~Connection() { Close(); }

Connection::Connection(Connection&& other) noexcept
    : descriptor_(other.descriptor_), received_(std::move(other.received_)) {
  // The source is left with -1 so its destructor's Close does nothing.
  other.descriptor_ = -1;
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    // The socket held so far is closed before the other's is taken, so it does not leak.
    Close();
    descriptor_ = other.descriptor_;
    received_ = std::move(other.received_);
    other.descriptor_ = -1;
  }
  return *this;
}

Connection Connection::To(uint16_t port) {
  int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = LoopbackAddress(port);
  // A failed connect closes the socket; a failed socket() already gave -1; both yield an invalid
  // Connection.
  if (descriptor >= 0 && connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(descriptor);
    descriptor = -1;
  }
  return Connection(descriptor);
}

bool Connection::Send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns writing to a closed peer into an EPIPE error instead of a SIGPIPE that
    // would end the test process; an error or a zero-byte send returns false.
    ssize_t moved = send(descriptor_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return false;
    sent += static_cast<size_t>(moved);
  }
  return true;
}

size_t Connection::SendSome(const std::string& bytes, size_t offset) {
  while (offset < bytes.size()) {
    // With MSG_DONTWAIT the loop stops when the send buffer is full; sending 100 bytes of which
    // the kernel takes 60 returns 60, ready for a later call from offset 60.
    ssize_t moved = send(descriptor_, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) break;
    offset += static_cast<size_t>(moved);
  }
  return offset;
}

bool Connection::ReadAvailable() {
  char buffer[65536];
  for (;;) {
    // Reads in 64 KiB pieces until nothing more has arrived.
    ssize_t got = recv(descriptor_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      received_.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // recv returning 0 means an orderly close, so false; EAGAIN or EWOULDBLOCK means still open
    // with nothing waiting, so true; any other error also gives false.
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

bool Connection::WaitForBytes(size_t count, int timeoutMilliseconds) {
  int64_t deadline = NowMilliseconds() + timeoutMilliseconds;
  for (;;) {
    // Reading before the size check lets bytes that already came count, and lets enough bytes
    // succeed even when the peer has closed after them.
    bool open = ReadAvailable();
    if (received_.size() >= count) return true;
    int64_t left = deadline - NowMilliseconds();
    if (!open || left <= 0 || !WaitReadable(descriptor_, static_cast<int>(left))) return false;
  }
}

bool Connection::WaitForClose(int timeoutMilliseconds) {
  int64_t deadline = NowMilliseconds() + timeoutMilliseconds;
  // Each round keeps the bytes that arrive; the loop ends true once ReadAvailable reports a close
  // or an error.
  while (ReadAvailable()) {
    int64_t left = deadline - NowMilliseconds();
    if (left <= 0 || !WaitReadable(descriptor_, static_cast<int>(left))) return false;
  }
  return true;
}

void Connection::Close(bool abort) {
  if (descriptor_ < 0) return;
  if (abort) {
    // Linger on with a zero timeout makes close discard unsent data and reset the connection.
    linger immediate = {1, 0};
    setsockopt(descriptor_, SOL_SOCKET, SO_LINGER, &immediate, sizeof immediate);
  }
  close(descriptor_);
  descriptor_ = -1;
}

Listener::Listener() {
  descriptor_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = LoopbackAddress(0);
  // Port 0 lets the kernel pick, with a backlog of 8; on any failure port_ stays 0 and Accept
  // returns an invalid Connection.
  if (descriptor_ >= 0 && bind(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      listen(descriptor_, 8) == 0)
    port_ = BoundPort(descriptor_);
}

Listener::~Listener() {
  if (descriptor_ >= 0) close(descriptor_);
}

Connection Listener::Accept(int timeoutMilliseconds) {
  if (port_ == 0 || !WaitReadable(descriptor_, timeoutMilliseconds)) return Connection();
  // accept4 gives -1 on failure, which makes an invalid Connection.
  return Connection(accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC));
}

uint16_t UnusedPort() {
  // A port just released by a socket that never listened: nothing listens there.
  int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = LoopbackAddress(0);
  bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
  uint16_t port = BoundPort(descriptor);
  close(descriptor);
  return port;
}

}  // namespace loopback
