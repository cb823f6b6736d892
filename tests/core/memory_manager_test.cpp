/*
 * Exercises the small-block allocator, the guarded record allocator and resizable memory handles
 * through their public calls only. Small-block tests check which request sizes reuse a freed
 * block, what the in-use byte count adds, how chunks are carved and abandoned, and what happens
 * when threads allocate together. Death tests run in child processes: they check the out-of-memory
 * exit and, under AddressSanitizer, that freed blocks are poisoned. SmallBytesInUse is
 * process-wide, so tests compare it with a value read at their start, not with zero.
 */
#include "core/memory_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "platform/kernel/exit_status.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

// Reads a word of a freed block, which the sanitizer build keeps poisoned.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address")))
#endif
uint32_t ReadFreedWord(const void* address) {
  // The volatile read keeps the load from being dropped, and the attribute above lets it touch the
  // poisoned word without the sanitizer stopping the test.
  return *static_cast<const volatile uint32_t*>(address);
}

// Each case frees a block of one size and then requests another size; sameBlock says whether both
// sizes fall in one size class, so that the freed block comes straight back off that class's free
// list. 21 and 24 share a class, 24 and 25 do not, and 249 and 252 share one at the top of the
// small range.
TEST(SmallAllocTest, SizesOfOneClassShareFreedBlocks) {
  struct Case {
    int32_t freedSize, requestedSize;
    bool sameBlock;
  };
  constexpr int32_t G = SmallBlockGranule;
  const Case cases[] = {
      {1, G, true},      {G, 1, true},     {2, 3, true},        {G, G + 1, false},
      {21, 24, true},    {24, 25, false},  {249, 252, true},    {252, 249, true},
  };
  for (const Case& c : cases) {
    void* block = SmallAlloc(c.freedSize);
    SmallFree(block, c.freedSize);
    void* again = SmallAlloc(c.requestedSize);
    // This holds only while no other allocation of the class runs between the free and the
    // request, which leaves the freed block at the head of its list.
    EXPECT_EQ(again == block, c.sameBlock) << c.freedSize << " then " << c.requestedSize;
    SmallFree(again, c.requestedSize);
  }
}

// Zero and negative sizes both give null, and freeing null with any size is accepted.
TEST(SmallAllocTest, NonPositiveSizesGiveNull) {
  EXPECT_EQ(SmallAlloc(0), nullptr);
  EXPECT_EQ(SmallAlloc(-8), nullptr);
  SmallFree(nullptr, 16);  // ignored
}

// The count grows by the requested size, not the rounded block size. 253 is above the largest
// small size, so that request goes to the platform heap, and the memset shows all 253 bytes are
// writable.
TEST(SmallAllocTest, BytesInUseCountRequestedSizesOfSmallBlocksOnly) {
  int32_t before = SmallBytesInUse();
  void* small = SmallAlloc(10);
  EXPECT_EQ(SmallBytesInUse(), before + 10);  // the request, not the 12-byte block
  void* large = SmallAlloc(253);              // platform heap, not counted
  EXPECT_EQ(SmallBytesInUse(), before + 10);
  memset(large, 0xAB, 253);
  SmallFree(large, 253);
  SmallFree(small, 10);
  EXPECT_EQ(SmallBytesInUse(), before);
}

// Carving takes blocks off the current chunk in turn. When the rest is smaller than one block, the
// allocator starts a new chunk and never uses the leftover bytes.
TEST(SmallAllocTest, RequestThatDoesNotFitStartsNewChunkAbandoningTheRest) {
  // A request size whose blocks do not divide the chunk, so that some bytes are left over.
  const int32_t size = SmallChunkSize % SmallBlockSize(252) ? 252 : 248;
  // The rounded block size is also the distance between two blocks carved one after the other.
  const int32_t block = SmallBlockSize(size);
  // Take blocks, keeping them all, until one had to come from a new chunk: the class's free
  // list is then empty and every later request carves.
  std::vector<void*> held;
  // Free lists may still hold blocks from earlier tests, so these requests drain them first. The
  // loop stops at the first request that met less than a block and then left a fresh chunk minus
  // one block.
  for (;;) {
    int32_t remainingBefore = SmallChunkRemaining();
    held.push_back(SmallAlloc(size));
    if (remainingBefore < block && SmallChunkRemaining() == SmallChunkSize - block) break;
  }
  while (SmallChunkRemaining() >= block) held.push_back(SmallAlloc(size));
  const int32_t leftOver = SmallChunkRemaining();
  // The size was picked so that blocks do not divide the chunk, so this must be positive.
  ASSERT_GT(leftOver, 0);

  // The request does not fit in what is left: a new chunk, the rest abandoned.
  char* last = static_cast<char*>(SmallAlloc(size));
  EXPECT_EQ(SmallChunkRemaining(), SmallChunkSize - block);
  char* next = static_cast<char*>(SmallAlloc(size));
  EXPECT_EQ(next, last + block) << "carved from the new chunk, right after the last block";
  SmallFree(next, size);
  SmallFree(last, size);
  // Frees everything held so that the count is back where later tests expect it.
  for (void* kept : held) SmallFree(kept, size);
}

// The header is two 32-bit words just before the record: the requested size, then a guard word
// that changes from LiveRecordGuard to FreedRecordGuard on free.
TEST(GuardedAllocTest, HeaderHoldsSizeAndGuardAndFreeMarksIt) {
  auto* record = static_cast<char*>(GuardedAlloc(20));
  const auto* header = reinterpret_cast<const uint32_t*>(record - 8);
  EXPECT_EQ(header[0], 20u);
  EXPECT_EQ(header[1], LiveRecordGuard);
  memset(record, 0x5A, 20);
  GuardedFree(record);
  EXPECT_EQ(ReadFreedWord(header + 1), FreedRecordGuard);
}

// The second free finds the freed guard and does nothing, so the record goes onto the free list
// only once.
TEST(GuardedAllocTest, SecondFreeOfARecordIsIgnored) {
  void* record = GuardedAlloc(40);
  GuardedFree(record);
  GuardedFree(record);
  // Were the block on its free list twice, two requests would get the same block.
  void* first = GuardedAlloc(40);
  void* second = GuardedAlloc(40);
  EXPECT_NE(first, second);
  GuardedFree(first);
  GuardedFree(second);
}

// Shrinking keeps the leading bytes and growing keeps the old contents. A null handle has size 0,
// and resizing or disposing null is ignored.
TEST(MemoryHandleTest, SizesContentsAndResizing) {
  MemoryHandle* cleared = NewHandleClear(64);
  ASSERT_EQ(HandleSize(cleared), 64);
  for (int index = 0; index < 64; index++) ASSERT_EQ(static_cast<char*>(cleared->data)[index], 0);

  memcpy(cleared->data, "0123456789", 10);
  ResizeHandle(cleared, 4);
  EXPECT_EQ(HandleSize(cleared), 4);
  EXPECT_EQ(memcmp(cleared->data, "0123", 4), 0);
  ResizeHandle(cleared, 1000);
  EXPECT_EQ(HandleSize(cleared), 1000);
  EXPECT_EQ(memcmp(cleared->data, "0123", 4), 0);
  void* data = cleared->data;
  ResizeHandle(cleared, 1000);  // unchanged size: nothing happens
  EXPECT_EQ(cleared->data, data);
  DisposeHandle(cleared);

  EXPECT_EQ(HandleSize(nullptr), 0);
  ResizeHandle(nullptr, 10);
  DisposeHandle(nullptr);
  MemoryHandle* empty = NewHandle(0);
  EXPECT_EQ(HandleSize(empty), 0);
  DisposeHandle(empty);
}

// Four threads each take 20000 random steps with sizes 1 to 300, which crosses into the platform
// heap above 252. Each fills its blocks with its own seed and checks them before freeing, so a
// block handed to two threads shows up as a foreign byte.
TEST(SmallAllocTest, ThreadsAllocatingTogetherKeepTheCountBalanced) {
  int32_t before = SmallBytesInUse();
  auto work = [](unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::pair<void*, int32_t>> live;
    for (int step = 0; step < 20000; step++) {
      // Allocates when nothing is held, otherwise with two chances in three while fewer than 64
      // are held; every other step frees.
      if (live.size() < 64 && (live.empty() || random() % 3)) {
        int32_t size = 1 + static_cast<int32_t>(random() % 300);
        void* block = SmallAlloc(size);
        memset(block, static_cast<int>(seed), static_cast<size_t>(size));
        live.emplace_back(block, size);
      } else {
        size_t index = random() % live.size();
        const unsigned char* bytes = static_cast<unsigned char*>(live[index].first);
        for (int32_t offset = 0; offset < live[index].second; offset++)
          ASSERT_EQ(bytes[offset], static_cast<unsigned char>(seed)) << "block shared between threads";
        SmallFree(live[index].first, live[index].second);
        live.erase(live.begin() + static_cast<long>(index));
      }
    }
    for (auto& [block, size] : live) SmallFree(block, size);
  };
  std::vector<std::thread> threads;
  for (unsigned seed = 1; seed <= 4; seed++) threads.emplace_back(work, seed);
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(SmallBytesInUse(), before);
}

// The new thread sets this inside the child process, and the child reads it after the join.
bool threadSawLocking;

// Records whether locking is already on as this thread starts, then does one allocate and free
// under the lock.
DWORD WINAPI AllocateOnTheNewThread(LPVOID) {
  threadSawLocking = !kwsmallblocks::ProcessIsSingleThreaded();
  SmallFree(SmallAlloc(40), 40);
  return 0;
}

// While the process has one thread the allocator skips its lock; CreateThread switches it to
// locking in the creating thread, before the new thread runs. Checked in a fresh process,
// which starts with one thread.
TEST(SmallAllocSwitchDeathTest, CreateThreadSwitchesToLockingBeforeTheThreadRuns) {
  // The threadsafe style re-runs the test binary for the child, so the child starts with a single
  // thread, which the first check needs.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The thread is created suspended, so the locking check runs after CreateThread returns but
  // before the thread runs. The child reports all four conditions as one exit code.
  EXPECT_EXIT(
      {
        bool unlockedAtFirst = kwsmallblocks::ProcessIsSingleThreaded();
        int32_t before = SmallBytesInUse();
        void* held = SmallAlloc(40);
        HANDLE thread = CreateThread(nullptr, 0, AllocateOnTheNewThread, nullptr, CREATE_SUSPENDED, nullptr);
        bool lockingAfterCreate = !kwsmallblocks::ProcessIsSingleThreaded();
        ResumeThread(thread);
        WaitForSingleObject(thread, INFINITE);
        SmallFree(held, 40);
        bool balanced = SmallBytesInUse() == before;
        _exit(unlockedAtFirst && lockingAfterCreate && threadSawLocking && balanced ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// A write into the middle of a freed 24-byte block must stop the child with a use-after-poison
// report; volatile keeps the write from being removed.
TEST(SmallAllocSanitizerDeathTest, UseOfAFreedSmallBlockIsCaught) {
  EXPECT_DEATH(
      {
        auto* block = static_cast<volatile char*>(SmallAlloc(24));
        SmallFree(const_cast<char*>(block), 24);
        block[12] = 1;
      },
      "use-after-poison");
}
#endif
#endif

using OutOfMemoryDeathTest = ::testing::Test;

// After FailHeapAllocationsAfter(0), heap requests fail. The 252-byte requests then need a new
// chunk, and that failed chunk ends the child with ExitOutOfMemory and the full message.
TEST_F(OutOfMemoryDeathTest, FailedChunkEndsTheProcessWithTheMessage) {
  EXPECT_EXIT(
      {
        kwtesting::FailHeapAllocationsAfter(0);
        for (int block = 0; block < 40; block++) SmallAlloc(252);
      },
      ::testing::ExitedWithCode(kwplatform::ExitOutOfMemory),
      "KW App: This application has run out of memory and must quit now.");
}

// A 4096-byte request goes directly to the heap. The handle is created before failures start, so
// only its resize fails; both take the same exit path.
TEST_F(OutOfMemoryDeathTest, FailedLargeBlockAndHandleEndTheProcessToo) {
  EXPECT_EXIT(
      {
        kwtesting::FailHeapAllocationsAfter(0);
        SmallAlloc(4096);
      },
      ::testing::ExitedWithCode(kwplatform::ExitOutOfMemory), "run out of memory");
  EXPECT_EXIT(
      {
        MemoryHandle* handle = NewHandle(16);
        kwtesting::FailHeapAllocationsAfter(0);
        ResizeHandle(handle, 32);
      },
      ::testing::ExitedWithCode(kwplatform::ExitOutOfMemory), "run out of memory");
}

}  // namespace
