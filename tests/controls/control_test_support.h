// What the control tests share: project classes over the built-in controls whose handlers log
// their events, a window made from a description block, and the panes of its controls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/canvas.h"
#include "controls/progress_bar.h"
#include "controls/scroller.h"
#include "controls/tab_panel.h"
#include "controls/timer.h"
#include "graphics/graphics_services.h"
#include "graphics/picture.h"
#include "platform/testing/testing.h"
#include "tests/ui/window_test_support.h"
#include "ui/control_services.h"
#include "ui/control_table.h"
#include "ui/pane_state.h"

namespace controltest {

using windowtest::ControlDescription;
using windowtest::Pairs;
using windowtest::Place;
using windowtest::WindowBlock;

// Function-local static: one log shared by every handler and test, cleared in SetUp.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

inline std::string NameOf(RuntimeObject* control) { return StringCText(AsControl(control)->name); }

inline int32_t LogValueChanged(RuntimeObject* control) {
  // The logged value is the one current at handler time, read through the property selector.
  Events().push_back(NameOf(control) + " ValueChanged " + std::to_string(scrollerPropGetter(control, ValueSelector)));
  return 0;
}

inline int32_t LogChange(RuntimeObject* control) {
  Events().push_back(NameOf(control) + " Change " + std::to_string(tabPanelValueGetter(control, 0)));
  return 0;
}

// What the logging handlers do besides logging.
struct Reactions {
  int32_t valueFromHandler = -1;  // a ValueChanged handler sets Value to this when not -1
  // Returned from MouseDown. True makes the canvas hold the mouse and get the drags and the
  // MouseUp, while false ends the gesture there.
  bool mouseDownAnswer = true;
  uint32_t paintColour = 0xFF0000;  // Paint fills the canvas's top 10 x 10 pixels with it...
  int32_t paintLineY = -1;          // ...and draws a line of it across at this y when not -1
  // Turned off where repaints would otherwise interleave with the events being checked.
  bool logPaint = true;
};
// Reset to these defaults in every SetUp, so a test's changes never carry over.
inline Reactions& React() {
  static Reactions reactions;
  return reactions;
}

inline int32_t ChangeValueInHandler(RuntimeObject* control) {
  LogValueChanged(control);
  // Sets Value from within its own ValueChanged handler, to test a change made while one is being
  // handled.
  if (React().valueFromHandler != -1) scrollerPropSetter(control, ValueSelector, React().valueFromHandler);
  return 0;
}

inline int32_t LogPaint(RuntimeObject* canvas, void* graphics) {
  if (React().logPaint) Events().push_back(NameOf(canvas) + " Paint");
  auto* g = static_cast<RuntimeObject*>(graphics);
  graphicsForeColorSetter(g, 0, static_cast<int32_t>(React().paintColour));
  RuntimeGraphicsFillRect(g, 0, 0, 10, 10);
  // The line is 1 pixel high and as wide as the Graphics, so it spans the whole canvas at that y.
  if (React().paintLineY >= 0) RuntimeGraphicsFillRect(g, 0, React().paintLineY, graphicsWidthGetter(g, 0), 1);
  return 0;
}

inline int32_t LogMouseDown(RuntimeObject* canvas, int32_t x, int32_t y) {
  Events().push_back(NameOf(canvas) + " MouseDown " + std::to_string(x) + "," + std::to_string(y));
  // A bool converts to 1 or 0 as the handler's answer.
  return React().mouseDownAnswer;
}
inline int32_t LogMouseDrag(RuntimeObject* canvas, int32_t x, int32_t y) {
  Events().push_back(NameOf(canvas) + " MouseDrag " + std::to_string(x) + "," + std::to_string(y));
  return 0;
}
inline int32_t LogMouseUp(RuntimeObject* canvas, int32_t x, int32_t y) {
  Events().push_back(NameOf(canvas) + " MouseUp " + std::to_string(x) + "," + std::to_string(y));
  return 0;
}

using windowtest::AddHandler;

// Project classes, by index.
enum ProjectClassIndex : int32_t {
  // The order is the index used both in the classes array and as the class of each entry in a
  // description block.
  PlainWindow,
  LoggingScrollBar,
  LoggingSlider,
  Progress,
  LoggingTabPanel,
  LoggingCanvas,
  QuietCanvas,  // no handlers: backdrop only
  PaneControl,  // a control with a colour-filled pane of its own
  ProjectClassCount
};

class ControlTest : public ::testing::Test {
 protected:
  // Registration runs for every test, but the project classes are built once, since the classes
  // array is static and survives between tests.
  void SetUp() override {
    InstallWindowSystem();
    RegisterPaneWindowClasses();
    RegisterWindowClasses();
    RegisterGraphicsClass();
    RegisterPictureClasses();
    RegisterScrollerClasses();
    RegisterCanvasClass();
    RegisterProgressBarClass();
    RegisterTabPanelClass();
    InitCommonControls();
    Events().clear();
    uitest::Log().clear();
    React() = Reactions();
    if (classes[0] == nullptr) {
      classes[PlainWindow] = WindowClass();
      classes[LoggingScrollBar] = Subclass("ScrollBar", sizeof(ScrollerObject));
      AddHandler(classes[LoggingScrollBar], "ValueChanged", ChangeValueInHandler);
      classes[LoggingSlider] = Subclass("Slider", sizeof(ScrollerObject));
      AddHandler(classes[LoggingSlider], "ValueChanged", LogValueChanged);
      classes[Progress] = FindClassByName("ProgressBar");
      classes[LoggingTabPanel] = Subclass("TabPanel", sizeof(TabPanelObject));
      AddHandler(classes[LoggingTabPanel], "Change", LogChange);
      classes[LoggingCanvas] = Subclass("Canvas", sizeof(CanvasObject));
      AddHandler(classes[LoggingCanvas], "Paint", LogPaint);
      AddHandler(classes[LoggingCanvas], "MouseDown", LogMouseDown);
      AddHandler(classes[LoggingCanvas], "MouseDrag", LogMouseDrag);
      AddHandler(classes[LoggingCanvas], "MouseUp", LogMouseUp);
      // The built-in class itself, with no handlers added.
      classes[QuietCanvas] = FindClassByName("Canvas");
      classes[PaneControl] = Subclass("RectControl", sizeof(ControlObject));
      AddHandler(classes[PaneControl], "CreatePane", windowtest::CreateTestPane);
    }
    SetProjectClasses(classes, ProjectClassCount);
  }

  void TearDown() override {
    // Windows are closed before the window reference is released. Afterwards no window and no
    // mouse capture may remain.
    CloseAllWindows();
    RuntimeUnlockObject(window);
    window = nullptr;
    EXPECT_EQ(FirstLanguageWindow(), nullptr);
    EXPECT_EQ(CapturePane(), nullptr);
  }

  // The size given must cover the superclass's object type; callers pass the matching sizeof.
  static ClassRecord* Subclass(const char* superclass, uint32_t size) {
    ClassRecord* subclass = NewClassRecord(nullptr, size);
    subclass->superclass = FindClassByName(superclass);
    return subclass;
  }

  // A shown window of 400 x 300 client pixels at (100, 100) with the controls given.
  RuntimeObject* OpenWindow(const std::vector<ControlDescription>& controls) {
    std::vector<uint8_t> block = WindowBlock(
        PlainWindow,
        {{"Title", "Controls"}, {"Frame", "3"}, {"Left", "100"}, {"Top", "100"}, {"Width", "400"}, {"Height", "300"}},
        controls);
    // The reference is held in window and released in TearDown.
    window = RuntimeCreateWindow(block.data(), nullptr);
    EXPECT_NE(window, nullptr);
    RuntimeShowWindow(window);
    // Synchronising and pumping let the panes exist and paint before a test reads pixels.
    SynchroniseWindows();
    kwtesting::PumpMessages();
    return window;
  }

  RuntimeObject* Control(const char* name) { return windowtest::ControlNamed(window, name); }

  Pane* PaneOf(const char* name) { return AsControl(Control(name))->pane; }
  HWND HandleOf(const char* name) { return PaneOf(name)->handle; }
  HWND WindowHandle() { return AsWindow(window)->view->handle; }

  // A pixel of the window's client area, 0x00RRGGBB.
  uint32_t Pixel(int x, int y) {
    uint32_t pixel = 0;
    // On a failed read the expectation fails and 0 is returned.
    EXPECT_TRUE(kwtesting::ReadWindowPixel(WindowHandle(), x, y, &pixel));
    return pixel;
  }

  // Copies, then clears, so each check sees only the events since the last one.
  static std::vector<std::string> TakeEvents() {
    std::vector<std::string> events = Events();
    Events().clear();
    return events;
  }

  RuntimeObject* window = nullptr;
  static inline ClassRecord* classes[ProjectClassCount] = {};
};

}  // namespace controltest
