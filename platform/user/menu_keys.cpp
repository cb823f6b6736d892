#include "platform/user/menu_keys.h"

#include "platform/user/keyboard.h"
#include "platform/user/menu_loop.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

// Alt went down with nothing else since, and F10 went down: their release opens the bar.
thread_local bool altAlone = false;
thread_local bool f10Down = false;

constexpr LPARAM RepeatBit = 1 << 30;

HWND TopLevelWindowOf(HWND window) {
  std::shared_ptr<Window> top = TopLevelOf(window);
  return top ? top->handle : nullptr;
}

}  // namespace

LRESULT DefaultMenuKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  int key = static_cast<int>(wParam);
  switch (message) {
    case WM_SYSKEYDOWN:
      altAlone = key == VK_MENU && !(lParam & RepeatBit);
      if (key == VK_F10) f10Down = true;
      if (key == VK_F4 && IsKeyDown(VK_MENU)) SendMessageA(TopLevelWindowOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSKEYUP:
      if ((key == VK_MENU && altAlone) || (key == VK_F10 && f10Down)) {
        altAlone = f10Down = false;
        SendMessageA(TopLevelWindowOf(window), WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      if (key == VK_F10) f10Down = false;
      return 0;
    case WM_SYSCHAR: {
      // Alt+Space and Alt+'-' climb to the window whose system menu they name (an MDI document
      // takes Alt+'-'); other letters name the bar's entries.
      char character = static_cast<char>(wParam);
      std::shared_ptr<Window> record = LookUpOwnWindow(window);
      if (record && record->parent != nullptr && (character == ' ' || character == '-'))
        return SendMessageA(record->parent, message, wParam, lParam);
      if (character == '\t' || character == '\x1b') return 0;  // Alt+Tab and Alt+Esc switch windows elsewhere
      SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(static_cast<unsigned char>(character)));
      return 0;
    }
    default:
      return 0;
  }
}

bool DefaultMenuCommand(HWND window, WPARAM command, LPARAM lParam) {
  switch (command & 0xFFF0) {
    case SC_MOUSEMENU:
      altAlone = f10Down = false;
      TrackMenuBarWithMouse(window, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return true;
    case SC_KEYMENU: {
      altAlone = f10Down = false;
      char character = static_cast<char>(lParam);
      if (character != ' ') {
        TrackMenuBarWithKeyboard(TopLevelWindowOf(window), character);
      } else if (GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU) {
        TrackSystemMenu(window);
      } else {
        MessageBeep(0);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kwplatform
