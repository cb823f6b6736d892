#include "platform/comm/comm_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <set>

#include "platform/comm/comm_port_names.h"
#include "platform/kernel/handle_table.h"

namespace kwplatform {

namespace {

HandleTable<CommDevice>& Devices() {
  static HandleTable<CommDevice> table(HandleKind::CommDevice);
  return table;
}

// Host devices open as ports in this process: a port opens only once at a time.
std::mutex openPathsLock;
std::set<std::string> openPaths;

constexpr int64_t Forever = -1;

int64_t NowMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A total timeout of multiplier × count + constant milliseconds; both 0 means none.
int64_t TotalTimeout(DWORD multiplier, DWORD constant, DWORD count) {
  if (multiplier == 0 && constant == 0) return Forever;
  return static_cast<int64_t>(multiplier) * count + constant;
}

// Waits until the descriptor is ready for events or the deadline passes (Forever: no deadline).
void WaitFor(int descriptor, short events, int64_t deadline) {
  int timeout = -1;
  if (deadline != Forever) {
    int64_t left = deadline - NowMilliseconds();
    timeout = left <= 0 ? 0 : left > INT_MAX ? INT_MAX : static_cast<int>(left);
  }
  pollfd watched = {descriptor, events, 0};
  while (poll(&watched, 1, timeout) < 0 && errno == EINTR) {
  }
}

bool Expired(int64_t deadline) { return deadline != Forever && NowMilliseconds() >= deadline; }

// The port of a read or write with its timeouts, or null (with the error set) when the handle
// is no port or the request is malformed. Overlapped transfers are not offered.
std::shared_ptr<CommDevice> StartTransfer(HANDLE handle, const void* buffer, DWORD count, LPDWORD done,
                                          LPOVERLAPPED overlapped, COMMTIMEOUTS* timeouts) {
  if (done) *done = 0;
  std::shared_ptr<CommDevice> device = FindCommDevice(handle);
  if (device == nullptr) return nullptr;
  if (overlapped != nullptr || (buffer == nullptr && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(device->lock);
  *timeouts = device->timeouts;
  return device;
}

}  // namespace

CommDevice::~CommDevice() {
  close(descriptor);
  std::lock_guard<std::mutex> guard(openPathsLock);
  openPaths.erase(hostPath);
}

std::shared_ptr<CommDevice> FindCommDevice(HANDLE handle) {
  std::shared_ptr<CommDevice> device = Devices().Find(HandleValue(handle));
  if (device == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return device;
}

bool IsCommDeviceName(LPCSTR name) { return CommPortNumber(name) != 0; }

bool IsCommDeviceHandle(HANDLE handle) {
  return (HandleValue(handle) >> 16 & 0xF) == static_cast<uint32_t>(HandleKind::CommDevice);
}

HANDLE OpenCommDevice(LPCSTR name, DWORD access, DWORD disposition) {
  // A port is a device that exists: it cannot be created or truncated.
  if (disposition != OPEN_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path = CommPortHostDevice(CommPortNumber(name), CommPortMapping());
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) path = resolved;

  std::unique_lock<std::mutex> guard(openPathsLock);
  if (openPaths.count(path)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  bool reads = access & GENERIC_READ;
  bool writes = access & GENERIC_WRITE;
  int flags = O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
  int descriptor = open(path.c_str(), flags);
  if (descriptor < 0) {
    SetLastError(errno == EACCES || errno == EPERM || errno == EBUSY ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Only terminals are ports; the raw mode makes the line carry bytes unchanged, as a port does.
  termios terminal;
  if (!isatty(descriptor) || tcgetattr(descriptor, &terminal) != 0) {
    close(descriptor);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  cfmakeraw(&terminal);
  terminal.c_cflag |= CLOCAL | CREAD;
  tcsetattr(descriptor, TCSANOW, &terminal);
  // Other processes cannot open the line while it is ours (the superuser still can).
  ioctl(descriptor, TIOCEXCL);
  openPaths.insert(path);
  guard.unlock();

  auto device = std::make_shared<CommDevice>(descriptor, path);
  ReadTerminalSettings(descriptor, &device->settings);
  uint32_t handle = Devices().Add(device);
  if (handle == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  return HandleFromValue<HANDLE>(handle);
}

// Reads follow the timeouts as Win32 defines them: an interval of MAXDWORD with both totals 0
// returns at once with what has arrived; MAXDWORD with the multiplier MAXDWORD and a constant
// waits up to the constant for the first byte; otherwise the read ends when count bytes came,
// when the total timeout passes, or when the interval timeout passes between two bytes; with no
// timeouts at all it waits for every byte.
BOOL ReadCommDevice(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped) {
  COMMTIMEOUTS timeouts;
  std::shared_ptr<CommDevice> device = StartTransfer(handle, buffer, count, done, overlapped, &timeouts);
  if (device == nullptr) return FALSE;
  const DWORD interval = timeouts.ReadIntervalTimeout;
  const bool immediate =
      interval == MAXDWORD && timeouts.ReadTotalTimeoutMultiplier == 0 && timeouts.ReadTotalTimeoutConstant == 0;
  const bool firstByteOnly = interval == MAXDWORD && timeouts.ReadTotalTimeoutMultiplier == MAXDWORD &&
                             timeouts.ReadTotalTimeoutConstant != 0 && timeouts.ReadTotalTimeoutConstant != MAXDWORD;
  int64_t start = NowMilliseconds();
  int64_t total = firstByteOnly ? timeouts.ReadTotalTimeoutConstant
                  : immediate  ? 0
                               : TotalTimeout(timeouts.ReadTotalTimeoutMultiplier, timeouts.ReadTotalTimeoutConstant, count);
  int64_t totalDeadline = total == Forever ? Forever : start + total;
  bool intervalApplies = interval != 0 && interval != MAXDWORD;

  DWORD got = 0;
  int64_t lastByte = start;
  while (got < count) {
    ssize_t read = ::read(device->descriptor, static_cast<char*>(buffer) + got, count - got);
    if (read > 0) {
      got += static_cast<DWORD>(read);
      lastByte = NowMilliseconds();
      if (firstByteOnly) break;
      continue;
    }
    if (read < 0 && errno == EINTR) continue;
    if (read == 0) break;  // the line hung up
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      if (done) *done = got;
      SetLastError(ERROR_GEN_FAILURE);
      return FALSE;
    }
    if (immediate || Expired(totalDeadline)) break;
    int64_t deadline = totalDeadline;
    if (intervalApplies && got > 0) {
      int64_t intervalDeadline = lastByte + interval;
      if (NowMilliseconds() >= intervalDeadline) break;
      if (deadline == Forever || intervalDeadline < deadline) deadline = intervalDeadline;
    }
    WaitFor(device->descriptor, POLLIN, deadline);
  }
  if (done) *done = got;
  return TRUE;
}

// A write sends every byte, waiting while the line is busy, until the total write timeout
// (none when both of its parts are 0); a timeout ends it with the bytes written so far.
BOOL WriteCommDevice(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped) {
  COMMTIMEOUTS timeouts;
  std::shared_ptr<CommDevice> device = StartTransfer(handle, buffer, count, done, overlapped, &timeouts);
  if (device == nullptr) return FALSE;
  int64_t total = TotalTimeout(timeouts.WriteTotalTimeoutMultiplier, timeouts.WriteTotalTimeoutConstant, count);
  int64_t deadline = total == Forever ? Forever : NowMilliseconds() + total;
  DWORD written = 0;
  while (written < count) {
    ssize_t sent = ::write(device->descriptor, static_cast<const char*>(buffer) + written, count - written);
    if (sent > 0) {
      written += static_cast<DWORD>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (done) *done = written;
      SetLastError(ERROR_GEN_FAILURE);
      return FALSE;
    }
    if (Expired(deadline)) break;
    WaitFor(device->descriptor, POLLOUT, deadline);
  }
  if (done) *done = written;
  return TRUE;
}

BOOL FlushCommDevice(HANDLE handle) {
  std::shared_ptr<CommDevice> device = FindCommDevice(handle);
  if (device == nullptr) return FALSE;
  // Waits until everything written has left the line.
  while (tcdrain(device->descriptor) != 0) {
    if (errno == EINTR) continue;
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  return TRUE;
}

BOOL CloseCommDevice(HANDLE handle) {
  if (Devices().Remove(HandleValue(handle)) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

}  // namespace kwplatform
