// Threads and semaphores of the layer: CreateThread with its handle, suspension and exit code,
// and semaphores that block and wake real threads. Threads are ordered by the objects under
// test, never by sleeping.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/win32.h"

namespace {

// State that a test shares with the threads it starts, passed to each routine as its LPVOID
// parameter.
struct Shared {
  HANDLE semaphore = nullptr;
  // A second semaphore, used only by WaitStepAndSignal to report that it ran when no thread handle
  // is left to wait on.
  HANDLE done = nullptr;
  // Atomic because worker threads increment it while the test thread reads it, as in the blocking
  // test that checks it is still 0.
  std::atomic<int> steps{0};
  DWORD threadId = 0;
  long counter = 0;  // plain: only the semaphore keeps the sum exact
};

// Records which thread ran it and returns 42, the exit code the first test reads back through
// GetExitCodeThread.
DWORD WINAPI RecordAndReturn(LPVOID parameter) {
  auto* shared = static_cast<Shared*>(parameter);
  shared->threadId = GetCurrentThreadId();
  shared->steps++;
  return 42;
}

// Returns 1 if the wait fails, so the failure shows in the exit code. On success it gives the unit
// back, leaving the semaphore at the count it found.
DWORD WINAPI TakeSemaphoreThenStep(LPVOID parameter) {
  auto* shared = static_cast<Shared*>(parameter);
  if (WaitForSingleObject(shared->semaphore, INFINITE) != WAIT_OBJECT_0) return 1;
  shared->steps++;
  ReleaseSemaphore(shared->semaphore, 1, nullptr);
  return 0;
}

// Blocks until the test releases semaphore, then reports through done. The test waits on done
// because it has already closed this thread's handle.
DWORD WINAPI WaitStepAndSignal(LPVOID parameter) {
  auto* shared = static_cast<Shared*>(parameter);
  WaitForSingleObject(shared->semaphore, INFINITE);
  shared->steps++;
  ReleaseSemaphore(shared->done, 1, nullptr);
  return 0;
}

// Each of 2000 rounds reads counter and writes it back in two steps. Without mutual exclusion two
// threads could read the same value and lose an increment.
DWORD WINAPI CountUnderSemaphore(LPVOID parameter) {
  auto* shared = static_cast<Shared*>(parameter);
  for (int step = 0; step < 2000; step++) {
    WaitForSingleObject(shared->semaphore, INFINITE);
    long read = shared->counter;
    shared->counter = read + 1;
    ReleaseSemaphore(shared->semaphore, 1, nullptr);
  }
  return 0;
}

TEST(ThreadTest, RunsItsRoutineAndSignalsItsHandleWhenDone) {
  Shared shared;
  DWORD id = 0;
  // id receives the new thread's identifier, which RecordAndReturn must see as its own
  // GetCurrentThreadId.
  HANDLE thread = CreateThread(nullptr, 0, RecordAndReturn, &shared, 0, &id);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "an ended thread stays signalled";
  EXPECT_EQ(shared.steps, 1);
  EXPECT_EQ(shared.threadId, id);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  // After the first close the handle is gone. A second close fails, and waiting on it fails with
  // ERROR_INVALID_HANDLE instead of reporting the ended thread.
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_FALSE(CloseHandle(thread)) << "closed already";
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // A null start routine makes CreateThread fail without creating a thread.
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

TEST(ThreadTest, ASuspendedThreadWaitsForResume) {
  Shared shared;
  // Created suspended with a 64 KB stack request. The 20 ms wait must time out because the routine
  // has not run.
  HANDLE thread = CreateThread(nullptr, 64 * 1024, RecordAndReturn, &shared, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(shared.steps, 0);
  // ResumeThread returns the suspend count from before the call: 1 left by CREATE_SUSPENDED, then
  // 0 once the thread has ended.
  EXPECT_EQ(ResumeThread(thread), 1u);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(shared.steps, 1);
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
}

TEST(ThreadTest, ClosingTheHandleLeavesTheThreadRunning) {
  Shared shared;
  shared.semaphore = CreateSemaphoreA(nullptr, 0, 1, nullptr);
  shared.done = CreateSemaphoreA(nullptr, 0, 1, nullptr);
  // The thread blocks on a semaphore created with count 0, so it cannot have finished before its
  // handle is closed.
  HANDLE thread = CreateThread(nullptr, 0, WaitStepAndSignal, &shared, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(CloseHandle(thread));
  ReleaseSemaphore(shared.semaphore, 1, nullptr);
  ASSERT_EQ(WaitForSingleObject(shared.done, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(shared.steps, 1);
  CloseHandle(shared.semaphore);
  CloseHandle(shared.done);
}

TEST(SemaphoreTest, CountsBetweenZeroAndItsMaximum) {
  // Initial count 1, maximum 1: one wait takes it to 0, after which both the zero-timeout and the
  // 10 ms waits time out.
  HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 1, nullptr);
  ASSERT_NE(semaphore, nullptr);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(semaphore, 10), WAIT_TIMEOUT);
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 0);
  previous = -1;
  // Releasing from 1 would pass the maximum of 1, so the call fails and leaves previous untouched.
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, &previous)) << "past the maximum";
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
  EXPECT_EQ(previous, -1);
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0) << "the failed release changed nothing";
  EXPECT_TRUE(CloseHandle(semaphore));
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // Each pair is {initial, maximum}: a negative initial count, an initial count above the maximum,
  // and a maximum of 0 or below are all rejected.
  const LONG kInvalid[][2] = {{-1, 1}, {2, 1}, {0, 0}, {0, -1}};
  for (const auto& counts : kInvalid) {
    EXPECT_EQ(CreateSemaphoreA(nullptr, counts[0], counts[1], nullptr), nullptr) << counts[0] << " of " << counts[1];
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
}

TEST(SemaphoreTest, AHeldSemaphoreBlocksAnotherThreadUntilReleased) {
  Shared shared;
  shared.semaphore = CreateSemaphoreA(nullptr, 1, 1, nullptr);
  // The test thread takes the only unit first, so the new thread's wait blocks and steps stays 0
  // through the 50 ms timeout.
  ASSERT_EQ(WaitForSingleObject(shared.semaphore, INFINITE), WAIT_OBJECT_0);
  HANDLE thread = CreateThread(nullptr, 0, TakeSemaphoreThenStep, &shared, 0, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT) << "blocked while this thread holds it";
  EXPECT_EQ(shared.steps, 0);
  // Releasing hands the unit to the waiting thread, which steps once and releases it again.
  ReleaseSemaphore(shared.semaphore, 1, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(shared.steps, 1);
  CloseHandle(thread);
  CloseHandle(shared.semaphore);
}

TEST(SemaphoreTest, ExcludesThreadsUnderContention) {
  Shared shared;
  shared.semaphore = CreateSemaphoreA(nullptr, 1, 1, nullptr);
  std::vector<HANDLE> threads;
  // Four threads each add 2000 under a semaphore of count 1, so the total is 4 * 2000 = 8000 only
  // if no update was lost.
  for (int index = 0; index < 4; index++)
    threads.push_back(CreateThread(nullptr, 0, CountUnderSemaphore, &shared, 0, nullptr));
  for (HANDLE thread : threads) {
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
  }
  EXPECT_EQ(shared.counter, 4 * 2000);
  CloseHandle(shared.semaphore);
}

TEST(SemaphoreTest, ANameSharesOneSemaphoreWhileAHandleIsOpen) {
  // Created new, with count 0 and maximum 2.
  HANDLE first = CreateSemaphoreA(nullptr, 0, 2, "kw semaphore");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // The same name opens the existing object: the call returns a distinct handle, sets
  // ERROR_ALREADY_EXISTS and ignores its own initial count of 2.
  HANDLE second = CreateSemaphoreA(nullptr, 2, 2, "kw semaphore");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_NE(first, second);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT) << "the first creation's count";
  // A release through first lets a wait through second succeed, so both handles share one count.
  ReleaseSemaphore(first, 1, nullptr);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  // Only the letter case differs, yet this creates a separate semaphore.
  HANDLE other = CreateSemaphoreA(nullptr, 1, 1, "KW SEMAPHORE");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "names compare exactly";
  CloseHandle(first);
  CloseHandle(second);
  CloseHandle(other);
  // Once all three handles are closed the name is free again, and this creates a fresh semaphore
  // with its own count of 1.
  HANDLE again = CreateSemaphoreA(nullptr, 1, 1, "kw semaphore");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "a new one once every handle was closed";
  EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
  CloseHandle(again);
}

}  // namespace
