// The engine's memory manager: a small-block allocator with one free list per 4-byte size
// class over the platform heap, guarded records, and memory handles.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__GLIBC__)
#include <sys/single_threaded.h>
#endif

#include "core/runtime_layout.h"

#if defined(__SANITIZE_ADDRESS__)
#define KW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(KW_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
// Free blocks and uncarved chunk space are poisoned so that the sanitizer build catches uses
// after free and overruns inside chunks, not only on the platform heap.
#define KW_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define KW_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define KW_POISON(address, size) ((void)(address), (void)(size))
#define KW_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

// Blocks of up to 252 bytes come from size classes. Classes step by 4 bytes in the 32-bit engine,
// where that is pointer alignment; the 64-bit host build steps by 8 to keep its pointers aligned.
constexpr int32_t SmallBlockLimit = 252;
constexpr int32_t SmallBlockGranule = sizeof(void*) == 4 ? 4 : 8;
constexpr int32_t SmallChunkSize = 8192;
constexpr int32_t SmallBlockSize(int32_t size) { return (size + SmallBlockGranule - 1) / SmallBlockGranule * SmallBlockGranule; }

// Creates the allocator's lock. The process entry calls it before anything allocates.
void InitMemoryManager();

// A block of size bytes, or null for size <= 0. Blocks of up to 252 bytes come from the size
// class free lists; larger ones straight from the platform heap. Freeing states the size again.
inline void* SmallAlloc(int32_t size);
inline void SmallFree(void* block, int32_t size);

// Sum of the sizes requested by live small blocks.
int32_t SmallBytesInUse();

// Engine records with an 8-byte header {size, 0xDEADBEEF}; freeing overwrites the guard.
void* GuardedAlloc(int32_t size);
void GuardedFree(void* record);

constexpr uint32_t LiveRecordGuard = 0xDEADBEEF;
constexpr uint32_t FreedRecordGuard = 0xDEADDEAD;

// Memory handles: data on the platform heap reached through a small block.
MemoryHandle* NewHandle(int32_t size);
MemoryHandle* NewHandleClear(int32_t size);
int32_t HandleSize(const MemoryHandle* handle);
void ResizeHandle(MemoryHandle* handle, int32_t size);
void DisposeHandle(MemoryHandle* handle);

// Platform-heap blocks for engine data of any size; they end the process when memory is out.
void* PlatformAlloc(size_t size);
void PlatformFree(void* block);

// Shows the out-of-memory message and ends the process.
[[noreturn]] void OutOfMemory();

// Called before the out-of-memory message, to give back the drawing port's device context.
using OutOfMemoryHook = void (*)();
void SetOutOfMemoryHook(OutOfMemoryHook hook);

// Unused bytes left in the current chunk (diagnostics and tests).
int32_t SmallChunkRemaining();

// The fast path, inlined into every caller: a list pop or push while the process has a single
// thread. The allocator's lock guards against other threads only, so until a second thread
// exists it is skipped. The C library clears its single-threaded flag inside pthread_create (so
// inside CreateThread) before the new thread runs, in the creating thread: from then on every
// operation takes the lock, and no block is ever handed out unprotected. The flag also covers
// threads that host libraries start by other means. Other C libraries always lock.
namespace kwsmallblocks {

struct FreeBlock {
  FreeBlock* next;
};

constexpr int32_t ClassCount = SmallBlockLimit / 4 + 1;

struct FreeLists {
  FreeBlock* heads[ClassCount];  // index 0 is never used
  int32_t bytesInUse;
};
extern FreeLists lists;

inline bool ProcessIsSingleThreaded() {
#if defined(__GLIBC__)
  return __libc_single_threaded != 0;
#else
  return false;
#endif
}

// Whether a request of size bytes belongs to a size class (1 to 252 bytes).
inline bool ClassSized(int32_t size) {
  return static_cast<uint32_t>(size) - 1u < static_cast<uint32_t>(SmallBlockLimit);
}

void* AllocateSlowly(int32_t size);
void FreeSlowly(void* block, int32_t size);

}  // namespace kwsmallblocks

inline void* SmallAlloc(int32_t size) {
  using namespace kwsmallblocks;
  if (ProcessIsSingleThreaded() && ClassSized(size)) {
    const int32_t sizeClass = (size + SmallBlockGranule - 1) / SmallBlockGranule;
    if (FreeBlock* head = lists.heads[sizeClass]) {
      KW_UNPOISON(head, sizeClass * SmallBlockGranule);
      lists.heads[sizeClass] = head->next;
      lists.bytesInUse += size;
      return head;
    }
  }
  return AllocateSlowly(size);
}

inline void SmallFree(void* block, int32_t size) {
  using namespace kwsmallblocks;
  if (ProcessIsSingleThreaded() && block != nullptr && ClassSized(size)) {
    const int32_t sizeClass = (size + SmallBlockGranule - 1) / SmallBlockGranule;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = freed;
    lists.bytesInUse -= size;
    KW_POISON(freed, sizeClass * SmallBlockGranule);
    return;
  }
  FreeSlowly(block, size);
}
