#include <gtest/gtest.h>

#include "input_test_support.h"
#include "ui/current_message.h"
#include "ui/mouse_tracking.h"
#include "ui/window_properties.h"

namespace {

using inputtest::InputTest;
using inputtest::Log;
using inputtest::TheWindowRole;
using Strings = std::vector<std::string>;

// A windowless pane of the window itself that takes the clicks it gets, with their modifiers.
class ClickPane : public uitest::TestPane {
 public:
  ClickPane(Pane* parent, PortRect rect) : TestPane(parent, "Spot", rect) {}
  bool MouseDownFromParent(int32_t x, int32_t y, int32_t modifiers) override {
    Log().push_back("Spot click " + inputtest::Point(x, y) + " modifiers " + std::to_string(modifiers));
    return true;
  }
};

class MouseInputTest : public InputTest {
 protected:
  // Two controls side by side and a canvas below them, with the cursor away from them.
  RuntimeObject* OpenControls() {
    window = OpenWindow({{InputControl, "Left", 10, 10, 50, 40},
                         {InputControl, "Right", 70, 10, 50, 40},
                         {InputCanvas, "Canvas", 10, 60, 100, 50}});
    MoveOff();
    Log().clear();
    return window;
  }

  // Moves the cursor off every window. No window has a message for that: the loop notices it
  // at its next message, which this gives it.
  static void MoveOff() {
    kwtesting::MoveMouse(1000, 740);
    PostMessageA(nullptr, WM_NULL, 0, 0);
    RunEngineLoop();
  }

  // Moves the cursor to a point of the window's client area and lets the loop track it.
  void MoveTo(int x, int y) {
    POINT point = kwtesting::ScreenPoint(HandleOf(window), x, y);
    kwtesting::MoveMouse(point.x, point.y);
    RunEngineLoop();
  }

  RuntimeObject* window = nullptr;
};

TEST_F(MouseInputTest, MovingAcrossTwoControlsExitsTheFirstBeforeEnteringTheSecond) {
  OpenControls();
  MoveTo(5, 5);
  EXPECT_EQ(Log(), (Strings{"Window MouseEnter", "Window MouseMove 5,5"}));
  EXPECT_EQ(WindowUnderMouse(), AsWindow(window)->view);
  Log().clear();
  MoveTo(20, 20);
  MoveTo(25, 21);
  EXPECT_EQ(Log(), (Strings{"Left MouseEnter", "Left MouseMove 20,20", "Window MouseMove 20,20",
                            "Left MouseMove 25,21", "Window MouseMove 25,21"}));
  Log().clear();
  MoveTo(80, 20);
  EXPECT_EQ(Log(),
            (Strings{"Left MouseExit", "Right MouseEnter", "Right MouseMove 80,20", "Window MouseMove 80,20"}));
  Log().clear();
  // Off the window: the control the cursor was over leaves before the window.
  MoveOff();
  EXPECT_EQ(Log(), (Strings{"Right MouseExit", "Window MouseExit"}));
  EXPECT_EQ(WindowUnderMouse(), nullptr);
  RuntimeUnlockObject(window);
}

TEST_F(MouseInputTest, ACanvasHearsPointsRelativeToItsTopLeft) {
  OpenControls();
  MoveTo(25, 75);
  EXPECT_EQ(Log(), (Strings{"Window MouseEnter", "Canvas MouseEnter", "Canvas MouseMove 15,15",
                            "Window MouseMove 25,75"}));
  RuntimeUnlockObject(window);
}

// The caption is outside the client area: the window and its controls are left there.
TEST_F(MouseInputTest, LeavingTheClientAreaForTheFrameExitsTheWindow) {
  OpenControls();
  MoveTo(20, 5);
  Log().clear();
  MoveTo(20, -5);
  EXPECT_EQ(Log(), (Strings{"Window MouseExit"}));
  MoveTo(20, 20);
  EXPECT_EQ(Log(), (Strings{"Window MouseExit", "Window MouseEnter", "Left MouseEnter", "Left MouseMove 20,20",
                            "Window MouseMove 20,20"}));
  RuntimeUnlockObject(window);
}

TEST_F(MouseInputTest, AControlHiddenUnderTheCursorIsLeft) {
  OpenControls();
  MoveTo(20, 20);
  Log().clear();
  PaneNamed(window, "Left")->SetVisible(false);
  Log().clear();
  MoveTo(21, 20);
  EXPECT_EQ(Log(), (Strings{"Left MouseExit", "Window MouseMove 21,20"}));
  Log().clear();
  MoveTo(22, 20);  // hidden panes are not entered
  EXPECT_EQ(Log(), (Strings{"Window MouseMove 22,20"}));
  RuntimeUnlockObject(window);
}

TEST_F(MouseInputTest, MouseDownAnsweringTrueTracksTheDragUntilTheRelease) {
  OpenControls();
  for (bool tracks : {true, false}) {
    SCOPED_TRACE(tracks ? "tracking" : "not tracking");
    TheWindowRole().tracks = tracks;
    MoveTo(150, 150);
    Log().clear();
    POINT from = kwtesting::ScreenPoint(HandleOf(window), 150, 150);
    kwtesting::Drag(from.x, from.y, from.x + 200, from.y + 10, kwtesting::NoModifier, 2);
    RunEngineLoop();
    // While tracking the window hears every move, even outside it, and nothing else does.
    // Without it the window hears the moves over it, and that the cursor left it (noticed at the
    // next message).
    PostMessageA(nullptr, WM_NULL, 0, 0);
    RunEngineLoop();
    Strings expected = tracks ? Strings{"Window MouseDown 150,150", "Window MouseDrag 250,155",
                                        "Window MouseDrag 350,160", "Window MouseUp 350,160"}
                              : Strings{"Window MouseDown 150,150", "Window MouseMove 250,155", "Window MouseExit"};
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(CapturePane(), nullptr);
  }
  RuntimeUnlockObject(window);
}

TEST_F(MouseInputTest, ClicksReachWindowlessPanesWithTheirModifiersBeforeTheWindow) {
  OpenControls();
  new ClickPane(AsWindow(window)->view, {150, 150, 170, 200});
  const struct {
    unsigned modifiers;
    const char* log;
  } cases[] = {{kwtesting::NoModifier, "Spot click 160,155 modifiers 0"},
               {kwtesting::ShiftKey, "Spot click 160,155 modifiers 1"},
               {kwtesting::ControlKey, "Spot click 160,155 modifiers 2"},
               {kwtesting::ShiftKey | kwtesting::ControlKey, "Spot click 160,155 modifiers 3"}};
  for (const auto& row : cases) {
    POINT point = kwtesting::ScreenPoint(HandleOf(window), 160, 155);
    kwtesting::Click(point.x, point.y, row.modifiers);
    RunEngineLoop();
    std::erase_if(Log(), [](const std::string& line) { return line.find("Spot") == std::string::npos; });
    EXPECT_EQ(Log(), (Strings{row.log}));
    Log().clear();
  }
  // Elsewhere the window's own MouseDown hears the click, with the message current.
  POINT point = kwtesting::ScreenPoint(HandleOf(window), 200, 20);
  kwtesting::Click(point.x, point.y);
  RunEngineLoop();
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "Window MouseDown 200,20"), 1);
  RuntimeUnlockObject(window);
}

// The "KW_Pane" class does not ask for double clicks: a quick second press at the same place
// reaches a pane as a press of its own, and panes that care (the list box) time it themselves.
TEST_F(MouseInputTest, PaneWindowsHearAQuickSecondPressAsAPress) {
  OpenControls();
  new uitest::TestPane(AsWindow(window)->view, "Pane", {150, 150, 170, 200}, "KW_Pane");
  kwtesting::FreezeTickCount(5000);
  POINT point = kwtesting::ScreenPoint(HandleOf(window), 160, 155);
  kwtesting::Click(point.x, point.y);
  kwtesting::Click(point.x, point.y);
  RunEngineLoop();
  kwtesting::ReleaseTickCount();
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "Pane down 160,155"), 2);
  RuntimeUnlockObject(window);
}

// An event handler that closes the window stops the tracking: nothing more is raised on it.
TEST_F(MouseInputTest, AHandlerClosingTheWindowStopsTheTracking) {
  const struct {
    const char* closer;
    Strings log;
  } cases[] = {
      {"Window MouseEnter", {"Window MouseEnter", "Window Close"}},
      {"Left MouseEnter", {"Window MouseEnter", "Left MouseEnter", "Window Close"}},
      {"Left MouseMove 20,20", {"Window MouseEnter", "Left MouseEnter", "Left MouseMove 20,20", "Window Close"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.closer);
    OpenControls();
    TheWindowRole().closeOn = row.closer;
    MoveTo(20, 20);
    EXPECT_EQ(AsWindow(window)->view, nullptr);
    EXPECT_EQ(Log(), row.log);
    EXPECT_EQ(WindowUnderMouse(), nullptr);
    RuntimeUnlockObject(window);
  }
}

TEST_F(MouseInputTest, TheCursorComesFromTheCapturePaneThenThePanesUnderItThenTheArrow) {
  OpenControls();
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR beam = LoadCursorA(nullptr, IDC_IBEAM);
  HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
  PaneNamed(window, "Left")->cursor = beam;
  MoveTo(20, 20);
  EXPECT_EQ(kwtesting::CurrentCursor(), beam);
  MoveTo(150, 150);
  EXPECT_EQ(kwtesting::CurrentCursor(), arrow);
  // A pane holding the capture chooses wherever the cursor goes.
  Pane* right = PaneNamed(window, "Right");
  right->cursor = cross;
  TakeCapture(right);
  MoveTo(20, 20);
  EXPECT_EQ(kwtesting::CurrentCursor(), cross);
  ReleasePaneCapture();
  MoveTo(21, 20);
  EXPECT_EQ(kwtesting::CurrentCursor(), beam);
  RuntimeUnlockObject(window);
}

// The window procedure keeps the message it handles current while its events run.
TEST_F(MouseInputTest, TheMessageBeingHandledIsCurrentDuringItsEvents) {
  OpenControls();
  static CurrentMessage seen;
  struct Capture {
    static int32_t OnDown(RuntimeObject*, int32_t, int32_t) {
      seen = TheCurrentMessage();
      return 0;
    }
  };
  ClassRecord* record = NewClassRecord(nullptr, sizeof(WindowObject));
  record->superclass = WindowClass();
  inputtest::AddEvent(record, "MouseDown", Capture::OnDown);
  inputClasses[TestWindow] = record;
  RuntimeObject* other = OpenWindow({}, TestWindow);
  POINT point = kwtesting::ScreenPoint(AsWindow(other)->view->handle, 30, 40);
  kwtesting::Click(point.x, point.y, kwtesting::ShiftKey);
  RunEngineLoop();
  EXPECT_EQ(seen.window, AsWindow(other)->view->handle);
  EXPECT_EQ(seen.message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(seen.wParam & MK_SHIFT, static_cast<WPARAM>(MK_SHIFT));
  EXPECT_EQ(seen.lParam, MAKELPARAM(30, 40));
  EXPECT_EQ(seen.position, static_cast<DWORD>(MAKELONG(point.x, point.y)));
  EXPECT_EQ(TheCurrentMessage().message, 0u) << "nothing is current outside the window procedure";
  RuntimeUnlockObject(other);
  RuntimeUnlockObject(window);
}

// Drops wait in the loop's queue and are delivered at the start of its next turn.
TEST_F(MouseInputTest, QueuedDropsReachTheirControlElseTheWindow) {
  OpenControls();
  RuntimeObject* left = windowControl(window, 0);
  RuntimeObject* right = windowControl(window, 1);
  QueueDrop(window, left, right);
  QueueDrop(window, nullptr, left);
  EXPECT_TRUE(Log().empty());
  PostMessageA(nullptr, WM_NULL, 0, 0);
  RunEngineLoop();
  EXPECT_EQ(Log(), (Strings{"Left DropObject Right", "Window DropObject Left"}));
  EXPECT_EQ(left->count, 2);  // the queue let go of the dropped objects
  RuntimeUnlockObject(left);
  RuntimeUnlockObject(right);
  RuntimeUnlockObject(window);
}

// Files dropped from the desktop become FolderItems, one drop each in the order given: on the
// control under the point when it handles DropObject, else on the window. Only windows that
// handle DropObject somewhere take files.
TEST_F(MouseInputTest, FilesDroppedFromTheDesktopArriveAsFolderItems) {
  RegisterFolderItemClass();
  OpenControls();
  HWND handle = AsWindow(window)->view->handle;
  EXPECT_TRUE(GetWindowLongA(handle, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  EXPECT_FALSE(GetWindowLongA(AsWindow(anchor)->view->handle, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
      << "a window whose classes take no drops";
  POINT onLeft = kwtesting::ScreenPoint(handle, 20, 20);
  POINT onBackground = kwtesting::ScreenPoint(handle, 200, 150);
  ASSERT_TRUE(kwtesting::DropFiles(onLeft.x, onLeft.y, {"/tmp/first.txt", "/tmp/a folder/second"}));
  ASSERT_TRUE(kwtesting::DropFiles(onBackground.x, onBackground.y, {"/tmp/third.txt"}));
  EXPECT_FALSE(kwtesting::DropFiles(1000, 740, {"/tmp/nowhere.txt"})) << "the desktop takes no files";
  RunEngineLoop();
  // The loop delivers what WM_DROPFILES queued at the start of its next turn.
  PostMessageA(nullptr, WM_NULL, 0, 0);
  RunEngineLoop();
  EXPECT_EQ(Log(), (Strings{"Left DropObject file Z:\\tmp\\first.txt", "Left DropObject file Z:\\tmp\\a folder\\second",
                            "Window DropObject file Z:\\tmp\\third.txt"}));
  RuntimeUnlockObject(window);
}

}  // namespace
