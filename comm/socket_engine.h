// The engine object behind a Socket: one TCP connection, made to a server or accepted from a
// client, driven by the notifications of the system socket library to a hidden window and by
// the main loop's poll. All of it runs on the application's thread.
#pragma once

#include <cstdint>
#include <string>

#include "comm/byte_queue.h"
#include "core/runtime_layout.h"
#include "platform/win32_winsock.h"

// The error codes kept in the object.
enum SocketErrorCode : int32_t {
  SocketLibraryError = 100,  // the library cannot be loaded or a socket cannot be opened
  SocketConnectError = 101,  // no such host; connect, bind, listen or accept failed; no answer in time
  SocketClosedError = 102,   // the peer closed, or a send failed
  SocketReceiveError = 104,  // a receive failed
};

// The event bits that socketGetEvents hands out.
enum SocketEventBit : int32_t {
  SocketConnectedBit = 1 << 0,
  SocketDataReceivedBit = 1 << 2,
  SocketSendBufferEmptiedBit = 1 << 3,
};

// The events the poll raises, in the order it raises them.
enum class SocketEvent { Connected, Error, DataAvailable, SendComplete };

// "a.b.c.d" of an address in network byte order, most significant byte first.
std::string DottedAddressText(ULONG address);

class SocketEngine {
 public:
  // Received data comes in pieces of at most ReceiveChunk bytes, and stops being taken from the
  // system while MaximumUnread bytes wait unread (the peer is then held back by the
  // connection's flow control): a peer cannot make the engine allocate without bound.
  static constexpr size_t ReceiveChunk = 64 * 1024;
  static constexpr size_t MaximumUnread = 16 * 1024 * 1024;

  // Linked into the list of engine objects as its newest.
  explicit SocketEngine(RuntimeObject* owner);
  // Closes everything and leaves the list.
  ~SocketEngine();
  SocketEngine(const SocketEngine&) = delete;
  SocketEngine& operator=(const SocketEngine&) = delete;

  void Connect(const char* address, int32_t port);
  void Listen(int32_t port);
  // Queues the bytes and sends what can be sent.
  void Write(const char* bytes, size_t count);
  // Up to count received bytes, removed; all of them; a copy of them.
  RuntimeString* Read(int32_t count);
  RuntimeString* ReadAll();
  RuntimeString* Lookahead() const;
  size_t UnreadSize() const { return received_.Size(); }
  // Sends and receives what is waiting; the events it makes pending are raised by the caller.
  void Exchange();
  // Clears the pending flag of an event and says whether it was set.
  bool TakePending(SocketEvent event);
  int32_t TakeEvents();
  const std::string& RemoteAddress() const { return remoteAddress_; }
  int32_t LastErrorCode() const { return lastError_; }
  SOCKET Socket() const { return socket_; }
  RuntimeObject* Owner() const { return owner_; }

  // What the hidden window receives.
  void HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  static SocketEngine* Newest();
  SocketEngine* Next() const { return next_; }

 private:
  // Starts a connection or listener: the library, a fresh socket and the hidden window asking
  // for the given notifications. False (with the error reported) when one of them fails.
  bool Open(LONG notifications);
  void CloseConnection(bool keepReceived);
  void ReportError(int32_t code, bool keepReceived = false);
  void Receive();
  void Accept();
  void Connected();
  void KillConnectTimer();

  int32_t lastError_ = 0;
  SocketEngine* next_ = nullptr;
  RuntimeObject* owner_;
  SOCKET socket_ = INVALID_SOCKET;
  ByteQueue received_;
  ByteQueue unsent_;
  bool dataAvailablePending_ = false;
  bool connectedPending_ = false;
  bool sendCompletePending_ = false;
  bool errorPending_ = false;
  bool connected_ = false;
  bool stalled_ = false;  // data waits in the system because the received data is at its limit
  HWND window_ = nullptr;
  UINT_PTR timer_ = 0;
  int32_t events_ = 0;
  std::string remoteAddress_;
};
