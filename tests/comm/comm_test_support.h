// Shared by the socket and serial tests: a record of the events raised, subclasses whose
// handlers write it, and a message loop run until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/class_registry.h"
#include "core/runtime_string.h"
#include "loader/main_loop.h"
#include "platform/testing/testing.h"

namespace commtest {

inline std::vector<std::pair<RuntimeObject*, std::string>>& Raised() {
  static std::vector<std::pair<RuntimeObject*, std::string>> raised;
  return raised;
}

// The events raised on one object, in order.
inline std::vector<std::string> RaisedOn(RuntimeObject* object) {
  std::vector<std::string> names;
  for (const auto& [target, name] : Raised())
    if (target == object) names.push_back(name);
  return names;
}

inline bool WasRaised(RuntimeObject* object, const std::string& name) {
  for (const auto& [target, raised] : Raised())
    if (target == object && raised == name) return true;
  return false;
}

// A handler that records its event; one instantiation per event name.
template <const char* Name>
int32_t Record(RuntimeObject* object) {
  Raised().emplace_back(object, Name);
  return 0;
}

inline void AddHandler(ClassRecord* classRecord, const char* name, int32_t (*handler)(RuntimeObject*)) {
  RuntimeString* text = StringFromCString(name);
  AddEventHandler(classRecord, text, CodeAddress(handler), 0);
  StringRelease(text);
}

// Runs the message loop as the main loop does, each dispatched message followed by its serial
// and socket polls, until the condition holds; false when it still does not after the timeout
// (a guard against a hang, generous for a busy machine).
inline bool PumpUntil(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // A timer wakes the wait now and then, so that the deadline is seen.
  UINT_PTR wake = SetTimer(nullptr, 0, 5, nullptr);
  bool met = false;
  kwtesting::PumpMessages([&] {
    if (TheMainLoopHooks().pollSerialPorts) TheMainLoopHooks().pollSerialPorts();
    if (TheMainLoopHooks().pollSockets) TheMainLoopHooks().pollSockets();
    met = condition();
    return met || std::chrono::steady_clock::now() > deadline;
  });
  KillTimer(nullptr, wake);
  return met;
}

// Delivers what is waiting now, without waiting for more, with the polls after it.
inline void Settle() {
  for (int round = 0; round < 2; round++) {
    kwtesting::PumpMessages();
    if (TheMainLoopHooks().pollSerialPorts) TheMainLoopHooks().pollSerialPorts();
    if (TheMainLoopHooks().pollSockets) TheMainLoopHooks().pollSockets();
  }
}

}  // namespace commtest
