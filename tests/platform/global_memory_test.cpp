/*
 * Checks the Win32 global-memory layer through its public calls: movable blocks are handles that
 * GlobalLock turns into bytes and counts locks on, fixed blocks are their own address,
 * GlobalReAlloc keeps contents, zeroes growth on request and moves a block only when allowed, and
 * freed or never-issued handles fail with null, zero or GMEM_INVALID_HANDLE. Each test allocates
 * and frees its own blocks, so the tests share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32.h"

namespace {

TEST(GlobalMemory, MovableBlockLocksToItsBytesAndCountsLocks) {
  HGLOBAL block = GlobalAlloc(GHND, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 16u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_NE(static_cast<void*>(bytes), block) << "a movable block's handle is not its address";
  for (int i = 0; i < 16; i++) EXPECT_EQ(bytes[i], 0) << "GMEM_ZEROINIT";
  memcpy(bytes, "clipboard text", 15);
  EXPECT_EQ(GlobalLock(block), bytes) << "a second lock gives the same address";
  // GMEM_LOCKCOUNT masks the lock count out of the flags; two GlobalLock calls so far give 2.
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
  EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
  // The error is set beforehand so the check shows that the last unlock clears it: FALSE together
  // with NO_ERROR means the count reached zero, not a failure.
  SetLastError(ERROR_INVALID_HANDLE);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), NO_ERROR) << "unlocked to zero is not a failure";
  // A third unlock on a count already at zero is the real failure, told apart by ERROR_NOT_LOCKED.
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "clipboard text");
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, FixedBlockIsItsOwnAddress) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalLock(block), block);
  EXPECT_TRUE(GlobalUnlock(block)) << "fixed blocks are never unlocked to zero";
  EXPECT_EQ(GlobalHandle(block), block);
  EXPECT_EQ(GlobalSize(block), 8u);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, FreedOrForeignHandlesFailWithoutFaulting) {
  HGLOBAL movable = GlobalAlloc(GMEM_MOVEABLE, 4);
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 4);
  ASSERT_EQ(GlobalFree(movable), nullptr);
  ASSERT_EQ(GlobalFree(fixed), nullptr);
  int local = 0;
  // The address of a stack variable is a handle the layer never gave out; each of the three must
  // be refused by every call below without a crash.
  for (HGLOBAL stale : {movable, fixed, static_cast<HGLOBAL>(&local)}) {
    EXPECT_EQ(GlobalLock(stale), nullptr);
    EXPECT_EQ(GlobalSize(stale), 0u);
    EXPECT_EQ(GlobalFlags(stale), GMEM_INVALID_HANDLE);
    EXPECT_EQ(GlobalFree(stale), stale) << "a failed free gives the handle back";
    EXPECT_EQ(GlobalReAlloc(stale, 8, GMEM_MOVEABLE), nullptr);
  }
}

TEST(GlobalMemory, ReAllocKeepsContentsAndZeroesGrowth) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  memcpy(GlobalLock(block), "abcd", 4);
  GlobalUnlock(block);
  // No GMEM_MOVEABLE is passed, yet the handle stays the same because the block is unlocked and
  // the handle is not its address.
  ASSERT_EQ(GlobalReAlloc(block, 4096, GMEM_ZEROINIT), block) << "an unlocked movable block keeps its handle";
  EXPECT_EQ(GlobalSize(block), 4096u);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  EXPECT_EQ(memcmp(bytes, "abcd", 4), 0);
  // Growth from 4 to 4096 bytes: bytes 4 through 4095 must read zero; ASSERT stops at the first
  // bad index instead of reporting thousands.
  for (int i = 4; i < 4096; i++) ASSERT_EQ(bytes[i], 0) << i;
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST(GlobalMemory, LockedOrFixedBlocksMoveOnlyWhenAllowed) {
  HGLOBAL movable = GlobalAlloc(GMEM_MOVEABLE, 16);
  void* locked = GlobalLock(movable);
  memcpy(locked, "kept", 5);
  // With flags 0 a locked block may not move, so the test expects null, the same 16 bytes and the
  // same size.
  EXPECT_EQ(GlobalReAlloc(movable, 1 << 20, 0), nullptr) << "a locked block cannot move without GMEM_MOVEABLE";
  EXPECT_STREQ(static_cast<char*>(locked), "kept") << "a failed reallocation leaves the block as it was";
  EXPECT_EQ(GlobalSize(movable), 16u);
  // GMEM_MOVEABLE allows the locked block to move; its handle stays the same and the bytes go with
  // it.
  ASSERT_EQ(GlobalReAlloc(movable, 1 << 20, GMEM_MOVEABLE), movable);
  EXPECT_STREQ(static_cast<char*>(GlobalLock(movable)), "kept");
  GlobalFree(movable);

  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
  memcpy(fixed, "fixed", 6);
  EXPECT_EQ(GlobalReAlloc(fixed, 1 << 20, 0), nullptr);
  // A fixed block's handle is its address, so moving it may return a different handle; the check
  // on the old address runs only when the block really moved.
  HGLOBAL moved = GlobalReAlloc(fixed, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_STREQ(static_cast<char*>(moved), "fixed");
  EXPECT_EQ(GlobalLock(moved), moved) << "a moved fixed block is still fixed";
  if (moved != fixed) {
    EXPECT_EQ(GlobalSize(fixed), 0u) << "the old address names nothing any more";
  }
  GlobalFree(moved);
}

TEST(GlobalMemory, EmptyMovableBlockIsDiscardedUntilReallocated) {
  // A zero-byte movable block has a handle but no storage: it locks to null and is flagged
  // discarded until GlobalReAlloc gives it 8 zeroed bytes under the same handle.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_TRUE(GlobalFlags(block) & GMEM_DISCARDED);
  ASSERT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[7], 0);
  EXPECT_FALSE(GlobalFlags(block) & GMEM_DISCARDED);
  // GlobalHandle maps a locked address back to the handle it came from.
  EXPECT_EQ(GlobalHandle(bytes), block) << "a locked address leads back to its handle";
  GlobalUnlock(block);
  GlobalFree(block);
}

}  // namespace
