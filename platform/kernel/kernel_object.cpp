/*
 * Kernel objects share one handle table of the kernel-object kind. Handles are added, found and
 * removed through it. WaitForSingleObject looks an object up, refuses one that cannot be waited
 * for, and waits on its condition variable until TakeSignal reports a signal or the time runs out.
 */
#include "platform/kernel/kernel_object.h"

#include <chrono>

#include "platform/kernel/handle_table.h"

namespace kwplatform {
namespace {

HandleTable<KernelObject>& KernelObjects() {
  static HandleTable<KernelObject> table(HandleKind::KernelObject);
  return table;
}

}  // namespace

bool KernelObject::Wait(DWORD milliseconds) {
  std::unique_lock<std::mutex> guard(lock_);
  if (milliseconds == INFINITE) {
    signalled_.wait(guard, [this] { return TakeSignal(); });
    return true;
  }
  // wait_for returns the predicate's last result, so a signal taken right at the timeout still
  // counts as success.
  return signalled_.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return TakeSignal(); });
}

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object) {
  return HandleFromValue<HANDLE>(KernelObjects().Add(std::move(object)));
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle) { return KernelObjects().Find(HandleValue(handle)); }

bool CloseKernelObject(HANDLE handle) { return KernelObjects().Remove(HandleValue(handle)) != nullptr; }

}  // namespace kwplatform

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  // The shared reference keeps the object alive through the wait even if another thread closes its
  // handle.
  std::shared_ptr<kwplatform::KernelObject> object = kwplatform::FindKernelObject(handle);
  if (!object || !object->Waitable()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
