// The language's concurrency classes: Thread, whose Run event runs on a platform thread of its
// own; Semaphore, with a single permit; and CriticalSection, a re-entrant lock. The engine does
// not serialise threads: these are how an application guards what its threads share.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"
#include "platform/win32.h"

struct ThreadObject {
  RuntimeObject header;
  uint8_t running;  // set from Run until the Run handler has returned
  uint8_t unused[3];
};

struct SemaphoreObject {
  RuntimeObject header;
  HANDLE semaphore;
};

struct CriticalSectionObject {
  RuntimeObject header;
  CRITICAL_SECTION section;
};

#if defined(__i386__)
static_assert(sizeof(ThreadObject) == 28);
static_assert(sizeof(SemaphoreObject) == 28);
static_assert(sizeof(CriticalSectionObject) == 48);
#endif

// Defines "Thread", "Semaphore" and "CriticalSection" with their members.
void RegisterThreadClasses();

// Drops the references that ended threads held on their Thread objects. Reference counts are
// not atomic, so a thread never changes its object's count itself: it hands the object to the
// main thread, whose loop calls this each turn. Returns how many it dropped.
int32_t ReleaseFinishedThreads();

extern "C" {
void threadRun(RuntimeObject* thread);
void semaphore_signal(RuntimeObject* semaphore);
void semaphore_release(RuntimeObject* semaphore);
void criticalsection_enter(RuntimeObject* section);
void criticalsection_leave(RuntimeObject* section);
}
