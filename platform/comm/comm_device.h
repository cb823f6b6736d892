// Communication ports: a handle of CreateFileA("COMn") over a host terminal device (a serial
// line or a pseudo-terminal), put in raw mode when opened. The file functions of the kernel
// hand such handles and names to the functions here.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/win32.h"

namespace kwplatform {

// An open port. The settings are the port's state as Win32 reports it; the host terminal
// carries the part of them it can represent.
struct CommDevice {
  CommDevice(int descriptor, std::string hostPath) : descriptor(descriptor), hostPath(std::move(hostPath)) {}
  ~CommDevice();
  CommDevice(const CommDevice&) = delete;
  CommDevice& operator=(const CommDevice&) = delete;

  const int descriptor;
  const std::string hostPath;
  std::mutex lock;  // guards the fields below
  DCB settings = {};
  COMMTIMEOUTS timeouts = {};
};

// The open port a handle names, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<CommDevice> FindCommDevice(HANDLE handle);

bool IsCommDeviceName(LPCSTR name);
bool IsCommDeviceHandle(HANDLE handle);

// The file functions on ports: an exclusive open of an existing device, and reads and writes
// that follow the port's timeouts.
HANDLE OpenCommDevice(LPCSTR name, DWORD access, DWORD disposition);
BOOL ReadCommDevice(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped);
BOOL WriteCommDevice(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped);
BOOL FlushCommDevice(HANDLE handle);
BOOL CloseCommDevice(HANDLE handle);

// The settings of a terminal just put in raw mode, as a DCB (comm_settings.cpp).
bool ReadTerminalSettings(int descriptor, DCB* settings);

}  // namespace kwplatform
