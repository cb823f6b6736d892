// Thread, Semaphore and CriticalSection objects with real platform threads: a Thread's Run
// handler runs on a thread of its own and its object outlives it; semaphores and critical
// sections exclude other threads. Threads are ordered by semaphores, never by sleeping.
#include "threads/thread_classes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "core/runtime_string.h"
#include "tests/core/core_test_support.h"

namespace {

// What the Run handlers of the test's Worker class see and do.
struct Scene {
  // Each handler releases started once it is running; go is released by the test when a handler
  // may return. Both semaphores hold up to 100 counts.
  HANDLE started = CreateSemaphoreA(nullptr, 0, 100, nullptr);
  HANDLE go = CreateSemaphoreA(nullptr, 0, 100, nullptr);
  // These fields are atomic because they are written on worker threads and read on the main
  // thread.
  std::atomic<int> runs{0};
  std::atomic<RuntimeObject*> ranWith{nullptr};
  std::atomic<DWORD> handlerThread{0};
  std::atomic<DWORD> destructorThread{0};
  std::atomic<int> destroyed{0};
  ~Scene() {
    CloseHandle(started);
    CloseHandle(go);
  }
};
// A global, because the handlers are plain functions that receive only the object. It is set in
// SetUp and cleared in TearDown.
Scene* scene;

// Records what it was given, signals started, then blocks on go, so the test decides when the
// handler returns.
int32_t BlockingRun(RuntimeObject* self) {
  scene->runs++;
  scene->ranWith = self;
  scene->handlerThread = GetCurrentThreadId();
  ReleaseSemaphore(scene->started, 1, nullptr);
  WaitForSingleObject(scene->go, INFINITE);
  return 0;
}

// Makes and frees strings, as application code on a thread does.
int32_t AllocatingRun(RuntimeObject*) {
  // 2000 rounds of making and freeing strings keep the allocator busy while other threads use it.
  for (int round = 0; round < 2000; round++) StringRelease(StringFromCString("a string made on a thread"));
  return 0;
}

// Installed as the Worker destructor; it counts destructions and records the thread that runs
// them.
void CountDestruction(RuntimeObject*, ClassRecord*) {
  scene->destroyed++;
  scene->destructorThread = GetCurrentThreadId();
}

class ThreadClassesTest : public BalancedTest {
 protected:
  // The base class's SetUp runs first, and the Worker classes are made before the byte and object
  // baselines are taken.
  void SetUp() override {
    BalancedTest::SetUp();
    RegisterThreadClasses();
    blockingWorker_ = WorkerClass(BlockingRun);
    allocatingWorker_ = WorkerClass(AllocatingRun);
    // The classes stay; what the tests make must not.
    bytesBefore = SmallBytesInUse();
    objectsBefore = LiveObjectCount();
    // Points the handlers at this test's Scene.
    scene = &scene_;
  }
  void TearDown() override {
    // Every thread is collected before scene is cleared, so no handler or destructor runs against
    // a null scene.
    CollectAll();
    scene = nullptr;
  }

  // A class derived from Thread whose Run handler is the given function.
  static ClassRecord* WorkerClass(int32_t (*run)(RuntimeObject*)) {
    RuntimeString* name = StringFromCString("Worker");
    // Sized as a ThreadObject, so Worker instances carry the fields of Thread.
    ClassRecord* worker = NewClassRecord(name, sizeof(ThreadObject));
    StringRelease(name);
    worker->superclass = FindClassByName("Thread");
    worker->destructor = CountDestruction;
    RuntimeString* event = StringFromCString("Run");
    AddEventHandler(worker, event, reinterpret_cast<void*>(run), 0);
    StringRelease(event);
    return worker;
  }
  void Run(RuntimeObject* thread) {
    // Counts only threads started through this helper; tests that call threadRun directly on a
    // running object expect no new thread, and counting that call would make CollectAll wait
    // forever.
    threadRun(thread);
    started_++;
  }
  // Takes what ended threads handed back to the main thread, as the main loop does each turn,
  // until every started thread has ended.
  void CollectAll() {
    // ReleaseFinishedThreads returns how many ended threads it handed back; the loop yields until
    // that total reaches the number started.
    while (handedBack_ < started_) {
      handedBack_ += ReleaseFinishedThreads();
      std::this_thread::yield();
    }
  }

  ClassRecord* blockingWorker_ = nullptr;
  ClassRecord* allocatingWorker_ = nullptr;
  Scene scene_;
  int started_ = 0;
  int handedBack_ = 0;
};

TEST_F(ThreadClassesTest, RunCallsTheHandlerOnAThreadOfItsOwnWithTheObject) {
  RuntimeObject* worker = NewInstance(blockingWorker_);
  Run(worker);
  // Waits until the handler is actually running before looking at what it recorded.
  ASSERT_EQ(WaitForSingleObject(scene->started, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(scene->ranWith, worker);
  EXPECT_NE(scene->handlerThread, GetCurrentThreadId());
  // The running thread holds its own reference, so the count is 2.
  EXPECT_EQ(worker->count, 2) << "the thread's own reference";
  ReleaseSemaphore(scene->go, 1, nullptr);
  CollectAll();
  // Once the thread is handed back, only the test's reference remains.
  EXPECT_EQ(worker->count, 1);
  RuntimeUnlockObject(worker);
  ExpectBalanced();
}

TEST_F(ThreadClassesTest, TheObjectOutlivesItsLastApplicationReferenceUntilTheHandlerReturns) {
  RuntimeObject* worker = NewInstance(blockingWorker_);
  Run(worker);
  // After this unlock, only the thread's own reference keeps the worker alive.
  RuntimeUnlockObject(worker);
  ASSERT_EQ(WaitForSingleObject(scene->started, INFINITE), WAIT_OBJECT_0);
  // The handler is still blocked on go, so no thread has ended yet.
  EXPECT_EQ(ReleaseFinishedThreads(), 0);
  EXPECT_EQ(scene->destroyed, 0) << "alive while its handler runs";
  ReleaseSemaphore(scene->go, 1, nullptr);
  CollectAll();
  EXPECT_EQ(scene->destroyed, 1);
  // The last reference is dropped inside ReleaseFinishedThreads, which runs on the main thread.
  EXPECT_EQ(scene->destructorThread, GetCurrentThreadId()) << "destroyed on the main thread";
  ExpectBalanced();
}

TEST_F(ThreadClassesTest, RunWhileRunningDoesNothingAndRunAfterwardsStartsAgain) {
  RuntimeObject* worker = NewInstance(blockingWorker_);
  Run(worker);
  ASSERT_EQ(WaitForSingleObject(scene->started, INFINITE), WAIT_OBJECT_0);
  // Called directly rather than through Run, so started_ stays equal to the number of threads that
  // really started.
  threadRun(worker);
  EXPECT_EQ(worker->count, 2) << "no second thread took a reference";
  ReleaseSemaphore(scene->go, 1, nullptr);
  CollectAll();
  Run(worker);
  ASSERT_EQ(WaitForSingleObject(scene->started, INFINITE), WAIT_OBJECT_0);
  ReleaseSemaphore(scene->go, 1, nullptr);
  CollectAll();
  // One run for each completed start; the call made while running added none.
  EXPECT_EQ(scene->runs, 2);
  // A nil thread is accepted and does nothing.
  threadRun(nullptr);
  RuntimeUnlockObject(worker);
  ExpectBalanced();
}

TEST_F(ThreadClassesTest, AThreadWithoutAHandlerEndsAtOnce) {
  // The base Thread class has no Run handler, yet the thread still has to be handed back by
  // CollectAll.
  RuntimeObject* thread = NewInstance(FindClassByName("Thread"));
  Run(thread);
  CollectAll();
  EXPECT_EQ(thread->count, 1);
  RuntimeUnlockObject(thread);
  ExpectBalanced();
}

TEST_F(ThreadClassesTest, ThreadsAllocateAlongsideTheMainThread) {
  std::vector<RuntimeObject*> workers;
  // Four workers allocate at the same time as the main thread.
  for (int index = 0; index < 4; index++) {
    workers.push_back(NewInstance(allocatingWorker_));
    Run(workers.back());
  }
  // The main thread runs the same loop, passing a nil object.
  AllocatingRun(nullptr);
  CollectAll();
  for (RuntimeObject* worker : workers) RuntimeUnlockObject(worker);
  ExpectBalanced();
}

TEST_F(ThreadClassesTest, ASemaphoreIsTakenOnceUntilReleased) {
  RuntimeObject* semaphore = NewInstance(FindClassByName("Semaphore"));
  // The underlying handle, used to check the permit count directly.
  HANDLE handle = reinterpret_cast<SemaphoreObject*>(semaphore)->semaphore;
  ASSERT_NE(handle, nullptr);
  // The main thread takes the only permit.
  semaphore_signal(semaphore);
  std::promise<void> taken;
  std::future<void> takenLater = taken.get_future();
  // The other thread blocks inside its signal call until the main thread releases the permit.
  std::thread other([&] {
    semaphore_signal(semaphore);
    taken.set_value();
    semaphore_release(semaphore);
  });
  // The 50 ms wait only shows that the permit is not yet taken; the order itself is set by the
  // release below.
  EXPECT_EQ(takenLater.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
      << "the second Signal waits while the first holds it";
  semaphore_release(semaphore);
  takenLater.wait();
  other.join();
  semaphore_release(semaphore);  // a release beyond its one permit changes nothing
  semaphore_signal(semaphore);
  // After the signal, no permit is left, so a zero-wait attempt times out.
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT) << "one permit only";
  RuntimeUnlockObject(semaphore);
  // Unlocking the object closes its handle, so waiting on the handle now fails.
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED) << "closed with its object";
  ExpectBalanced();
}

TEST_F(ThreadClassesTest, ACriticalSectionIsEnteredAgainByItsOwnerAndExcludesOthers) {
  RuntimeObject* section = NewInstance(FindClassByName("CriticalSection"));
  CRITICAL_SECTION* lock = &reinterpret_cast<CriticalSectionObject*>(section)->section;
  // The attempt runs on a new thread, because the owner itself could always enter again.
  auto othersCanEnter = [&] {
    bool entered = false;
    std::thread([&] {
      entered = TryEnterCriticalSection(lock) != FALSE;
      if (entered) LeaveCriticalSection(lock);
    }).join();
    return entered;
  };
  // Entered twice, so it must be left twice before any other thread can enter.
  criticalsection_enter(section);
  criticalsection_enter(section);
  criticalsection_leave(section);
  EXPECT_FALSE(othersCanEnter()) << "entered twice, left once";
  criticalsection_leave(section);
  EXPECT_TRUE(othersCanEnter());

  long counter = 0;  // plain: only the critical section keeps the sum exact
  std::vector<std::thread> threads;
  for (int index = 0; index < 4; index++)
    threads.emplace_back([&] {
      for (int step = 0; step < 5000; step++) {
        criticalsection_enter(section);
        counter = counter + 1;
        criticalsection_leave(section);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, 4 * 5000);
  // The section is unlocked only after every thread has been joined.
  RuntimeUnlockObject(section);
  ExpectBalanced();
}

}  // namespace
