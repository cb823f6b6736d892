// Timer: fired by the main loop once its Period has passed since the last firing or since its
// Mode was set; Mode 1 fires once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/timer.h"
#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/main_loop.h"
#include "platform/testing/testing.h"

namespace {

std::vector<std::string> fired;
RuntimeObject* releasedByAction;  // a timer that the next Action lets go of

int32_t NoteAction(RuntimeObject* timer) {
  fired.push_back(std::to_string(timerPeriodGetter(timer, 0)));
  RuntimeObject* released = releasedByAction;
  releasedByAction = nullptr;
  RuntimeUnlockObject(released);
  return 0;
}

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTimerClass();
    if (loggingTimer == nullptr) {
      ClassRecord* timer = FindClassByName("Timer");
      loggingTimer = NewClassRecord(nullptr, timer->instanceSize);
      loggingTimer->superclass = timer;
      RuntimeString* action = StringFromCString("Action");
      AddEventHandler(loggingTimer, action, CodeAddress(NoteAction), 0);
      StringRelease(action);
    }
    fired.clear();
    releasedByAction = nullptr;
    At(100000);
  }
  void TearDown() override {
    for (RuntimeObject* timer : timers) RuntimeUnlockObject(timer);
    kwtesting::ReleaseTickCount();
  }

  // A timer whose Action notes its period, set going at the current time.
  RuntimeObject* Start(int32_t mode, int32_t period) {
    RuntimeObject* timer = NewInstance(loggingTimer);
    timerPeriodSetter(timer, 0, period);
    timerModeSetter(timer, 0, mode);
    timers.push_back(timer);
    return timer;
  }

  // One loop turn at a tick count.
  void At(uint32_t now) {
    kwtesting::FreezeTickCount(now);
    RunLoopIteration();
  }

  std::vector<std::string> Fired() {
    std::vector<std::string> result = fired;
    fired.clear();
    return result;
  }

  std::vector<RuntimeObject*> timers;
  static inline ClassRecord* loggingTimer = nullptr;
};

TEST_F(TimerTest, SingleShotFiresOnceAfterItsPeriod) {
  RuntimeObject* timer = Start(1, 500);
  At(100499);
  EXPECT_TRUE(Fired().empty());
  At(100500);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"500"}));
  EXPECT_EQ(timerModeGetter(timer, 0), 0) << "a single shot turns itself off";
  At(101500);
  EXPECT_TRUE(Fired().empty());
}

TEST_F(TimerTest, RepeatingTimersFireEveryPeriodFromTheirLastFiring) {
  Start(2, 300);
  Start(-1, 0);   // any mode but 0 and 1 repeats; a period of 0 fires whenever the tick moves
  Start(5, -20);  // a negative period is due at once, like 0
  At(100000);     // the tick has not moved since the last check: nothing
  EXPECT_TRUE(Fired().empty());
  At(100010);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"-20", "0"})) << "newest first";
  At(100300);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"-20", "0", "300"}));
  At(100500);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"-20", "0"}));
  At(100600);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"-20", "0", "300"}));
}

TEST_F(TimerTest, ModeRestartsThePeriodAndPeriodDoesNot) {
  RuntimeObject* timer = Start(2, 500);
  At(100400);
  timerModeSetter(timer, 0, 2);  // the period starts again at 100400
  At(100600);
  EXPECT_TRUE(Fired().empty());
  At(100900);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"500"}));
  timerPeriodSetter(timer, 0, 100);  // the last firing at 100900 still counts
  At(101000);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"100"}));
  timerModeSetter(timer, 0, 0);
  At(105000);
  EXPECT_TRUE(Fired().empty());
}

TEST_F(TimerTest, ActionMayReleaseTheTimerThatWouldFireNext) {
  RuntimeObject* older = Start(2, 100);
  Start(2, 100);  // newest: fires first, and lets the older one go
  timers.erase(timers.begin());
  releasedByAction = older;
  At(100100);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"100"})) << "the released timer did not fire";
  At(100200);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"100"}));
}

}  // namespace
