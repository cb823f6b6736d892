/*
 * Holds the record of every SOCKET in one process-wide handle table and counts WSAStartup calls. A
 * SOCKET is the table's handle widened, and lookups narrow it back. Records are shared, so one
 * removed from the table lives on while any caller still holds it.
 */
#include "platform/winsock/socket_records.h"

#include <atomic>

#include "platform/kernel/handle_table.h"
#include "platform/winsock/host_socket.h"

namespace kwplatform {

namespace {

HandleTable<SocketRecord>& Sockets() {
  // A function-local static, built on first use.
  static HandleTable<SocketRecord> table(HandleKind::Socket);
  return table;
}

std::atomic<int> startups{0};

// The table's value of a socket; 0 (no handle) for a value wider than the table's handles.
uint32_t TableHandle(SOCKET socket) {
  uint64_t value = socket;
  // Prevents truncation, so a 64-bit value such as 0x100000001 is not taken as handle 1.
  return value > UINT32_MAX ? 0 : static_cast<uint32_t>(value);
}

}  // namespace

SocketRecord::~SocketRecord() { hostsocket::Close(descriptor); }

bool WinsockStarted() { return startups.load() > 0; }

void NoteWinsockStartup() { startups++; }

bool NoteWinsockCleanup() {
  int count = startups.load();
  // Decrements only while the count is above zero, so a cleanup with no matching startup returns
  // false and leaves the count unchanged. A failed compare_exchange_weak reloads count.
  do {
    if (count <= 0) return false;
  } while (!startups.compare_exchange_weak(count, count - 1));
  if (count > 1) return true;
  for (const auto& [handle, record] : Sockets().Snapshot()) {
    // Null means another call, such as closesocket, removed this socket first, and that call stops
    // its notifications.
    if (Sockets().Remove(handle) == nullptr) continue;
    std::lock_guard<std::mutex> guard(record->lock);
    StopNotifications(*record);
  }
  return true;
}

SOCKET AddSocket(std::shared_ptr<SocketRecord> record) {
  uint32_t handle = Sockets().Add(std::move(record));
  // Add gives 0 when the table cannot take the record.
  return handle == 0 ? INVALID_SOCKET : static_cast<SOCKET>(handle);
}

std::shared_ptr<SocketRecord> FindSocket(SOCKET socket) {
  if (!WinsockStarted()) {
    SetLastError(WSANOTINITIALISED);
    return nullptr;
  }
  std::shared_ptr<SocketRecord> record = Sockets().Find(TableHandle(socket));
  if (record == nullptr) SetLastError(WSAENOTSOCK);
  return record;
}

std::shared_ptr<SocketRecord> RemoveSocket(SOCKET socket) {
  return Sockets().Remove(TableHandle(socket));
}

}  // namespace kwplatform
