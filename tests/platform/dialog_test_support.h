// Shared by the message box, dialog manager and common dialog tests: a visible owner window, and
// scripts of a person's actions run on the dialog that is up, one step each time the dialog's
// modal loop finds nothing to do. A script that runs out leaves the dialog to end itself as
// unanswered, so a wrong step fails the test rather than hanging it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/window_test_support.h"

namespace dialogtest {

using namespace windowtest;

// A step acts on the front dialog; one that answers false is not done yet and is asked again
// after the loop has waited (for a timer, say).
using Step = std::function<bool(HWND dialog)>;

// Steps of a script.
inline Step Act(std::function<void(HWND)> action) {
  return [=](HWND dialog) {
    action(dialog);
    return true;
  };
}
inline Step Press(int key, unsigned modifiers = kwtesting::NoModifier) {
  return Act([=](HWND) { kwtesting::PressKey(key, modifiers); });
}
inline Step Type(std::string text) {
  return Act([=](HWND) { EXPECT_TRUE(kwtesting::TypeText(text)) << text; });
}
inline Step ClickOn(std::string text) {
  return Act([=](HWND dialog) {
    HWND control = kwtesting::FindControl(dialog, text);
    ASSERT_NE(control, nullptr) << text;
    kwtesting::ClickWindow(control);
  });
}
inline Step ClickItem(int id) {
  return Act([=](HWND dialog) {
    HWND control = GetDlgItem(dialog, id);
    ASSERT_NE(control, nullptr) << id;
    kwtesting::ClickWindow(control);
  });
}
// Looks at the dialog without acting (the next step follows at once).
inline Step Check(std::function<void(HWND)> look) { return Act(std::move(look)); }
// Waits until the condition holds.
inline Step WaitUntil(std::function<bool(HWND)> condition) { return condition; }

class DialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    owner_ = CreateAt(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 100, 80, 600, 400);
    ASSERT_NE(owner_, nullptr);
    kwtesting::PumpMessages();
  }

  void TearDown() override {
    kwtesting::SetIdleHandler(nullptr);
    WindowTest::TearDown();
  }

  // Runs the steps, one each time a loop goes idle while a dialog is up; steps that only look
  // are followed at once by the next.
  void Script(std::vector<Step> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    dialogsSeen_.clear();
    kwtesting::SetIdleHandler([this] {
      HWND dialog = kwtesting::FrontDialog();
      if (dialog == nullptr || next_ >= steps_.size()) return false;
      if (dialogsSeen_.empty() || dialogsSeen_.back() != dialog) dialogsSeen_.push_back(dialog);
      if (!steps_[next_](dialog)) return false;
      next_++;
      return true;
    });
  }

  bool ScriptFinished() const { return next_ == steps_.size(); }

  HWND owner_ = nullptr;
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::vector<HWND> dialogsSeen_;
};

// The pixels of a window that have a colour.
inline int CountPixels(HWND window, uint32_t colour) {
  RECT client;
  GetClientRect(window, &client);
  int count = 0;
  for (int y = 0; y < client.bottom; y++)
    for (int x = 0; x < client.right; x++) {
      uint32_t pixel = 0;
      if (kwtesting::ReadWindowPixel(window, x, y, &pixel) && pixel == colour) count++;
    }
  return count;
}

}  // namespace dialogtest
