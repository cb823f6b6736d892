// Semaphores: a count between 0 and a maximum; a wait takes 1 when the count is above 0, a
// release adds to it. A named semaphore is shared by every creation under its name (names
// compare exactly, as Windows compares them) while any handle to it is open.
#include <map>
#include <string>

#include "platform/kernel/kernel_object.h"

namespace {

class Semaphore : public kwplatform::KernelObject {
 public:
  Semaphore(LONG count, LONG maximum) : count_(count), maximum_(maximum) {}

  // False, and no change, when the count would pass the maximum.
  bool Release(LONG amount, LONG* previous) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (amount > maximum_ - count_) return false;
      if (previous) *previous = count_;
      count_ += amount;
    }
    signalled_.notify_all();
    return true;
  }

 private:
  bool TakeSignal() override {
    if (count_ == 0) return false;
    count_--;
    return true;
  }

  LONG count_;
  const LONG maximum_;
};

struct NamedSemaphores {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<Semaphore>> byName;
};

NamedSemaphores& Names() {
  static NamedSemaphores names;
  return names;
}

}  // namespace

extern "C" {

HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<Semaphore> semaphore;
  bool existed = false;
  if (name != nullptr && *name != 0) {
    NamedSemaphores& names = Names();
    std::lock_guard<std::mutex> guard(names.lock);
    std::weak_ptr<Semaphore>& entry = names.byName[name];
    semaphore = entry.lock();
    existed = semaphore != nullptr;
    if (!existed) {
      semaphore = std::make_shared<Semaphore>(initialCount, maximumCount);
      entry = semaphore;
    }
  } else {
    semaphore = std::make_shared<Semaphore>(initialCount, maximumCount);
  }
  HANDLE handle = kwplatform::AddKernelObject(semaphore);
  if (handle == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Windows reports whether a named object was opened rather than made.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL WINAPI ReleaseSemaphore(HANDLE handle, LONG releaseCount, LPLONG previousCount) {
  std::shared_ptr<Semaphore> semaphore = kwplatform::FindKernelObjectOf<Semaphore>(handle);
  if (!semaphore) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (releaseCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!semaphore->Release(releaseCount, previousCount)) {
    SetLastError(ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
