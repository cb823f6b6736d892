#include "threads/thread_classes.h"

#include <vector>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "loader/main_loop.h"
#include "loader/startup.h"

namespace {

ThreadObject* AsThread(RuntimeObject* object) { return reinterpret_cast<ThreadObject*>(object); }
SemaphoreObject* AsSemaphore(RuntimeObject* object) { return reinterpret_cast<SemaphoreObject*>(object); }
CriticalSectionObject* AsSection(RuntimeObject* object) { return reinterpret_cast<CriticalSectionObject*>(object); }

// Thread objects whose threads have ended, with the reference each thread held, waiting for
// the main thread to drop it.
class FinishedThreads {
 public:
  FinishedThreads() { InitializeCriticalSection(&lock_); }
  FinishedThreads(const FinishedThreads&) = delete;
  FinishedThreads& operator=(const FinishedThreads&) = delete;

  void Add(RuntimeObject* thread) {
    EnterCriticalSection(&lock_);
    threads_.push_back(thread);
    LeaveCriticalSection(&lock_);
  }

  std::vector<RuntimeObject*> TakeAll() {
    std::vector<RuntimeObject*> taken;
    EnterCriticalSection(&lock_);
    taken.swap(threads_);
    LeaveCriticalSection(&lock_);
    return taken;
  }

 private:
  CRITICAL_SECTION lock_;
  std::vector<RuntimeObject*> threads_;
};

FinishedThreads& Finished() {
  static FinishedThreads finished;
  return finished;
}

DWORD WINAPI RunThread(LPVOID parameter) {
  auto* thread = static_cast<RuntimeObject*>(parameter);
  // The handler of the Run event, nearest the class that declares it; none ends the thread at
  // once. An exception it does not handle ends the process from this thread's own frames.
  RaiseObjectEvent(thread, "Run");
  __atomic_store_n(&AsThread(thread)->running, uint8_t{0}, __ATOMIC_RELEASE);
  Finished().Add(thread);
  return 0;
}

void InitialiseSemaphore(RuntimeObject* object, ClassRecord*) {
  AsSemaphore(object)->semaphore = CreateSemaphoreA(nullptr, 1, 1, nullptr);
}

void FinaliseSemaphore(RuntimeObject* object, ClassRecord*) {
  if (AsSemaphore(object)->semaphore) CloseHandle(AsSemaphore(object)->semaphore);
  AsSemaphore(object)->semaphore = nullptr;
}

void InitialiseSection(RuntimeObject* object, ClassRecord*) { InitializeCriticalSection(&AsSection(object)->section); }

void FinaliseSection(RuntimeObject* object, ClassRecord*) { DeleteCriticalSection(&AsSection(object)->section); }

}  // namespace

void RegisterThreadClasses() {
  TheMainLoopHooks().releaseFinishedThreads = ReleaseFinishedThreads;
  if (FindClassByName("Thread")) return;
  ClassRecord* thread = DefineBuiltInClass("Thread", nullptr, sizeof(ThreadObject));
  AddEventDeclaration(thread, "Run", "", "");
  AddMethod(thread, "Run", CodeAddress(&threadRun));
  ClassRecord* semaphore =
      DefineBuiltInClass("Semaphore", nullptr, sizeof(SemaphoreObject), InitialiseSemaphore, FinaliseSemaphore);
  AddMethod(semaphore, "Signal", CodeAddress(&semaphore_signal));
  AddMethod(semaphore, "Release", CodeAddress(&semaphore_release));
  ClassRecord* section =
      DefineBuiltInClass("CriticalSection", nullptr, sizeof(CriticalSectionObject), InitialiseSection, FinaliseSection);
  AddMethod(section, "Enter", CodeAddress(&criticalsection_enter));
  AddMethod(section, "Leave", CodeAddress(&criticalsection_leave));
}

int32_t ReleaseFinishedThreads() {
  std::vector<RuntimeObject*> finished = Finished().TakeAll();
  for (RuntimeObject* thread : finished) RuntimeUnlockObject(thread);
  return static_cast<int32_t>(finished.size());
}

extern "C" {

// A Thread runs one platform thread at a time: Run while its Run handler is still running does
// nothing, and Run after the handler has returned starts the thread again.
void threadRun(RuntimeObject* thread) {
  if (thread == nullptr) return;
  if (__atomic_exchange_n(&AsThread(thread)->running, uint8_t{1}, __ATOMIC_ACQ_REL)) return;
  // The thread's reference keeps the object alive until its handler has returned.
  RuntimeLockObject(thread);
  HANDLE handle = CreateThread(nullptr, 0, RunThread, thread, 0, nullptr);
  if (handle == nullptr) {
    __atomic_store_n(&AsThread(thread)->running, uint8_t{0}, __ATOMIC_RELEASE);
    RuntimeUnlockObject(thread);
    return;
  }
  // Nothing waits for the thread, and the process ends with it.
  CloseHandle(handle);
}

void semaphore_signal(RuntimeObject* semaphore) {
  if (semaphore) WaitForSingleObject(AsSemaphore(semaphore)->semaphore, INFINITE);
}

void semaphore_release(RuntimeObject* semaphore) {
  if (semaphore) ReleaseSemaphore(AsSemaphore(semaphore)->semaphore, 1, nullptr);
}

void criticalsection_enter(RuntimeObject* section) {
  if (section) EnterCriticalSection(&AsSection(section)->section);
}

void criticalsection_leave(RuntimeObject* section) {
  if (section) LeaveCriticalSection(&AsSection(section)->section);
}

}  // extern "C"
