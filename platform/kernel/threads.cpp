// Threads on host threads (pthreads). A thread's handle is a kernel object that becomes
// signalled when its routine returns; the host thread runs detached and keeps its own
// reference to the object, so closing the handle does not stop or lose the thread.
#include <pthread.h>
#include <unistd.h>

#include <atomic>

#include "platform/kernel/kernel_object.h"
#include "platform/kernel/threads.h"

namespace {

// Thread ids: unique in the process, multiples of 4 as on Windows, given to a thread the first
// time it asks (the main thread) or when it is created.
std::atomic<DWORD> lastThreadId{0};
thread_local DWORD currentThreadId;
// Threads made by CreateThread whose routine has not returned (suspended ones included).
std::atomic<int> unfinishedThreads{0};
thread_local bool madeByCreateThread = false;

DWORD NewThreadId() { return lastThreadId.fetch_add(4) + 4; }

class Thread : public kwplatform::KernelObject {
 public:
  Thread(LPTHREAD_START_ROUTINE routine, LPVOID parameter, bool suspended)
      : routine_(routine), parameter_(parameter), suspendCount_(suspended ? 1 : 0), id_(NewThreadId()) {}

  DWORD Id() const { return id_; }

  // The previous suspend count (0 for a running thread).
  DWORD Resume() {
    DWORD previous;
    {
      std::lock_guard<std::mutex> guard(lock_);
      previous = suspendCount_;
      if (suspendCount_ > 0) suspendCount_--;
    }
    signalled_.notify_all();
    return previous;
  }

  DWORD ExitCode() {
    std::lock_guard<std::mutex> guard(lock_);
    return finished_ ? exitCode_ : STILL_ACTIVE;
  }

  // The body of the host thread.
  void Run() {
    currentThreadId = id_;
    madeByCreateThread = true;
    {
      std::unique_lock<std::mutex> guard(lock_);
      signalled_.wait(guard, [this] { return suspendCount_ == 0; });
    }
    const DWORD code = routine_(parameter_);
    {
      std::lock_guard<std::mutex> guard(lock_);
      finished_ = true;
      exitCode_ = code;
    }
    unfinishedThreads.fetch_sub(1);
    signalled_.notify_all();
  }

 private:
  // A thread's handle is signalled once it has ended, and stays so.
  bool TakeSignal() override { return finished_; }

  const LPTHREAD_START_ROUTINE routine_;
  const LPVOID parameter_;
  DWORD suspendCount_;
  const DWORD id_;
  bool finished_ = false;
  DWORD exitCode_ = 0;
};

void* StartHostThread(void* raw) {
  std::shared_ptr<Thread> thread(std::move(*static_cast<std::shared_ptr<Thread>*>(raw)));
  delete static_cast<std::shared_ptr<Thread>*>(raw);
  thread->Run();
  return nullptr;
}

}  // namespace

int kwplatform::OtherUnfinishedThreads() { return unfinishedThreads.load() - (madeByCreateThread ? 1 : 0); }

extern "C" {

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE routine, LPVOID parameter,
                           DWORD flags, LPDWORD threadId) {
  if (routine == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<Thread>(routine, parameter, (flags & CREATE_SUSPENDED) != 0);
  HANDLE handle = kwplatform::AddKernelObject(thread);
  if (handle == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (stackSize > 0) {
    // A size of 0 keeps the host's default; others are rounded up to whole pages.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t size = (stackSize + page - 1) / page * page;
    const size_t smallest = static_cast<size_t>(PTHREAD_STACK_MIN);  // a call to sysconf on some hosts
    if (size < smallest) size = smallest;
    pthread_attr_setstacksize(&attributes, size);
  }
  auto* started = new std::shared_ptr<Thread>(thread);
  pthread_t host;
  unfinishedThreads.fetch_add(1);
  const int failure = pthread_create(&host, &attributes, StartHostThread, started);
  pthread_attr_destroy(&attributes);
  if (failure != 0) {
    unfinishedThreads.fetch_sub(1);
    delete started;
    kwplatform::CloseKernelObject(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = thread->Id();
  return handle;
}

DWORD WINAPI ResumeThread(HANDLE handle) {
  std::shared_ptr<Thread> thread = kwplatform::FindKernelObjectOf<Thread>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  return thread->Resume();
}

BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  std::shared_ptr<Thread> thread = kwplatform::FindKernelObjectOf<Thread>(handle);
  if (!thread || exitCode == nullptr) {
    SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = thread->ExitCode();
  return TRUE;
}

DWORD WINAPI GetCurrentThreadId(void) {
  if (currentThreadId == 0) currentThreadId = NewThreadId();
  return currentThreadId;
}

}  // extern "C"
