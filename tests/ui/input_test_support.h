// What the input tests share: a window class whose key, mouse and paint events log, control
// classes (a plain one and a canvas) whose panes play the roles a test gives them by name, and a
// fixture that opens such a window on the screen and feeds it device input.
#pragma once

#include <map>
#include <string>

#include "core/intrinsic_types.h"
#include "files/folder_item.h"
#include "loader/main_loop.h"
#include "platform/testing/testing.h"
#include "ui/control_table.h"
#include "window_test_support.h"

namespace inputtest {

using uitest::Log;

// What a control's pane does, set by the test under the control's name before the window is made.
struct PaneRole {
  bool acceptsFocus = false;
  bool claimsReturn = false;
  bool isDefault = false;
  bool isCancel = false;
  int takesKey = -1;  // the key code KeyDown answers true for
  bool closesWindow = false;  // its key handling and default action close its window
};

inline std::map<std::string, PaneRole>& Roles() {
  static std::map<std::string, PaneRole> roles;
  return roles;
}

// The window events' answers and side effects, set by the test.
struct WindowRole {
  int takesKey = -1;             // KeyDown answers true for this key code
  bool tracks = false;           // MouseDown answers true
  std::string closeOn;           // the event (as logged) whose handler closes the window
};
inline WindowRole& TheWindowRole() {
  static WindowRole role;
  return role;
}

class InputPane : public uitest::TestPane {
 public:
  InputPane(Pane* parent, const std::string& name, PortRect rect, RuntimeObject* window)
      : TestPane(parent, name.c_str(), rect, "KW_Pane"), role(Roles()[name]), window(window) {
    acceptsFocus = role.acceptsFocus;
  }
  bool ClaimsReturn() override { return role.claimsReturn; }
  Pane* DefaultButton() override { return role.isDefault && IsShown() && enabled ? this : nullptr; }
  Pane* CancelButton() override { return role.isCancel && IsShown() && enabled ? this : nullptr; }
  bool KeyDown(int32_t key, int32_t, int32_t modifiers) override {
    Log().push_back(name + " key " + std::to_string(key) + " modifiers " + std::to_string(modifiers));
    bool taken = key == role.takesKey;
    if (role.closesWindow) RuntimeCloseWindow(window);  // the pane is gone from here on
    return taken;
  }
  void TabEntered() override { Log().push_back(name + " tab"); }
  void PerformDefaultAction() override {
    Log().push_back(name + " action");
    if (role.closesWindow) RuntimeCloseWindow(window);
  }

  PaneRole role;
  RuntimeObject* window;
};

inline void Record(RuntimeObject* object, const std::string& what) {
  std::string line = windowtest::Label(object) + " " + what;
  Log().push_back(line);
  RuntimeObject* window = IsWindowObject(object) ? object : AsControl(object)->window;
  if (!TheWindowRole().closeOn.empty() && TheWindowRole().closeOn == line) RuntimeCloseWindow(window);
}

inline std::string Point(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

// Handlers with an object argument take it as the engine passes it, untyped.
inline int32_t OnKeyDown(RuntimeObject* object, void* argument) {
  auto* key = static_cast<RuntimeString*>(argument);
  int code = StringLength(key) == 1 ? static_cast<unsigned char>(StringCText(key)[0]) : -1;
  Record(object, "KeyDown " + std::to_string(code));
  return code == TheWindowRole().takesKey;
}
inline int32_t OnMouseDown(RuntimeObject* object, int32_t x, int32_t y) {
  Record(object, "MouseDown " + Point(x, y));
  return TheWindowRole().tracks;
}
inline int32_t OnMouseDrag(RuntimeObject* object, int32_t x, int32_t y) {
  Record(object, "MouseDrag " + Point(x, y));
  return 0;
}
inline int32_t OnMouseUp(RuntimeObject* object, int32_t x, int32_t y) {
  Record(object, "MouseUp " + Point(x, y));
  return 0;
}
inline int32_t OnMouseMove(RuntimeObject* object, int32_t x, int32_t y) {
  Record(object, "MouseMove " + Point(x, y));
  return 0;
}
inline int32_t OnMouseEnter(RuntimeObject* object) {
  Record(object, "MouseEnter");
  return 0;
}
inline int32_t OnMouseExit(RuntimeObject* object) {
  Record(object, "MouseExit");
  return 0;
}
// A dropped control or window by its name, a dropped file by its path.
inline int32_t OnDropObject(RuntimeObject* object, void* argument) {
  auto* dropped = static_cast<RuntimeObject*>(argument);
  std::string label;
  if (dropped->classRecord == FindClassByName("FolderItem")) {
    label = std::string("file ") + StringCText(FolderItemPath(dropped));  // borrowed
  } else {
    label = windowtest::Label(dropped);
  }
  Record(object, "DropObject " + label);
  return 0;
}
inline int32_t CreateInputPane(RuntimeObject* object) {
  ControlObject* control = AsControl(object);
  control->pane = new InputPane(control->view, StringCText(control->name), control->bounds, control->window);
  return 0;
}

template <typename Handler>
void AddEvent(ClassRecord* classRecord, const char* name, Handler* handler) {
  RuntimeString* text = StringFromCString(name);
  AddEventHandler(classRecord, text, CodeAddress(handler), 0);
  StringRelease(text);
}

// Project classes after the four of WindowTest: 4 a window whose input events log, 5 a control
// with an input pane, 6 a canvas with one, 7 a window class a test may set (the input window
// until it does).
class InputTest : public windowtest::WindowTest {
 protected:
  enum { InputWindow = 4, InputControl = 5, InputCanvas = 6, TestWindow = 7 };

  void SetUp() override {
    WindowTest::SetUp();
    Roles().clear();
    TheWindowRole() = WindowRole();
    if (inputClasses[InputWindow] == nullptr) {
      inputClasses[InputWindow] = NewClassRecord(nullptr, sizeof(WindowObject));
      inputClasses[InputWindow]->superclass = WindowClass();
      AddEvent(inputClasses[InputWindow], "KeyDown", OnKeyDown);
      AddEvent(inputClasses[InputWindow], "MouseDown", OnMouseDown);
      AddEvent(inputClasses[InputWindow], "MouseDrag", OnMouseDrag);
      AddEvent(inputClasses[InputWindow], "MouseUp", OnMouseUp);
      AddEvent(inputClasses[InputWindow], "MouseMove", OnMouseMove);
      AddEvent(inputClasses[InputWindow], "MouseEnter", OnMouseEnter);
      AddEvent(inputClasses[InputWindow], "MouseExit", OnMouseExit);
      AddEvent(inputClasses[InputWindow], "Close", windowtest::LogClose);
      AddEvent(inputClasses[InputWindow], "DropObject", OnDropObject);
      // The canvas class comes from the controls when they are registered; a stand-in otherwise.
      ClassRecord* canvas = FindClassByName("Canvas");
      if (canvas == nullptr)
        canvas = DefineBuiltInClass("Canvas", FindClassByName("RectControl"), sizeof(ControlObject));
      const struct {
        int index;
        ClassRecord* superclass;
      } controls[] = {{InputControl, FindClassByName("RectControl")}, {InputCanvas, canvas}};
      for (const auto& control : controls) {
        ClassRecord* record = NewClassRecord(nullptr, canvas->instanceSize);
        record->superclass = control.superclass;
        AddEvent(record, "CreatePane", CreateInputPane);
        AddEvent(record, "MouseMove", OnMouseMove);
        AddEvent(record, "MouseEnter", OnMouseEnter);
        AddEvent(record, "MouseExit", OnMouseExit);
        AddEvent(record, "DropObject", OnDropObject);
        inputClasses[control.index] = record;
      }
    }
    for (int index = 0; index < 4; index++) inputClasses[index] = classes[index];
    inputClasses[TestWindow] = inputClasses[InputWindow];
    SetProjectClasses(inputClasses, 8);
    // A hidden window stays open throughout, so that the loop runs on when a test's window
    // closes: with no window left it would set its quit flag for the rest of the process.
    anchor = Create(windowtest::WindowBlock(PlainWindow, {{"Title", "Anchor"}, {"Visible", "False"}}));
  }

  void TearDown() override {
    // Leave no key held and no capture for the next test.
    if (CapturePane()) ReleasePaneCapture();
    RuntimeUnlockObject(anchor);
    WindowTest::TearDown();
  }

  // A shown, active input window of 300 x 200 client pixels at (100, 100) with the controls
  // given (name, left, top, width, height).
  struct Placed {
    int32_t classIndex;
    std::string name;
    int left, top, width, height;
    windowtest::Pairs more = {};  // further properties
  };
  RuntimeObject* OpenWindow(const std::vector<Placed>& placed, int32_t classIndex = InputWindow) {
    std::vector<windowtest::ControlDescription> controls;
    for (const Placed& control : placed) {
      controls.push_back({control.classIndex,
                          {{"Name", control.name},
                           {"Left", std::to_string(control.left)},
                           {"Top", std::to_string(control.top)},
                           {"Width", std::to_string(control.width)},
                           {"Height", std::to_string(control.height)}}});
      controls.back().properties.insert(controls.back().properties.end(), control.more.begin(), control.more.end());
    }
    RuntimeObject* window = Create(windowtest::WindowBlock(
        classIndex,
        {{"Title", "Window"}, {"Frame", "0"}, {"Placement", "4"}, {"Left", "90"}, {"Top", "50"}, {"Width", "300"},
         {"Height", "200"}},
        controls));
    SynchroniseWindows();
    kwtesting::PumpMessages();
    Log().clear();
    return window;
  }

  static HWND HandleOf(RuntimeObject* window) { return AsWindow(window)->view->handle; }

  // The pane of the control of that name.
  static InputPane* PaneNamed(RuntimeObject* window, const std::string& name) {
    for (int32_t index = 0; RuntimeObject* control = ControlTableAt(AsWindow(window)->controlTable, index); index++)
      if (name == StringCText(AsControl(control)->name)) return static_cast<InputPane*>(AsControl(control)->pane);
    return nullptr;
  }

  // Runs the engine's loop over what is waiting.
  static void RunEngineLoop() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) RunLoopIteration();
  }

  RuntimeObject* anchor = nullptr;

  static ClassRecord* inputClasses[8];
};

inline ClassRecord* InputTest::inputClasses[8];

}  // namespace inputtest
