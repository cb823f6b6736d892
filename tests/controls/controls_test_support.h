// What the control tests share: project classes for each built-in control (subclasses whose
// events write a log), window description blocks of them, and a shown, active window made from
// one, closed after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/check_box.h"
#include "controls/group_box.h"
#include "controls/line.h"
#include "controls/popup_menu.h"
#include "controls/push_button.h"
#include "controls/radio_button.h"
#include "controls/shapes.h"
#include "controls/static_text.h"
#include "controls/timer.h"
#include "platform/testing/testing.h"
#include "tests/ui/window_test_support.h"
#include "ui/control_services.h"
#include "ui/control_table.h"
#include "ui/window_properties.h"
#include "ui/window_services.h"

namespace controlstest {

using uitest::Log;
using windowtest::ControlDescription;
using windowtest::Pairs;
using windowtest::Place;
using windowtest::WindowBlock;

// The control's name, for the log.
inline std::string NameOf(RuntimeObject* control) { return StringCText(AsControl(control)->name); }

// A handler that writes the control's name and the event's.
template <const char* Event>
int32_t LogEvent(RuntimeObject* control) {
  Log().push_back(NameOf(control) + " " + Event);
  return 0;
}
inline constexpr char Action[] = "Action", Change[] = "Change", Opened[] = "Open", Closed[] = "Close";

class ControlsTest : public ::testing::Test {
 protected:
  // Project classes: a plain window, then a logging subclass of each control class.
  enum {
    Window = 0,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    PopupMenu,
    StaticText,
    Line,
    Rectangle,
    Oval,
    RoundRectangle,
    Timer,
    ClassCount
  };

  void SetUp() override {
    InstallWindowSystem();
    RegisterPaneWindowClasses();
    RegisterWindowClasses();
    RegisterPushButtonClass();
    RegisterCheckBoxClass();
    RegisterRadioButtonClass();
    RegisterGroupBoxClass();
    RegisterPopupMenuClass();
    RegisterStaticTextClass();
    RegisterLineClass();
    RegisterRectangleClass();
    RegisterOvalClass();
    RegisterRoundRectangleClass();
    RegisterTimerClass();
    Log().clear();
    if (classes[0] == nullptr) {
      classes[0] = WindowClass();
      const char* builtIn[] = {"PushButton", "CheckBox", "RadioButton", "GroupBox", "PopupMenu",
                               "StaticText", "Line",     "Rectangle",   "Oval",     "RoundRectangle", "Timer"};
      for (int index = 1; index < ClassCount; index++) {
        ClassRecord* base = FindClassByName(builtIn[index - 1]);
        ClassRecord* logging = NewClassRecord(nullptr, base->instanceSize);
        logging->superclass = base;
        windowtest::AddHandler(logging, Action, LogEvent<Action>);
        windowtest::AddHandler(logging, Change, LogEvent<Change>);
        windowtest::AddHandler(logging, Opened, LogEvent<Opened>);
        windowtest::AddHandler(logging, Closed, LogEvent<Closed>);
        classes[index] = logging;
      }
    }
    SetProjectClasses(classes, ClassCount);
  }

  void TearDown() override {
    if (window_) RuntimeUnlockObject(window_);
    window_ = nullptr;
    CloseAllWindows();
    kwtesting::PumpMessages();
    EXPECT_EQ(FirstLanguageWindow(), nullptr);
    EXPECT_EQ(FocusedPane(), nullptr);
  }

  // A window of 400 x 300 at (50, 50) with the controls, shown and active; the log starts empty.
  RuntimeObject* Open(const std::vector<ControlDescription>& controls) {
    window_ = RuntimeCreateWindow(WindowBlock(Window,
                                              {{"Title", "Controls"},
                                               {"Left", "50"},
                                               {"Top", "50"},
                                               {"Width", "400"},
                                               {"Height", "300"},
                                               {"Frame", "0"},
                                               {"Placement", "4"}},
                                              controls)
                                      .data(),
                                  nullptr);
    EXPECT_NE(window_, nullptr);
    RuntimeShowWindow(window_);
    kwtesting::PumpMessages();
    Log().clear();
    return window_;
  }

  RuntimeObject* Control(const char* name) { return windowtest::ControlNamed(window_, name); }

  WindowView* View() { return AsWindow(window_)->view; }

  // The window of a control's pane (the outer one of a button), and a click at a point of it.
  static HWND WindowOf(RuntimeObject* control) { return AsControl(control)->pane->WindowedPane()->handle; }
  static void Click(RuntimeObject* control, int x = 5, int y = 5) {
    POINT point = kwtesting::ScreenPoint(WindowOf(control), x, y);
    kwtesting::Click(point.x, point.y);
    kwtesting::PumpMessages();
  }
  // A pixel of the window's client area.
  uint32_t Pixel(int x, int y) {
    uint32_t pixel = 0;
    kwtesting::PumpMessages();
    EXPECT_TRUE(kwtesting::ReadWindowPixel(View()->handle, x, y, &pixel));
    return pixel;
  }

  RuntimeObject* window_ = nullptr;
  static ClassRecord* classes[ClassCount];
};

inline ClassRecord* ControlsTest::classes[ControlsTest::ClassCount];

}  // namespace controlstest
