/*
 * Tests the layer's virtual memory calls: VirtualAlloc reserving and committing pages, VirtualFree
 * releasing or decommitting them, VirtualProtect changing page rights, and IsBadReadPtr and
 * IsBadWritePtr probing ranges without faulting. Most tests allocate their own block through
 * Allocate, check results and last-error codes, and release the block at the end. Sizes and
 * addresses are worked out from a page size of 4096 bytes. The probe tests also call from several
 * threads at once to check that concurrent callers each get their own answer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/win32.h"

namespace {

constexpr SIZE_T Page = 4096;

// Casts VirtualAlloc's result to char* so tests can index bytes. address defaults to null, which
// lets VirtualAlloc choose where.
char* Allocate(SIZE_T size, DWORD type, DWORD protection, void* address = nullptr) {
  return static_cast<char*>(VirtualAlloc(address, size, type, protection));
}

TEST(VirtualMemoryTest, CommittedMemoryIsZeroedAndReleasedOnlyWhole) {
  // 10000 bytes round up to three pages (12288) at a page-aligned start, all of them zero.
  char* block = Allocate(10000, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % Page, 0u);
  for (int index = 0; index < 10000; index++) ASSERT_EQ(block[index], 0);
  // Writing all 10000 bytes shows the committed range is writable.
  memset(block, 0x5A, 10000);

  // Clearing the error first makes the next check see the code set by this failure, not one left
  // by an earlier call.
  SetLastError(0);
  // MEM_RELEASE needs size 0 and the block's own base. A size of 10 is a bad parameter, and a base
  // one page in is a bad address.
  EXPECT_FALSE(VirtualFree(block, 10, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(VirtualFree(block + Page, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
  // After release the block no longer exists, so releasing it again fails.
  EXPECT_FALSE(VirtualFree(block, 0, MEM_RELEASE)) << "already released";
}

TEST(VirtualMemoryTest, ReservedPagesAreUnreadableUntilCommittedAndZeroAgainAfterDecommit) {
  // A reservation only: four pages of address space with nothing committed, so reads are reported
  // bad and protection cannot be changed.
  char* region = Allocate(4 * Page, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(IsBadReadPtr(region, 1));
  DWORD old;
  EXPECT_FALSE(VirtualProtect(region, Page, PAGE_READONLY, &old)) << "nothing committed";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);

  // Committing from inside a page commits the whole page.
  char* committed = Allocate(Page - 100, MEM_COMMIT, PAGE_READWRITE, region + Page + 100);
  // The request runs from region + Page + 100 up to region + 2 * Page, all within the second page,
  // so the returned start is that page's first byte.
  ASSERT_EQ(committed, region + Page);
  EXPECT_FALSE(IsBadReadPtr(committed, Page));
  // Bytes Page - 4 through Page + 3 from committed cross into the third page, which is still only
  // reserved.
  EXPECT_TRUE(IsBadReadPtr(committed + Page - 4, 8)) << "runs into a reserved page";
  memset(committed, 0x77, Page);

  // Decommitting returns the page to reserved. Committing it again must not bring back the earlier
  // fill, so it reads as zeros.
  EXPECT_TRUE(VirtualFree(committed, Page, MEM_DECOMMIT));
  EXPECT_TRUE(IsBadReadPtr(committed, 1));
  ASSERT_EQ(Allocate(Page, MEM_COMMIT, PAGE_READWRITE, committed), committed);
  EXPECT_EQ(committed[0], 0);
  EXPECT_EQ(committed[Page - 1], 0);

  // Eight pages in lies past the four-page reservation, so there is nothing there to commit into.
  EXPECT_EQ(Allocate(Page, MEM_COMMIT, PAGE_READWRITE, region + 8 * Page), nullptr) << "outside the region";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
  // Reserving again at a base that is already reserved fails instead of overlapping.
  EXPECT_EQ(Allocate(Page, MEM_RESERVE, PAGE_READWRITE, region), nullptr) << "already reserved";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
}

TEST(VirtualMemoryTest, ProtectReturnsTheOldProtection) {
  char* block = Allocate(2 * Page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(block, nullptr);
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtect(block, Page, PAGE_NOACCESS, &old));
  EXPECT_EQ(old, PAGE_READWRITE);
  EXPECT_TRUE(IsBadReadPtr(block, 1));
  EXPECT_FALSE(IsBadReadPtr(block + Page, Page)) << "only the first page changed";
  // Changing one byte at block + 10 changes the whole first page, and the call reports the
  // no-access right set just before.
  ASSERT_TRUE(VirtualProtect(block + 10, 1, PAGE_READONLY, &old));
  EXPECT_EQ(old, PAGE_NOACCESS);
  EXPECT_FALSE(IsBadReadPtr(block, 1));
  // A null pointer for the old protection is rejected.
  EXPECT_FALSE(VirtualProtect(block, Page, PAGE_READONLY, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}

// A global in the program's data, memory the layer did not allocate, whose page VirtualProtect
// must still report as read-write.
int plainData = 1;

TEST(VirtualMemoryTest, ProtectReportsMemoryTheLayerDidNotAllocate) {
  // Restoring what VirtualProtect reported must give code pages back their execute right.
  struct Case {
    void* address;
    DWORD protection;
  };
  // A data global and the code of IsBadReadPtr itself. Each is set to execute-read-write and then
  // restored to the right the first call reported.
  const Case cases[] = {{&plainData, PAGE_READWRITE}, {reinterpret_cast<void*>(&IsBadReadPtr), PAGE_EXECUTE_READ}};
  for (const Case& c : cases) {
    DWORD old = 0, changed = 0;
    ASSERT_TRUE(VirtualProtect(c.address, 1, PAGE_EXECUTE_READWRITE, &old));
    EXPECT_EQ(old, c.protection);
    ASSERT_TRUE(VirtualProtect(c.address, 1, old, &changed));
    EXPECT_EQ(changed, PAGE_EXECUTE_READWRITE);
  }
  // Calling IsBadReadPtr afterwards runs code from the page whose rights were just restored.
  EXPECT_FALSE(IsBadReadPtr("still runs", 1));
}

TEST(VirtualMemoryTest, ExecuteReadWriteMemoryRunsCode) {
  // mov eax, 42; ret: the same bytes in 32-bit and 64-bit mode.
  const uint8_t code[] = {0xB8, 0x2A, 0x00, 0x00, 0x00, 0xC3};
  // Committed directly with execute-read-write rights, so the bytes copied in can be called
  // through a function pointer.
  char* block = Allocate(sizeof(code), MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE);
  ASSERT_NE(block, nullptr);
  memcpy(block, code, sizeof(code));
  EXPECT_EQ(reinterpret_cast<int (*)()>(block)(), 42);
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}

TEST(VirtualMemoryTest, RejectsInvalidRequests) {
  struct Case {
    SIZE_T size;
    DWORD type, protection;
  };
  // Each row must fail with ERROR_INVALID_PARAMETER. Among them are a zero size, no allocation
  // type, MEM_RELEASE given as an allocation type, no protection, and two page rights combined.
  const Case cases[] = {
      {0, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE},
      {Page, 0, PAGE_READWRITE},
      {Page, MEM_RELEASE, PAGE_READWRITE},
      {Page, MEM_COMMIT, 0},
      {Page, MEM_COMMIT, PAGE_READONLY | PAGE_READWRITE},
      {Page, MEM_COMMIT, 0x1000},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(VirtualAlloc(nullptr, c.size, c.type, c.protection), nullptr) << c.size << " " << c.type;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  int value = 0;
  // A stack variable was never allocated by VirtualAlloc, so neither a release nor a combined
  // decommit-and-release succeeds.
  EXPECT_FALSE(VirtualFree(&value, 0, MEM_RELEASE)) << "not allocated here";
  EXPECT_FALSE(VirtualFree(&value, 4, MEM_DECOMMIT | MEM_RELEASE));
}

TEST(IsBadReadPtrTest, TellsReadableRangesWithoutFaulting) {
  char* block = Allocate(2 * Page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(block, nullptr);
  DWORD old;
  // The second page becomes unreadable, so any range that runs from the first page into it is bad.
  ASSERT_TRUE(VirtualProtect(block + Page, Page, PAGE_NOACCESS, &old));
  int local = 0;
  struct Case {
    const void* address;
    UINT_PTR size;
    BOOL bad;
  };
  // A null address with size 0 reads nothing and is not bad. The last row starts 16 bytes before
  // the end of the address space and runs 32 bytes, past that end.
  const Case cases[] = {
      {&local, sizeof(local), FALSE},
      {nullptr, 0, FALSE},  // nothing to read
      {nullptr, 1, TRUE},
      {block, Page, FALSE},
      {block + Page - 1, 2, TRUE},  // the last byte is on the unreadable page
      {block + Page, 1, TRUE},
      {reinterpret_cast<void*>(~uintptr_t{0} - 15), 32, TRUE},  // wraps around
  };
  for (const Case& c : cases) EXPECT_EQ(IsBadReadPtr(c.address, c.size), c.bad) << c.address << " " << c.size;

  // Callers on several threads share the probe and each gets its own answer.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; thread++) {
    threads.emplace_back([&, thread] {
      for (int step = 0; step < 500; step++) {
        // Threads alternate by step and thread parity between the readable first page and the
        // unreadable second, so probes expecting TRUE and FALSE run at the same time.
        bool readable = (step + thread) % 2 == 0;
        // IsBadReadPtr returns TRUE for a bad range, so a result equal to readable is wrong. For
        // step 0 on thread 0, readable is true and only FALSE is right.
        if (IsBadReadPtr(readable ? block : block + Page, 4) == readable) wrong++;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}

TEST(IsBadWritePtrTest, TellsWritableRangesAndKeepsTheirBytes) {
  char* block = Allocate(3 * Page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(block, nullptr);
  block[0] = 'a';
  block[Page - 1] = 'b';
  DWORD old;
  // The three pages end up with three rights: read-write, read-only and no access.
  ASSERT_TRUE(VirtualProtect(block + Page, Page, PAGE_READONLY, &old));
  ASSERT_TRUE(VirtualProtect(block + 2 * Page, Page, PAGE_NOACCESS, &old));
  const struct {
    char* address;
    UINT_PTR size;
    BOOL bad;
  } cases[] = {
      {block, Page, FALSE},
      {nullptr, 0, FALSE},
      {nullptr, 1, TRUE},
      {block + Page - 1, 2, TRUE},  // runs onto the read-only page
      {block + Page, 1, TRUE},
      {block + 2 * Page, 1, TRUE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsBadWritePtr(c.address, c.size), c.bad) << static_cast<void*>(c.address) << " " << c.size;
  // The probes must leave the bytes they test as they found them.
  EXPECT_EQ(block[0], 'a');
  EXPECT_EQ(block[Page - 1], 'b');
  EXPECT_FALSE(IsBadReadPtr(block + Page, Page)) << "read-only is still readable";

  // Concurrent probes give each thread its own bytes back.
  std::vector<std::thread> threads;
  // Each thread owns byte thread * 8 (0, 8, 16 or 24) of the first page. It writes its letter
  // there, probes that byte and expects its letter back, so no probe may leave another thread's
  // value behind.
  for (int thread = 0; thread < 4; thread++)
    threads.emplace_back([&, thread] {
      for (int step = 0; step < 200; step++) {
        block[thread * 8] = static_cast<char>('A' + thread);
        EXPECT_FALSE(IsBadWritePtr(block + thread * 8, 1));
        EXPECT_EQ(block[thread * 8], 'A' + thread);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}

}  // namespace
