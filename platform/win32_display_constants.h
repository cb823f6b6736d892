// Constants of window states, the work area, dropped files and the keys a desktop keyboard adds;
// macro definitions only, part of the lists of win32_constants.h.
#pragma once

// Lists window-state, work-area, file-drop, extended-style and extra virtual-key constants as
// X(type, name, value) entries, and expands each one through the X macro the includer passes, in
// the order written. The type comes first so that one X can emit a typed constant per entry.
// SIZE_MINIMIZED is a WPARAM because WM_SIZE reports the new state in wParam. The extended styles
// are DWORD values with an L suffix, matching the style argument of CreateWindowExA. WM_DROPFILES
// and WS_EX_ACCEPTFILES work with the shell's drag functions. The virtual-key codes are listed in
// ascending value, with the left and right modifier pairs next to each other.
#define KW_WIN32_DISPLAY_CONSTANTS(X)     \
  X(int, SW_FORCEMINIMIZE, 11)            \
  X(WPARAM, SIZE_MINIMIZED, 1)            \
  X(UINT, SPI_GETWORKAREA, 0x0030)        \
  X(UINT, WM_DROPFILES, 0x0233)           \
  X(DWORD, WS_EX_ACCEPTFILES, 0x00000010L) \
  X(DWORD, WS_EX_TOOLWINDOW, 0x00000080L) \
  X(DWORD, WS_EX_APPWINDOW, 0x00040000L)  \
  X(int, VK_CLEAR, 0x0C)                  \
  X(int, VK_PAUSE, 0x13)                  \
  X(int, VK_SELECT, 0x29)                 \
  X(int, VK_PRINT, 0x2A)                  \
  X(int, VK_SNAPSHOT, 0x2C)               \
  X(int, VK_HELP, 0x2F)                   \
  X(int, VK_LWIN, 0x5B)                   \
  X(int, VK_RWIN, 0x5C)                   \
  X(int, VK_APPS, 0x5D)                   \
  X(int, VK_NUMPAD0, 0x60)                \
  X(int, VK_MULTIPLY, 0x6A)               \
  X(int, VK_ADD, 0x6B)                    \
  X(int, VK_SEPARATOR, 0x6C)              \
  X(int, VK_SUBTRACT, 0x6D)               \
  X(int, VK_DECIMAL, 0x6E)                \
  X(int, VK_DIVIDE, 0x6F)                 \
  X(int, VK_F24, 0x87)                    \
  X(int, VK_NUMLOCK, 0x90)                \
  X(int, VK_SCROLL, 0x91)                 \
  X(int, VK_LSHIFT, 0xA0)                 \
  X(int, VK_RSHIFT, 0xA1)                 \
  X(int, VK_LCONTROL, 0xA2)               \
  X(int, VK_RCONTROL, 0xA3)               \
  X(int, VK_LMENU, 0xA4)                  \
  X(int, VK_RMENU, 0xA5)                  \
  X(int, VK_OEM_1, 0xBA)                  \
  X(int, VK_OEM_PLUS, 0xBB)               \
  X(int, VK_OEM_COMMA, 0xBC)              \
  X(int, VK_OEM_MINUS, 0xBD)              \
  X(int, VK_OEM_PERIOD, 0xBE)             \
  X(int, VK_OEM_2, 0xBF)                  \
  X(int, VK_OEM_3, 0xC0)                  \
  X(int, VK_OEM_4, 0xDB)                  \
  X(int, VK_OEM_5, 0xDC)                  \
  X(int, VK_OEM_6, 0xDD)                  \
  X(int, VK_OEM_7, 0xDE)                  \
  X(int, VK_OEM_102, 0xE2)
