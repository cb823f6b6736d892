// What the window tests share: window description blocks written in the image's encoding, a
// window class whose event handlers log, a control class whose CreatePane makes a pane, and a
// fixture that registers them as project classes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/main_loop.h"
#include "tests/ui/description_block.h"
#include "ui/control_object.h"
#include "ui/control_table.h"
#include "ui/runtime_view_window.h"
#include "ui/window_classes.h"
#include "ui/window_creation.h"
#include "ui/window_lifecycle.h"
#include "ui/window_object.h"
#include "ui/window_system.h"
#include "ui_test_support.h"

namespace windowtest {

struct ControlDescription {
  int32_t classIndex;
  Pairs properties;
};

// A window of class classIndex with the properties and controls given, and no bindings.
inline std::vector<uint8_t> WindowBlock(int32_t classIndex, const Pairs& properties,
                                        const std::vector<ControlDescription>& controls = {}) {
  BlockWriter writer;
  writer.Integer(static_cast<int32_t>(properties.size())).Integer(classIndex).Properties(properties);
  writer.Integer(static_cast<int32_t>(controls.size()));
  for (const auto& control : controls)
    writer.Integer(control.classIndex)
        .Integer(static_cast<int32_t>(control.properties.size()))
        .Properties(control.properties);
  writer.Integer(0);
  return writer.Block();
}

// A control's name and bounds as the description block gives them, then any more properties.
inline Pairs Place(const char* name, int left, int top, int width, int height, Pairs more = {}) {
  Pairs pairs = {{"Name", name},
                 {"Left", std::to_string(left)},
                 {"Top", std::to_string(top)},
                 {"Width", std::to_string(width)},
                 {"Height", std::to_string(height)}};
  pairs.insert(pairs.end(), more.begin(), more.end());
  return pairs;
}

// The control registered in a window under a name (no reference added); absent, a failure.
inline RuntimeObject* ControlNamed(RuntimeObject* window, const char* name) {
  RuntimeString* key = StringFromCString(name);
  RuntimeObject* control = ControlTableLookup(AsWindow(window)->controlTable, key);
  StringRelease(key);
  EXPECT_NE(control, nullptr) << name;
  return control;
}

// The title of a window or the name of a control, for the log.
inline std::string Label(RuntimeObject* object) {
  if (IsWindowObject(object)) return StringCText(AsWindow(object)->title);
  return StringCText(AsControl(object)->name);
}

// How many more CancelClose events the logging handlers refuse, and a window to close during
// its Open.
inline int& Refusals() {
  static int refusals = 0;
  return refusals;
}
inline std::string& CloseDuringOpen() {
  static std::string title;
  return title;
}

inline int32_t LogOpen(RuntimeObject* object) {
  uitest::Log().push_back(Label(object) + " Open");
  if (IsWindowObject(object) && CloseDuringOpen() == Label(object)) RuntimeCloseWindow(object);
  return 0;
}
inline int32_t LogClose(RuntimeObject* object) {
  uitest::Log().push_back(Label(object) + " Close");
  return 0;
}
inline int32_t LogCancelClose(RuntimeObject* object) {
  uitest::Log().push_back(Label(object) + " CancelClose");
  if (Refusals() == 0) return 0;
  Refusals()--;
  return 1;
}
inline int32_t LogMoved(RuntimeObject* object) {
  uitest::Log().push_back(Label(object) + " Moved");
  return 0;
}
inline int32_t LogResized(RuntimeObject* object) {
  uitest::Log().push_back(Label(object) + " Resized");
  return 0;
}
inline int32_t LogActivate(RuntimeObject* object) {
  uitest::Log().push_back(Label(object) + " Activate");
  return 0;
}
// A control's pane: a colour-filled pane window at the control's bounds.
inline int32_t CreateTestPane(RuntimeObject* object) {
  ControlObject* control = AsControl(object);
  auto* pane = new uitest::TestPane(control->view, StringCText(control->name), control->bounds, "KW_Pane");
  control->pane = pane;
  uitest::Log().push_back(Label(object) + " CreatePane");
  return 0;
}

// An event handler of any parameter list.
template <typename Handler>
void AddHandler(ClassRecord* classRecord, const char* name, Handler* handler) {
  RuntimeString* text = StringFromCString(name);
  AddEventHandler(classRecord, text, CodeAddress(handler), 0);
  StringRelease(text);
}
// A lambda without captures, as a handler of the object alone.
inline void AddHandler(ClassRecord* classRecord, const char* name, int32_t (*handler)(RuntimeObject*)) {
  AddHandler<int32_t(RuntimeObject*)>(classRecord, name, handler);
}

// Project classes: 0 Window, 1 a window class with logging handlers, 2 a control class with a
// pane, 3 a class that is not a window.
class WindowTest : public ::testing::Test {
 protected:
  enum { PlainWindow = 0, LoggingWindow = 1, PaneControl = 2, NotAWindow = 3 };

  void SetUp() override {
    InstallWindowSystem();
    RegisterPaneWindowClasses();
    RegisterWindowClasses();
    uitest::Log().clear();
    Refusals() = 0;
    CloseDuringOpen().clear();
    if (classes[0] == nullptr) {
      classes[0] = WindowClass();
      classes[1] = NewClassRecord(nullptr, sizeof(WindowObject));
      classes[1]->superclass = WindowClass();
      AddHandler(classes[1], "Open", LogOpen);
      AddHandler(classes[1], "Close", LogClose);
      AddHandler(classes[1], "CancelClose", LogCancelClose);
      AddHandler(classes[1], "Moved", LogMoved);
      AddHandler(classes[1], "Resized", LogResized);
      AddHandler(classes[1], "Activate", LogActivate);
      classes[2] = NewClassRecord(nullptr, sizeof(ControlObject));
      classes[2]->superclass = FindClassByName("RectControl");
      classes[2]->constructor = nullptr;
      AddHandler(classes[2], "CreatePane", CreateTestPane);
      AddHandler(classes[2], "Open", LogOpen);
      AddHandler(classes[2], "Close", LogClose);
      classes[3] = ObjectClass();
    }
    SetProjectClasses(classes, 4);
  }

  void TearDown() override {
    CloseAllWindows();
    EXPECT_EQ(FirstLanguageWindow(), nullptr);
    EXPECT_EQ(FocusedPane(), nullptr);
  }

  RuntimeObject* Create(const std::vector<uint8_t>& block, RuntimeObject** variable = nullptr) {
    return RuntimeCreateWindow(block.data(), variable);
  }

  // The client rectangle of a window on the screen (in the MDI client for a document).
  static RECT ClientOnScreen(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
  }

  static ClassRecord* classes[4];
};

inline ClassRecord* WindowTest::classes[4];

}  // namespace windowtest
