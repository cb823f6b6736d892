// The far end of a TCP connection on the loopback interface, made with the host's own sockets
// so that tests of the WinSock layer and of the engine's sockets talk to an independent peer.
// Nothing here blocks longer than the timeout it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace loopback {

class Connection {
 public:
  Connection() = default;
  explicit Connection(int descriptor) : descriptor_(descriptor) {}
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;

  // A connection to 127.0.0.1:port; invalid when it cannot be made.
  static Connection To(uint16_t port);

  bool Valid() const { return descriptor_ >= 0; }
  bool Send(const std::string& bytes);
  // Sends what the connection takes now of the bytes from offset on; the offset after them.
  size_t SendSome(const std::string& bytes, size_t offset);
  // Reads what has arrived without waiting and keeps it; Received() is everything kept so far.
  // False once the other end has closed (after the last of its bytes).
  bool ReadAvailable();
  const std::string& Received() const { return received_; }
  // Waits up to timeout for count bytes in all; true when they came.
  bool WaitForBytes(size_t count, int timeoutMilliseconds = 5000);
  // Waits up to timeout for the other end to close, keeping the bytes that come first.
  bool WaitForClose(int timeoutMilliseconds = 5000);
  // Closes gracefully, or with a reset when abort is true.
  void Close(bool abort = false);

 private:
  int descriptor_ = -1;
  std::string received_;
};

class Listener {
 public:
  Listener();  // on 127.0.0.1 at a port of the host's choosing
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  uint16_t Port() const { return port_; }
  // Waits up to timeout for a connection; invalid when none came.
  Connection Accept(int timeoutMilliseconds = 5000);

 private:
  int descriptor_ = -1;
  uint16_t port_ = 0;
};

// A port on which nothing listens: connections to it are refused.
uint16_t UnusedPort();

}  // namespace loopback
