// An application whose only activity is a Timer firing every second, with a window open: the
// main loop runs for ten seconds, and the processor time it used is reported as a share of one
// core (cpu_percent) beside the number of times the timer fired (firings).
#include <benchmark/benchmark.h>
#include <time.h>

#include "controls/timer.h"
#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/main_loop.h"

namespace {

int firings;

void CountFiring(RuntimeObject*) { firings++; }

double ProcessSeconds() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double WallSeconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void IdleTimerApplication(benchmark::State& state) {
  RegisterTimerClass();
  ClassRecord* counting = NewClassRecord(nullptr, FindClassByName("Timer")->instanceSize);
  counting->superclass = FindClassByName("Timer");
  RuntimeString* action = StringFromCString("Action");
  AddEventHandler(counting, action, CodeAddress(CountFiring), 0);
  StringRelease(action);
  // The window system is not part of this program: a language window counts as open.
  TheMainLoopHooks().anyLanguageWindow = [] { return true; };
  const double seconds = static_cast<double>(state.range(0));
  for (auto _ : state) {
    firings = 0;
    RuntimeObject* timer = NewInstance(counting);
    timerPeriodSetter(timer, 0, 1000);
    timerModeSetter(timer, 0, 2);
    const double startProcess = ProcessSeconds();
    const double startWall = WallSeconds();
    while (WallSeconds() - startWall < seconds) RunLoopIteration();
    const double used = ProcessSeconds() - startProcess;
    const double elapsed = WallSeconds() - startWall;
    RuntimeUnlockObject(timer);
    state.counters["cpu_percent"] = 100.0 * used / elapsed;
    state.counters["firings"] = firings;
  }
  TheMainLoopHooks().anyLanguageWindow = nullptr;
}
BENCHMARK(IdleTimerApplication)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
