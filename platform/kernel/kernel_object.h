// Kernel objects (semaphores, threads, file mappings) in the kernel-object handle table. Handles are
// closed with CloseHandle; an object lives on while a thread still uses it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/win32.h"

namespace kwplatform {

class KernelObject {
 public:
  KernelObject() = default;
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;
  virtual ~KernelObject() = default;

  // Waits up to milliseconds (INFINITE for no limit) until the object is signalled, and takes
  // the signal where taking one changes the object (a semaphore's count); true when it came.
  bool Wait(DWORD milliseconds);
  // Objects that are no synchronisation objects (file mappings) cannot be waited for.
  virtual bool Waitable() const { return true; }

 protected:
  // Whether the object is signalled, taking the signal; called with lock_ held.
  virtual bool TakeSignal() = 0;

  std::mutex lock_;
  // Notified (with lock_ held or just after) whenever the object may have become signalled.
  std::condition_variable signalled_;
};

// The handle of a new entry of the table, or null when the table is full.
HANDLE AddKernelObject(std::shared_ptr<KernelObject> object);

// The object of a handle, or null for a handle that names no kernel object.
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);

template <typename Kind>
std::shared_ptr<Kind> FindKernelObjectOf(HANDLE handle) {
  return std::dynamic_pointer_cast<Kind>(FindKernelObject(handle));
}

// Removes a handle from the table; false when it names no kernel object.
bool CloseKernelObject(HANDLE handle);

}  // namespace kwplatform
