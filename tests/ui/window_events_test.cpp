// The events of a window's size and activity: the lock-edge layout before Resized, and the order
// of Activate and Deactivate around the focus and the notifications to the panes.
#include <gtest/gtest.h>

#include "input_test_support.h"
#include "ui/window_properties.h"

namespace {

using inputtest::InputTest;
using inputtest::Log;
using Strings = std::vector<std::string>;

int32_t LogDeactivate(RuntimeObject* object) {
  Log().push_back(windowtest::Label(object) + " Deactivate");
  return 0;
}

class WindowEventsTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    ClassRecord* record = NewClassRecord(nullptr, sizeof(WindowObject));
    record->superclass = WindowClass();
    windowtest::AddHandler(record, "Resized", windowtest::LogResized);
    windowtest::AddHandler(record, "Moved", windowtest::LogMoved);
    windowtest::AddHandler(record, "Activate", windowtest::LogActivate);
    windowtest::AddHandler(record, "Deactivate", LogDeactivate);
    inputClasses[TestWindow] = record;
  }

  static PortRect BoundsOf(RuntimeObject* window, int32_t index) {
    RuntimeObject* control = windowControl(window, index);
    PortRect bounds = AsControl(control)->bounds;
    EXPECT_EQ(AsControl(control)->pane->bounds, bounds) << "the pane moves with its control";
    RuntimeUnlockObject(control);
    return bounds;
  }
};

// Growing the window by (40, 30): each control follows the edges it is locked to.
TEST_F(WindowEventsTest, ControlsFollowTheirLockedEdgesBeforeResized) {
  const windowtest::Pairs no = {{"LockLeft", "False"}, {"LockTop", "False"}};
  const struct {
    const char* name;
    windowtest::Pairs locks;
    PortRect after;  // top, left, bottom, right
  } controls[] = {
      {"Default", {}, {10, 10, 30, 60}},  // left and top: stays
      {"None", no, {10, 10, 30, 60}},
      {"Wide", {{"LockRight", "True"}}, {10, 10, 30, 100}},
      {"Right", {{"LockLeft", "False"}, {"LockRight", "True"}}, {10, 50, 30, 100}},
      {"Tall", {{"LockBottom", "True"}}, {10, 10, 60, 60}},
      {"Low", {{"LockTop", "False"}, {"LockBottom", "True"}}, {40, 10, 60, 60}},
      {"Corner", {{"LockLeft", "False"}, {"LockTop", "False"}, {"LockRight", "True"}, {"LockBottom", "True"}},
       {40, 50, 60, 100}},
  };
  std::vector<Placed> placed;
  for (const auto& control : controls) placed.push_back({InputControl, control.name, 10, 10, 50, 20, control.locks});
  RuntimeObject* window = OpenWindow(placed, TestWindow);

  windowPosSetter(window, WindowWidthSelector, 340);
  windowPosSetter(window, WindowHeightSelector, 230);
  EXPECT_TRUE(Log().empty()) << "the layout waits for the synchronisation";
  SynchroniseWindows();
  EXPECT_EQ(Log(), (Strings{"Window Resized"}));
  for (size_t index = 0; index < std::size(controls); index++)
    EXPECT_EQ(BoundsOf(window, static_cast<int32_t>(index)), controls[index].after) << controls[index].name;

  // A size change from outside (a user dragging the frame) lays out from the new reference.
  Log().clear();
  RECT frame;
  GetWindowRect(HandleOf(window), &frame);
  MoveWindow(HandleOf(window), frame.left + 5, frame.top, frame.right - frame.left - 40, frame.bottom - frame.top, TRUE);
  EXPECT_EQ(Log(), (Strings{"Window Moved", "Window Resized"}));
  EXPECT_EQ(BoundsOf(window, 3), (PortRect{10, 10, 30, 60})) << "Right is back where it began";
  EXPECT_EQ(BoundsOf(window, 2), (PortRect{10, 10, 30, 60}));
  EXPECT_EQ(windowPosGetter(window, WindowLeftSelector), 105);
  EXPECT_EQ(windowPosGetter(window, WindowWidthSelector), 300);

  // A move alone lays nothing out.
  Log().clear();
  windowPosSetter(window, WindowLeftSelector, 120);
  SynchroniseWindows();
  EXPECT_EQ(Log(), (Strings{"Window Moved"}));
  RuntimeUnlockObject(window);
}

// Activate comes before the panes hear of it and the focus returns; Deactivate after the focus
// and the panes have let go.
TEST_F(WindowEventsTest, ActivationOrdersTheEventTheNotificationsAndTheFocus) {
  inputtest::Roles()["Field"].acceptsFocus = true;
  inputtest::Roles()["Other"].acceptsFocus = true;
  RuntimeObject* window =
      OpenWindow({{InputControl, "Label", 10, 10, 50, 20}, {InputControl, "Field", 10, 40, 50, 20},
                  {InputControl, "Other", 10, 70, 50, 20}},
                 TestWindow);
  WindowView* view = AsWindow(window)->view;
  ASSERT_TRUE(view->active);
  EXPECT_EQ(FocusedPane(), PaneNamed(window, "Field")) << "the first direct child that takes the focus";
  ChangeFocus(PaneNamed(window, "Other"));
  view->rememberedFocus = PaneNamed(window, "Other");
  Log().clear();

  view->Deactivate();
  EXPECT_EQ(Log(), (Strings{"Other lose", "Label notify 1001", "Field notify 1001", "Other notify 1001",
                            "Window Deactivate"}));
  EXPECT_EQ(FocusedPane(), nullptr);
  Log().clear();
  view->Activate();
  EXPECT_EQ(Log(), (Strings{"Window Activate", "Label notify 1000", "Field notify 1000", "Other notify 1000",
                            "Other gain"}));

  // A remembered pane that is hidden meanwhile gives way to the first that takes the focus.
  view->Deactivate();
  PaneNamed(window, "Other")->SetVisible(false);
  view->Activate();
  EXPECT_EQ(FocusedPane(), PaneNamed(window, "Field"));
  RuntimeUnlockObject(window);
}

}  // namespace
