// What the menu tests share: a fixture with a bar of two menus (one with a submenu, a grey
// item and an accelerator), steps that act inside the menu loop from the idle handler, and
// the points and states of open menus.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "tests/platform/window_test_support.h"

namespace menutest {

using namespace windowtest;

constexpr DWORD FrameStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

// Runs each step, in order, when the calling thread's loop (a menu loop included) next finds
// no message: a test acts inside a modal loop this way. A step answers true when it acted (the
// loop looks again, then the next step runs) and false to let the loop wait as it would (for
// a timer, say) and be asked again. Once every step has run the handler declines: a menu loop
// with nothing left that could end it then cancels its menus.
inline void WhenIdle(std::vector<std::function<bool()>> steps) {
  auto remaining = std::make_shared<std::deque<std::function<bool()>>>(steps.begin(), steps.end());
  kwtesting::SetIdleHandler([remaining] {
    if (remaining->empty()) return false;
    if (!remaining->front()()) return false;
    remaining->pop_front();
    return true;
  });
}

inline POINT Centre(const RECT& area) { return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2}; }

inline RECT WindowRectangle(HWND window) {
  RECT area = {};
  GetWindowRect(window, &area);
  return area;
}

// Where an item of an open menu (or an entry of a window's bar) lies on the screen.
inline RECT ItemRectangle(HMENU menu, int position, HWND window = nullptr) {
  RECT area = {};
  EXPECT_TRUE(GetMenuItemRect(window, menu, static_cast<UINT>(position), &area)) << "item " << position;
  return area;
}

inline void ClickAt(POINT point, kwtesting::MouseButton button = kwtesting::MouseButton::Left) {
  kwtesting::Click(point.x, point.y, kwtesting::NoModifier, button);
}

inline void ClickItem(HMENU menu, int position) { ClickAt(Centre(ItemRectangle(menu, position))); }

inline void PointAtItem(HMENU menu, int position) {
  POINT point = Centre(ItemRectangle(menu, position));
  kwtesting::MoveMouse(point.x, point.y);
}

// The "#32768" windows that show menus.
inline std::vector<kwtesting::WindowDescription> MenuWindows() {
  std::vector<kwtesting::WindowDescription> found;
  for (const kwtesting::WindowDescription& window : kwtesting::ListWindows())
    if (window.className == "#32768") found.push_back(window);
  return found;
}

// The messages of menus a window heard, in order.
inline Sequence MenuMessages() {
  return ReceivedAmong({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_UNINITMENUPOPUP,
                        WM_EXITMENULOOP, WM_COMMAND});
}

// The parameters of the messages of one kind a window heard.
inline std::vector<std::pair<WPARAM, LPARAM>> ParametersOf(HWND window, UINT message) {
  std::vector<std::pair<WPARAM, LPARAM>> found;
  for (const ReceivedMessage& received : Received())
    if (received.window == window && received.message == message) found.emplace_back(received.wParam, received.lParam);
  return found;
}

inline std::vector<UINT> CommandsOf(HWND window) {
  std::vector<UINT> commands;
  for (const auto& [wParam, lParam] : ParametersOf(window, WM_COMMAND)) commands.push_back(static_cast<UINT>(wParam));
  return commands;
}

inline LPARAM MenuParameter(HMENU menu) { return reinterpret_cast<LPARAM>(menu); }

class MenuTest : public WindowTest {
 protected:
  void TearDown() override {
    kwtesting::SetIdleHandler(nullptr);
    WindowTest::TearDown();
  }

  // "&File": New 1000, a separator, Open 1001, Close 1002 (grey), Recent (a submenu: One 1100,
  // Two 1101 checked); "&Edit": Undo 1010 with its accelerator "Ctrl+Z".
  HMENU MakeBar() {
    HMENU bar = CreateMenu();
    file_ = CreatePopupMenu();
    recent_ = CreatePopupMenu();
    AppendMenuA(recent_, MF_STRING, 1100, "&One");
    AppendMenuA(recent_, MF_STRING | MF_CHECKED, 1101, "&Two");
    AppendMenuA(file_, MF_STRING, 1000, "&New");
    AppendMenuA(file_, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file_, MF_STRING, 1001, "&Open");
    AppendMenuA(file_, MF_STRING | MF_GRAYED, 1002, "Close");
    AppendMenuA(file_, MF_POPUP, reinterpret_cast<UINT_PTR>(recent_), "&Recent");
    edit_ = CreatePopupMenu();
    AppendMenuA(edit_, MF_STRING, 1010, "&Undo\tCtrl+Z");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file_), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit_), "&Edit");
    return bar;
  }

  HWND CreateWithBar(HMENU bar, int x = 100, int y = 100, int width = 400, int height = 300) {
    return CreateWindowExA(0, RecordingClass, "Menus", FrameStyle, x, y, width, height, nullptr, bar, nullptr, nullptr);
  }

  // The middle of a bar entry, where a person clicks it.
  static POINT EntryPoint(HWND window, int position) {
    RECT entry = {};
    EXPECT_TRUE(kwtesting::MenuBarEntryRectangle(window, position, &entry));
    return Centre(entry);
  }

  static constexpr int Separator = 1, Open = 2, Close = 3, Recent = 4;

  HMENU file_ = nullptr;
  HMENU recent_ = nullptr;
  HMENU edit_ = nullptr;
};

}  // namespace menutest
