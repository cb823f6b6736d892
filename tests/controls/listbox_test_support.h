// What the list box tests share: a Listbox subclass whose event handlers log (and react as a
// test asks), a window holding such a list and a second one, the engine's own loop to carry
// input through the keyboard pass and the mouse tracking, and ways to click rows and read rows,
// the selection and pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/list_box_pane.h"
#include "controls/listbox.h"
#include "core/exceptions.h"
#include "core/object_model.h"
#include "graphics/picture.h"
#include "platform/testing/testing.h"
#include "system/clipboard.h"
#include "tests/ui/window_test_support.h"
#include "ui/control_services.h"
#include "ui/control_table.h"
#include "ui/menu_item.h"
#include "ui/pane_state.h"

namespace listboxtest {

using uitest::Log;
using windowtest::Pairs;

inline std::string Take(RuntimeString* text) {
  std::string result = StringCText(text);
  StringRelease(text);
  return result;
}

inline std::string NameOf(RuntimeObject* list) { return StringCText(AsControl(list)->name); }

// What the logging handlers do besides logging.
struct Reactions {
  std::vector<std::string> childrenOnExpand;  // rows an ExpandRow handler adds
  bool folderChildren = false;                // ...as folders
  bool sortHandled = false;                   // SortColumn's answer
  bool consumeKeys = false;                   // KeyDown's answer
  int32_t selectInChange = -2;                // a Change handler sets ListIndex to this unless -2
};
inline Reactions& React() {
  static Reactions reactions;
  return reactions;
}

inline void LogLine(RuntimeObject* list, const std::string& line) { Log().push_back(NameOf(list) + " " + line); }

inline int32_t LogChange(RuntimeObject* list) {
  LogLine(list, "Change " + std::to_string(listSelectionGetter(list, 0)));
  if (React().selectInChange != -2) listSelectionSetter(list, 0, React().selectInChange);
  return 0;
}
inline int32_t LogDoubleClick(RuntimeObject* list) {
  LogLine(list, "DoubleClick " + std::to_string(listSelectionGetter(list, 0)));
  return 0;
}
inline int32_t LogExpandRow(RuntimeObject* list, int32_t row) {
  LogLine(list, "ExpandRow " + std::to_string(row));
  for (const std::string& child : React().childrenOnExpand) {
    RuntimeString* text = StringFromCString(child.c_str());
    if (React().folderChildren)
      RuntimeListAddParent(list, text);
    else
      RuntimeListAddRow(list, text);
    StringRelease(text);
  }
  return 0;
}
inline int32_t LogCollapseRow(RuntimeObject* list, int32_t row) {
  LogLine(list, "CollapseRow " + std::to_string(row));
  return 0;
}
inline int32_t LogSortColumn(RuntimeObject* list, int32_t column) {
  LogLine(list, "SortColumn " + std::to_string(column));
  return React().sortHandled;
}
inline int32_t LogCellAction(RuntimeObject* list, int32_t row, int32_t column) {
  LogLine(list, "CellAction " + std::to_string(row) + "," + std::to_string(column));
  return 0;
}
inline int32_t LogKeyDown(RuntimeObject* list, void* key) {
  LogLine(list,
          "KeyDown " + std::to_string(static_cast<unsigned char>(StringCText(static_cast<RuntimeString*>(key))[0])));
  return React().consumeKeys;
}
inline int32_t LogGotFocus(RuntimeObject* list) {
  LogLine(list, "GotFocus");
  return 0;
}
inline int32_t LogLostFocus(RuntimeObject* list) {
  LogLine(list, "LostFocus");
  return 0;
}
inline int32_t LogEnableMenuItems(RuntimeObject* list) {
  LogLine(list, "EnableMenuItems");
  return 0;
}

using windowtest::AddHandler;

// Project classes: 0 Window, 1 the logging Listbox, 2 MenuItem.
class ListboxTest : public ::testing::Test {
 protected:
  enum { PlainWindow = 0, LoggingList = 1, PlainMenuItem = 2, ClassCount };

  void SetUp() override {
    InstallWindowSystem();
    RegisterPaneWindowClasses();
    RegisterWindowClasses();
    RegisterListboxClass();
    RegisterMenuItemClasses();
    RegisterClipboardClass();
    RegisterExceptionClasses();
    RegisterPictureClasses();
    Log().clear();
    React() = Reactions();
    if (classes[0] == nullptr) {
      classes[PlainWindow] = WindowClass();
      ClassRecord* logging = NewClassRecord(nullptr, sizeof(ListboxObject));
      logging->superclass = FindClassByName("Listbox");
      AddHandler(logging, "Change", LogChange);
      AddHandler(logging, "DoubleClick", LogDoubleClick);
      AddHandler(logging, "ExpandRow", LogExpandRow);
      AddHandler(logging, "CollapseRow", LogCollapseRow);
      AddHandler(logging, "SortColumn", LogSortColumn);
      AddHandler(logging, "CellAction", LogCellAction);
      AddHandler(logging, "KeyDown", LogKeyDown);
      AddHandler(logging, "GotFocus", LogGotFocus);
      AddHandler(logging, "LostFocus", LogLostFocus);
      AddHandler(logging, "EnableMenuItems", LogEnableMenuItems);
      classes[LoggingList] = logging;
      classes[PlainMenuItem] = FindClassByName("MenuItem");
    }
    SetProjectClasses(classes, ClassCount);
  }

  void TearDown() override {
    kwtesting::ReleaseTickCount();
    CloseAllWindows();
    RuntimeUnlockObject(window);
    window = nullptr;
    EXPECT_EQ(FirstLanguageWindow(), nullptr);
    EXPECT_EQ(FocusedPane(), nullptr);
    EXPECT_EQ(CapturePane(), nullptr);
  }

  // A shown, active window of 400 x 300 client pixels at (100, 100) holding "List" (200 x 150 at
  // (10, 10), in Arial 12 unless the properties say otherwise) and "Other" (a plain list below
  // it). The log starts empty.
  RuntimeObject* Open(const Pairs& listProperties = {}) {
    Pairs list = {{"Name", "List"},  {"Left", "10"},        {"Top", "10"},      {"Width", "200"},
                  {"Height", "150"}, {"TextFont", "Arial"}, {"TextSize", "12"}, {"UseFocusRing", "True"}};
    list.insert(list.end(), listProperties.begin(), listProperties.end());
    Pairs other = {{"Name", "Other"}, {"Left", "10"}, {"Top", "200"}, {"Width", "200"}, {"Height", "60"}};
    std::vector<uint8_t> block = windowtest::WindowBlock(
        PlainWindow,
        {{"Title", "Lists"}, {"Frame", "0"}, {"Left", "100"}, {"Top", "100"}, {"Width", "400"}, {"Height", "300"}},
        {{LoggingList, list}, {LoggingList, other}});
    RuntimeUnlockObject(window);  // a window of an earlier case in the same test
    window = RuntimeCreateWindow(block.data(), nullptr);
    EXPECT_NE(window, nullptr);
    RuntimeShowWindow(window);
    SynchroniseWindows();
    RunEngineLoop();
    Log().clear();
    return window;
  }

  RuntimeObject* Control(const char* name) { return windowtest::ControlNamed(window, name); }
  RuntimeObject* List() { return Control("List"); }
  ListBoxPane* Pane() { return ListBoxPaneOf(List()); }
  HWND WindowHandle() { return AsWindow(window)->view->handle; }

  // Rows added with AddRow, each "text" or "text\tcell\tcell".
  void AddRows(const std::vector<std::string>& rows, RuntimeObject* list = nullptr) {
    if (list == nullptr) list = List();
    for (const std::string& row : rows) {
      size_t tab = row.find('\t');
      RuntimeString* first = StringFromCString(row.substr(0, tab).c_str());
      RuntimeListAddRow(list, first);
      StringRelease(first);
      int32_t column = 1;
      while (tab != std::string::npos) {
        size_t next = row.find('\t', tab + 1);
        RuntimeString* cell = StringFromCString(row.substr(tab + 1, next - tab - 1).c_str());
        listSetCell(list, listLastIndexGetter(list, 0), column++, cell);
        StringRelease(cell);
        tab = next;
      }
    }
  }

  // Each row's column 0, indented by two spaces per level of the hierarchy.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < listCountGetter(List(), 0); row++)
      rows.push_back(std::string(2 * static_cast<size_t>(Pane()->rows[row].depth), ' ') +
                     Take(RuntimeGetRow(List(), row)));
    return rows;
  }

  std::vector<int32_t> SelectedRows() {
    std::vector<int32_t> selected;
    for (int32_t row = 0; row < listCountGetter(List(), 0); row++)
      if (listGetSelected(List(), row)) selected.push_back(row);
    return selected;
  }

  // The engine's loop over everything waiting, and one turn of it when nothing waits (for the
  // deferred updates).
  static void RunEngineLoop() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) RunLoopIteration();
  }
  void RunOneTurn() {
    PostMessageA(WindowHandle(), WM_NULL, 0, 0);
    RunLoopIteration();
    RunEngineLoop();
  }

  // The middle of a row's cell of a column (x from the column's left edge when given), in the
  // window's client coordinates.
  POINT CellPoint(int32_t row, int32_t column = 0, int32_t x = -1) {
    PortRect rect = Pane()->RowRect(row);
    int32_t left = rect.left + ColumnLeft(AsListbox(List())->computedWidths, column);
    int32_t width = AsListbox(List())->computedWidths[column];
    return {x >= 0 ? left + x : left + width / 2, (rect.top + rect.bottom) / 2};
  }
  void ClickAt(POINT point, unsigned modifiers = kwtesting::NoModifier) {
    POINT screen = kwtesting::ScreenPoint(WindowHandle(), point.x, point.y);
    kwtesting::Click(screen.x, screen.y, modifiers);
    RunEngineLoop();
  }
  void ClickRow(int32_t row, unsigned modifiers = kwtesting::NoModifier) { ClickAt(CellPoint(row), modifiers); }
  void Key(int virtualKey, unsigned modifiers = kwtesting::NoModifier) {
    kwtesting::PressKey(virtualKey, modifiers);
    RunEngineLoop();
  }

  uint32_t Pixel(int x, int y) {
    uint32_t pixel = 0;
    EXPECT_TRUE(kwtesting::ReadWindowPixel(WindowHandle(), x, y, &pixel));
    return pixel;
  }
  // The colour at the left end of a row, inside the frame and clear of its text.
  uint32_t RowPixel(int32_t row) {
    PortRect rect = Pane()->RowRect(row);
    return Pixel(rect.left + 1, rect.top + 1);
  }

  RuntimeObject* window = nullptr;
  static inline ClassRecord* classes[ClassCount] = {};
};

}  // namespace listboxtest
