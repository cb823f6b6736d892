// WSAAsyncSelect's notifications. The host socket is watched in the message wait of the thread
// that asked for them (GetMessageA wakes when it becomes ready) and each readiness turns into
// the message WinSock posts: FD_CONNECT when a connect finishes (its error in the high word),
// FD_WRITE once connected and again after a send that would have blocked, FD_READ while data
// waits and FD_ACCEPT while a connection waits (each again only after the recv or accept that
// answers it), and FD_CLOSE once, after the data before the peer's close has been read.
#include <poll.h>

#include "platform/winsock/host_socket.h"
#include "platform/winsock/socket_records.h"

namespace kwplatform {

namespace {

void Queue(const SocketRecord& record, SOCKET socket, LONG event, int error, PendingNotifications* pending) {
  if (record.events & event)
    pending->push_back({record.window, record.message, socket,
                        static_cast<LPARAM>(WSAMAKESELECTREPLY(static_cast<WORD>(event), static_cast<WORD>(error)))});
}

short WatchedEvents(const SocketRecord& record) {
  if (record.events == 0) return 0;
  switch (record.state) {
    case SocketState::Connecting: return POLLOUT;
    case SocketState::Listening: return (record.events & FD_ACCEPT) && !record.acceptPosted ? POLLIN : 0;
    case SocketState::Connected: {
      short events = 0;
      if ((record.events & (FD_READ | FD_CLOSE)) && !record.readPosted && !record.closePosted) events |= POLLIN;
      if ((record.events & FD_WRITE) && record.writeWanted) events |= POLLOUT;
      return events;
    }
    default: return 0;
  }
}

void FinishConnect(SOCKET socket, SocketRecord& record, PendingNotifications* pending) {
  int error = hostsocket::PendingError(record.descriptor);
  NotifyConnectOutcome(socket, record, error, pending);
}

void OnReady(SOCKET socket, const std::weak_ptr<SocketRecord>& weak, short ready) {
  std::shared_ptr<SocketRecord> record = weak.lock();
  if (record == nullptr) return;
  PendingNotifications pending;
  {
    std::lock_guard<std::mutex> guard(record->lock);
    switch (record->state) {
      case SocketState::Connecting:
        FinishConnect(socket, *record, &pending);
        break;
      case SocketState::Listening:
        if ((ready & POLLIN) && !record->acceptPosted) {
          record->acceptPosted = true;
          Queue(*record, socket, FD_ACCEPT, 0, &pending);
        }
        break;
      case SocketState::Connected:
        if ((ready & POLLOUT) && record->writeWanted) {
          record->writeWanted = false;
          Queue(*record, socket, FD_WRITE, 0, &pending);
        }
        if ((ready & (POLLIN | POLLHUP | POLLERR)) && !record->readPosted && !record->closePosted) {
          uint32_t waiting = 0;
          int error = 0;
          hostsocket::BytesWaiting(record->descriptor, &waiting, &error);
          if (waiting > 0) {
            record->readPosted = true;
            Queue(*record, socket, FD_READ, 0, &pending);
          } else {
            // Readable with nothing to read: the peer closed (gracefully, or with the error).
            record->closePosted = true;
            Queue(*record, socket, FD_CLOSE, hostsocket::PendingError(record->descriptor), &pending);
          }
        }
        break;
      default:
        break;
    }
    UpdateWatch(*record);
  }
  PostPendingNotifications(pending);
}

}  // namespace

void UpdateWatch(SocketRecord& record) {
  if (record.queue && record.watch) record.queue->ChangeWatch(record.watch, WatchedEvents(record));
}

void StopNotifications(SocketRecord& record) {
  if (record.queue && record.watch) record.queue->Unwatch(record.watch);
  record.watch = 0;
  record.queue.reset();
  record.events = 0;
}

void NotifyConnectOutcome(SOCKET socket, SocketRecord& record, int error, PendingNotifications* pending) {
  record.state = error == 0 ? SocketState::Connected : SocketState::Failed;
  Queue(record, socket, FD_CONNECT, error, pending);
  if (error == 0) Queue(record, socket, FD_WRITE, 0, pending);
  UpdateWatch(record);
}

void RefreshConnectState(SOCKET socket, SocketRecord& record, PendingNotifications* pending) {
  if (record.state != SocketState::Connecting) return;
  pollfd watched = {record.descriptor, POLLOUT, 0};
  if (poll(&watched, 1, 0) > 0) FinishConnect(socket, record, pending);
}

void SelectNotifications(SOCKET socket, const std::shared_ptr<SocketRecord>& record, HWND window, UINT message,
                         LONG events, PendingNotifications* pending) {
  record->window = window;
  record->message = message;
  record->events = events;
  // Conditions that hold now are reported again under the new selection.
  record->readPosted = false;
  record->acceptPosted = false;
  if (!record->queue) {
    record->queue = MessageQueue::ForCurrentThread();
    std::weak_ptr<SocketRecord> weak = record;
    record->watch = record->queue->Watch(record->descriptor, 0,
                                         [socket, weak](int, short ready) { OnReady(socket, weak, ready); });
  }
  // A connected socket can send at once; one whose connect has just finished is told so with it.
  bool connected = record->state == SocketState::Connected;
  RefreshConnectState(socket, *record, pending);
  if (connected) Queue(*record, socket, FD_WRITE, 0, pending);
  UpdateWatch(*record);
}

void InheritNotifications(SOCKET socket, const std::shared_ptr<SocketRecord>& accepted, const SocketRecord& listener,
                          PendingNotifications* pending) {
  if (listener.events == 0 || !listener.queue) return;
  accepted->window = listener.window;
  accepted->message = listener.message;
  accepted->events = listener.events;
  accepted->queue = listener.queue;
  std::weak_ptr<SocketRecord> weak = accepted;
  accepted->watch =
      accepted->queue->Watch(accepted->descriptor, 0, [socket, weak](int, short ready) { OnReady(socket, weak, ready); });
  Queue(*accepted, socket, FD_WRITE, 0, pending);
  UpdateWatch(*accepted);
}

void PostPendingNotifications(const PendingNotifications& pending) {
  for (const PendingNotification& notification : pending)
    PostMessageA(notification.window, notification.message, static_cast<WPARAM>(notification.socket),
                 notification.reply);
}

}  // namespace kwplatform
