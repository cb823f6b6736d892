// The script runner: one step at a time from the idle handler of the application's thread.
// A step that acts (input queued, a key pressed) hands the loop back so that the application
// handles what it did; the next step starts the next time the application is idle. A step that
// waits declines, and a timer descriptor in the message wait wakes the loop to look again.
#include "platform/script/script_runner.h"

#include <strings.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/kernel/exit_status.h"
#include "platform/kernel/process.h"
#include "platform/kernel/time.h"
#include "platform/script/script.h"
#include "platform/script/script_targets.h"
#include "platform/testing/menu_walk.h"
#include "platform/testing/testing.h"
#include "platform/user/keyboard.h"
#include "platform/user/message_queue.h"

namespace kwscript {

namespace {

constexpr int64_t DefaultTimeout = 10000;
// How often a waiting step looks again when nothing else wakes the loop.
constexpr int LookAgainMilliseconds = 20;
// After the last step, how long the application may take to end by itself (a script that ends
// by choosing Quit) before a run without a person ends it.
constexpr uint64_t EndGraceMilliseconds = 3000;

enum class Progress { Done, DoneActed, Pending, PendingActed, Failed };

class Runner {
 public:
  Runner(std::string name, Script script, std::filesystem::path folder)
      : name_(std::move(name)), script_(std::move(script)), folder_(std::move(folder)) {}

  void Install() {
    wake_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (wake_ >= 0)
      kwplatform::WatchDescriptor(wake_, POLLIN, [](int descriptor, short) {
        uint64_t expirations;
        while (read(descriptor, &expirations, sizeof expirations) > 0) {
        }
      });
    kwplatform::MessageQueue::ForCurrentThread()->SetIdleHandler([this] { return Idle(); });
    kwplatform::SetExitFilter(&Runner::FilterExit);
  }

  bool Unfinished() const { return next_ < script_.steps.size(); }

  // The process is ending: a normal end before the last step is a failed script. Other
  // statuses (a load failure, an unhandled exception) tell more, and stay.
  unsigned ApplicationEnded(unsigned status) {
    // A menu item chosen may end the application before the menu loop's end is seen (Quit):
    // the step did what it was for.
    if (Unfinished() && walk_ && walk_->Decided() && walk_->Outcome() == kwtesting::MenuChoice::Chosen) next_++;
    if (!Unfinished() || status != kwplatform::ExitNormal) return status;
    Report(script_.steps[next_], "the application ended before this step was done");
    return kwplatform::ExitScriptFailed;
  }

  static unsigned FilterExit(unsigned status);

 private:
  bool Idle() {
    for (;;) {
      if (!Unfinished()) return AfterTheLastStep();
      Step& step = script_.steps[next_];
      if (!started_) Begin(step);
      reason_.clear();
      Progress progress = Perform(step);
      switch (progress) {
        case Progress::Done:
        case Progress::DoneActed:
          next_++;
          started_ = false;
          if (progress == Progress::DoneActed) return true;
          continue;
        case Progress::PendingActed:
          return true;
        case Progress::Pending:
          if (step.kind != StepKind::WaitTime && Now() - stepStart_ >= static_cast<uint64_t>(timeout_))
            Fail(step, "timed out after " + std::to_string(timeout_) + " ms: " + reason_);
          WakeIn(LookAgainMilliseconds);
          return false;
        case Progress::Failed:
          Fail(step, reason_);
      }
    }
  }

  void Begin(const Step& step) {
    started_ = true;
    stepStart_ = Now();
    walk_.reset();
    fprintf(stderr, "%s:%d: %s\n", name_.c_str(), step.line, step.source.c_str());
    fflush(stderr);
  }

  Progress Perform(const Step& step) {
    switch (step.kind) {
      case StepKind::WaitWindow:
        return WaitForWindow(step);
      case StepKind::WaitTime:
        return Now() - stepStart_ >= static_cast<uint64_t>(step.number) ? Progress::Done : Progress::Pending;
      case StepKind::WaitIdle:
        return Progress::Done;
      case StepKind::Timeout:
        timeout_ = step.number;
        return Progress::Done;
      case StepKind::Click:
      case StepKind::DoubleClick:
        return ClickTarget(step);
      case StepKind::Type:
        return TypeText(step.text);
      case StepKind::Key:
        for (const KeyPress& key : step.keys) kwtesting::PressKey(key.virtualKey, key.modifiers);
        return Progress::DoneActed;
      case StepKind::Menu:
        return ChooseFromMenu(step);
      case StepKind::Answer:
        return AnswerDialog(step);
      case StepKind::AnswerFile:
        return AnswerFileDialog(step);
      case StepKind::Screenshot:
      case StepKind::ScreenshotScreen:
        return SaveScreenshot(step);
      case StepKind::ExpectText:
        return ExpectText(step);
      case StepKind::ExpectPixel:
        return ExpectPixel(step);
    }
    return Failure("a step this engine does not know");
  }

  Progress WaitForWindow(const Step& step) {
    HWND window = FindTopLevelWindow(step.text);
    if (window == nullptr) return Waiting("no window \"" + step.text + "\" appeared");
    current_ = window;
    return Progress::Done;
  }

  // A person's clicks at one place are seconds apart, never a double click unless meant: a
  // click waits until the double-click time has passed since the script's last one.
  Progress ClickTarget(const Step& step) {
    if (Now() - lastClick_ <= GetDoubleClickTime()) return Waiting("the last click was too recent");
    lastClick_ = Now();
    POINT point;
    std::string problem;
    if (!TargetPoint(CurrentWindow(current_), step.target, &point, &problem)) return Failure(problem);
    int clicks = step.kind == StepKind::DoubleClick ? 2 : 1;
    for (int click = 0; click < clicks; click++) kwtesting::Click(point.x, point.y);
    return Progress::DoneActed;
  }

  Progress TypeText(const std::string& text) {
    if (!Typeable(text)) return Progress::Failed;
    kwtesting::TypeText(text);
    return text.empty() ? Progress::Done : Progress::DoneActed;
  }

  // Whether every character has a key; otherwise the reason names the first that has none.
  bool Typeable(const std::string& text) {
    for (char character : text) {
      int key;
      bool shift;
      if (!kwplatform::KeyForCharacter(character, &key, &shift)) {
        reason_ = std::string("no key of the keyboard types the character '") + character + "'";
        return false;
      }
    }
    return true;
  }

  // F10 opens the current window's bar; the walk then presses one key each time the menu loop
  // is idle, and the step is done once the loop has closed.
  Progress ChooseFromMenu(const Step& step) {
    kwtesting::MenuLoopDescription loop = kwtesting::DescribeMenuLoop();
    if (!walk_) {
      if (loop.running) return Waiting("another menu was open");
      HWND window = CurrentWindow(current_);
      if (window == nullptr) return Failure("no window is open");
      if (GetMenu(window) == nullptr) return Failure("the window \"" + WindowText(window) + "\" has no menu bar");
      walk_ = std::make_unique<kwtesting::MenuWalk>(step.path, false);
      kwtesting::PressKey(VK_F10);
      return Progress::PendingActed;
    }
    if (loop.running) return walk_->Step() ? Progress::PendingActed : Progress::Pending;
    if (!walk_->Decided()) return Waiting("the menu bar did not open");
    switch (walk_->Outcome()) {
      case kwtesting::MenuChoice::Chosen:
        return Progress::Done;
      case kwtesting::MenuChoice::Grey:
        return Failure("the item is disabled");
      default:
        return Failure("the menus have no item at that path");
    }
  }

  Progress AnswerDialog(const Step& step) {
    HWND dialog = kwtesting::FrontDialog();
    if (dialog == nullptr) return Waiting("no message box or dialog appeared");
    HWND button = kwtesting::FindControl(dialog, step.text);
    if (button == nullptr)
      return Waiting("the dialog \"" + WindowText(dialog) + "\" has no button \"" + step.text + "\"");
    POINT point;
    std::string problem;
    if (!ControlPoint(button, nullptr, &point, &problem)) return Failure(problem);
    if (Now() - lastClick_ <= GetDoubleClickTime()) return Waiting("the last click was too recent");
    lastClick_ = Now();
    kwtesting::Click(point.x, point.y);
    return Progress::DoneActed;
  }

  // Types the path into the dialog's file name field, in place of what it holds, and presses
  // Enter, as a person would.
  Progress AnswerFileDialog(const Step& step) {
    HWND dialog = kwtesting::FrontDialog();
    HWND field = dialog ? FindControlByClass(dialog, "Edit", 1) : nullptr;
    if (field == nullptr) return Waiting("no file dialog appeared");
    POINT point;
    std::string problem;
    if (!ControlPoint(field, nullptr, &point, &problem)) return Failure(problem);
    if (!Typeable(step.text)) return Progress::Failed;
    kwtesting::Click(point.x, point.y);
    kwtesting::PressKey(VK_END);
    kwtesting::PressKey(VK_HOME, kwtesting::ShiftKey);
    kwtesting::TypeText(step.text);
    kwtesting::PressKey(VK_RETURN);
    return Progress::DoneActed;
  }

  Progress SaveScreenshot(const Step& step) {
    std::filesystem::path path = folder_ / step.text;
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (step.kind == StepKind::ScreenshotScreen) {
      if (!kwtesting::SaveScreenPng(path.string())) return Failure("could not write " + path.string());
      return Progress::Done;
    }
    HWND window = CurrentWindow(current_);
    if (window == nullptr) return Failure("no window is open");
    if (!kwtesting::SaveWindowPng(window, path.string())) return Failure("could not write " + path.string());
    return Progress::Done;
  }

  Progress ExpectText(const Step& step) {
    HWND window = CurrentWindow(current_);
    std::string problem;
    HWND found = TargetWindow(window, step.target, &problem);
    if (found == nullptr) return Failure(problem);
    std::string text = WindowText(found);
    if (text != step.text) return Failure("the text is \"" + text + "\", not \"" + step.text + "\"");
    return Progress::Done;
  }

  Progress ExpectPixel(const Step& step) {
    HWND window = CurrentWindow(current_);
    if (window == nullptr) return Failure("no window is open");
    uint32_t pixel = 0;
    int x = static_cast<int>(step.number);
    if (!kwtesting::ReadWindowPixel(window, x, step.y, &pixel))
      return Failure("the point (" + std::to_string(x) + ", " + std::to_string(step.y) +
                     ") is outside the client area of \"" + WindowText(window) + "\"");
    if (pixel != step.colour) return Failure("the pixel is " + ColourText(pixel) + ", not " + ColourText(step.colour));
    return Progress::Done;
  }

  // The application goes on after the last step. Without a person to use it, it is given a
  // while to end by itself; then it is asked to quit (WM_QUIT, as the end of a session asks),
  // so that it closes its windows and files; and if even that does not end it, the run ends.
  bool AfterTheLastStep() {
    if (endDeadline_ == 0) endDeadline_ = Now() + EndGraceMilliseconds;
    if (Now() < endDeadline_) {
      WakeIn(static_cast<int>(endDeadline_ - Now()) + 1);
      return false;
    }
    if (!quitPosted_) {
      fprintf(stderr, "%s: the script has ended and the application is still running: it is asked to quit\n",
              name_.c_str());
      quitPosted_ = true;
      endDeadline_ = Now() + EndGraceMilliseconds;
      PostQuitMessage(0);
      return true;
    }
    fprintf(stderr, "%s: the application did not quit: the run ends here\n", name_.c_str());
    kwplatform::SetExitFilter(nullptr);
    ExitProcess(kwplatform::ExitNormal);
    return false;
  }

  Progress Waiting(const std::string& reason) {
    reason_ = reason;
    return Progress::Pending;
  }

  Progress Failure(const std::string& reason) {
    reason_ = reason;
    return Progress::Failed;
  }

  void Report(const Step& step, const std::string& reason) {
    fprintf(stderr, "kwrun: %s:%d: %s: %s\n", name_.c_str(), step.line, step.source.c_str(), reason.c_str());
    fflush(stderr);
  }

  [[noreturn]] void Fail(const Step& step, const std::string& reason) {
    Report(step, reason);
    kwplatform::SetExitFilter(nullptr);
    ExitProcess(kwplatform::ExitScriptFailed);
    __builtin_unreachable();
  }

  void WakeIn(int milliseconds) {
    if (wake_ < 0) return;
    itimerspec when = {};
    when.it_value.tv_sec = milliseconds / 1000;
    when.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000 + 1;
    timerfd_settime(wake_, 0, &when, nullptr);
  }

  static uint64_t Now() { return kwplatform::MonotonicMilliseconds(); }

  static std::string ColourText(uint32_t pixel) {
    char text[16];
    snprintf(text, sizeof text, "#%06X", pixel & 0xFFFFFF);
    return text;
  }

  std::string name_;
  Script script_;
  std::filesystem::path folder_;
  size_t next_ = 0;
  bool started_ = false;
  uint64_t stepStart_ = 0;
  int64_t timeout_ = DefaultTimeout;
  std::string reason_;
  HWND current_ = nullptr;
  std::unique_ptr<kwtesting::MenuWalk> walk_;
  uint64_t endDeadline_ = 0;
  bool quitPosted_ = false;
  uint64_t lastClick_ = 0;
  int wake_ = -1;
};

// The one script of the process.
Runner* runner;

unsigned Runner::FilterExit(unsigned status) { return runner ? runner->ApplicationEnded(status) : status; }

}  // namespace

bool StartScript(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    fprintf(stderr, "kwrun: %s: the script cannot be read\n", path.c_str());
    return false;
  }
  // One byte more than a script may have, so that a larger file is reported as such.
  std::string text(MaximumScriptBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));
  if (file.bad()) {
    fprintf(stderr, "kwrun: %s: the script cannot be read\n", path.c_str());
    return false;
  }
  Script script = ParseScript(text);
  if (script.Failed()) {
    fprintf(stderr, "kwrun: %s:%d: %s\n", path.c_str(), script.errorLine, script.error.c_str());
    return false;
  }
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  // Screenshots are written relative to the folder kwrun was started in, whatever folder the
  // application moves to.
  runner = new Runner(path, std::move(script), folder);
  runner->Install();
  return true;
}

}  // namespace kwscript
