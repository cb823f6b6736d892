// The sockets of the WinSock module: one record per SOCKET over a host socket, with the state
// that WSAAsyncSelect's notifications follow.
#pragma once

#include <memory>
#include <mutex>

#include "platform/user/message_queue.h"
#include "platform/win32_winsock.h"

namespace kwplatform {

enum class SocketState { Open, Listening, Connecting, Connected, Failed };

struct SocketRecord {
  explicit SocketRecord(int descriptor) : descriptor(descriptor) {}
  ~SocketRecord();  // closes the host socket
  SocketRecord(const SocketRecord&) = delete;
  SocketRecord& operator=(const SocketRecord&) = delete;

  const int descriptor;
  std::mutex lock;  // guards the fields below
  SocketState state = SocketState::Open;
  bool bound = false;
  bool nonBlocking = false;
  bool sendingShut = false;

  // WSAAsyncSelect: where notifications go, which ones, and the watch in the message wait of
  // the thread that asked for them.
  HWND window = nullptr;
  UINT message = 0;
  LONG events = 0;
  std::shared_ptr<MessageQueue> queue;
  int watch = 0;
  // The one-shot notifications: each is posted once and made possible again by the call that
  // answers it (recv for FD_READ, accept for FD_ACCEPT, a send that would block for FD_WRITE).
  bool readPosted = false;
  bool acceptPosted = false;
  bool closePosted = false;
  bool writeWanted = false;
};

// Startup accounting of WSAStartup and WSACleanup.
bool WinsockStarted();
void NoteWinsockStartup();
// False when there was no matching start; the last cleanup closes every socket.
bool NoteWinsockCleanup();

SOCKET AddSocket(std::shared_ptr<SocketRecord> record);
// The record of a socket, or null with WSAENOTSOCK (or WSANOTINITIALISED before any start) set.
std::shared_ptr<SocketRecord> FindSocket(SOCKET socket);
std::shared_ptr<SocketRecord> RemoveSocket(SOCKET socket);

// Notifications (socket_notifications.cpp). The functions taking a record expect its lock held;
// the notifications they decide on are queued and posted by PostPendingNotifications once the
// lock is released.
struct PendingNotification {
  HWND window;
  UINT message;
  SOCKET socket;
  LPARAM reply;
};
using PendingNotifications = std::vector<PendingNotification>;

void SelectNotifications(SOCKET socket, const std::shared_ptr<SocketRecord>& record, HWND window, UINT message,
                         LONG events, PendingNotifications* pending);
// The accepted socket takes the listening socket's notifications.
void InheritNotifications(SOCKET socket, const std::shared_ptr<SocketRecord>& accepted, const SocketRecord& listener,
                          PendingNotifications* pending);
// A connect that finished at once (in error or not) on a socket that notifies.
void NotifyConnectOutcome(SOCKET socket, SocketRecord& record, int error, PendingNotifications* pending);
// Checks whether a connect in progress has finished, without waiting.
void RefreshConnectState(SOCKET socket, SocketRecord& record, PendingNotifications* pending);
// Watches the host socket for what the record's state and one-shot flags still allow.
void UpdateWatch(SocketRecord& record);
void StopNotifications(SocketRecord& record);
void PostPendingNotifications(const PendingNotifications& pending);

}  // namespace kwplatform
