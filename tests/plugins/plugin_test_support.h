// What the plug-in tests share: running test code as a plug-in's entry point, memory a plug-in
// could hand over that the engine cannot read, and a fixture that starts without plug-ins.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/runtime_string.h"
#include "platform/win32.h"
#include "plugins/plugin_loader.h"
#include "plugins/plugin_registry.h"
#include "ui/window_classes.h"

namespace plugintest {

inline std::string Text(const RuntimeString* s) {
  return std::string(StringCText(s), static_cast<size_t>(StringLength(s)));
}

inline std::function<void(PluginResolver)>& EntryBody() {
  static std::function<void(PluginResolver)> body;
  return body;
}

// Runs body as the entry point of a new plug-in (version 1 until it says otherwise).
inline PluginRecordNode* RunAsPlugin(std::function<void(PluginResolver)> body) {
  EntryBody() = std::move(body);
  return RunPluginEntry([](PluginResolver resolve) { EntryBody()(resolve); });
}

// A readable page followed by one that can't be read: records and texts placed at the end of
// the first run into the second.
class GuardedPage {
 public:
  static constexpr size_t Size = 4096;
  GuardedPage() {
    base_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * Size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old;
    VirtualProtect(base_ + Size, Size, PAGE_NOACCESS, &old);
  }
  ~GuardedPage() { VirtualFree(base_, 0, MEM_RELEASE); }
  GuardedPage(const GuardedPage&) = delete;
  GuardedPage& operator=(const GuardedPage&) = delete;

  // The last bytes of the readable page, filled with the text without its terminator.
  const char* Unterminated(const std::string& text) {
    char* at = base_ + Size - text.size();
    memcpy(at, text.data(), text.size());
    return at;
  }
  // An address whose next bytes can't be read.
  void* Unreadable() const { return base_ + Size; }
  // A record of which only the first readable bytes can be read.
  void* Straddling(size_t readable) const { return base_ + Size - readable; }

 private:
  char* base_;
};

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWindowClasses();
    ForgetPluginsForTesting();
  }
  void TearDown() override { ForgetPluginsForTesting(); }
};

}  // namespace plugintest
