// Constants and structure sizes of scroll bars (controls and the standard bars of windows), the
// mouse wheel, progress bars and tab controls; macro definitions only, part of the lists of
// win32_constants.h.
#pragma once

// Bar selectors and scroll codes share one list. Paired names have the same value (SB_LINEUP and
// SB_LINELEFT are both 0, SB_TOP and SB_LEFT both 6), so a switch can hold only one name of each
// pair. SIF_ALL, 0x17, is SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS and leaves out
// SIF_DISABLENOSCROLL (0x08). ESB_DISABLE_BOTH, 3, is the LTUP and RTDN bits together.
#define KW_WIN32_SCROLL_BAR_CONSTANTS(X) \
  X(int, SB_HORZ, 0)                     \
  X(int, SB_VERT, 1)                     \
  X(int, SB_CTL, 2)                      \
  X(int, SB_BOTH, 3)                     \
  X(DWORD, SBS_HORZ, 0x0000L)            \
  X(DWORD, SBS_VERT, 0x0001L)            \
  X(UINT, SIF_RANGE, 0x0001)             \
  X(UINT, SIF_PAGE, 0x0002)              \
  X(UINT, SIF_POS, 0x0004)               \
  X(UINT, SIF_DISABLENOSCROLL, 0x0008)   \
  X(UINT, SIF_TRACKPOS, 0x0010)          \
  X(UINT, SIF_ALL, 0x0017)               \
  X(int, SB_LINEUP, 0)                   \
  X(int, SB_LINELEFT, 0)                 \
  X(int, SB_LINEDOWN, 1)                 \
  X(int, SB_LINERIGHT, 1)                \
  X(int, SB_PAGEUP, 2)                   \
  X(int, SB_PAGELEFT, 2)                 \
  X(int, SB_PAGEDOWN, 3)                 \
  X(int, SB_PAGERIGHT, 3)                \
  X(int, SB_THUMBPOSITION, 4)            \
  X(int, SB_THUMBTRACK, 5)               \
  X(int, SB_TOP, 6)                      \
  X(int, SB_LEFT, 6)                     \
  X(int, SB_BOTTOM, 7)                   \
  X(int, SB_RIGHT, 7)                    \
  X(int, SB_ENDSCROLL, 8)                \
  X(UINT, ESB_ENABLE_BOTH, 0x0000)       \
  X(UINT, ESB_DISABLE_BOTH, 0x0003)      \
  X(UINT, ESB_DISABLE_LTUP, 0x0001)      \
  X(UINT, ESB_DISABLE_RTDN, 0x0002)      \
  X(UINT, ESB_DISABLE_LEFT, 0x0001)      \
  X(UINT, ESB_DISABLE_RIGHT, 0x0002)     \
  X(UINT, ESB_DISABLE_UP, 0x0001)        \
  X(UINT, ESB_DISABLE_DOWN, 0x0002)      \
  X(int, HTSIZE, 4)                      \
  X(int, HTHSCROLL, 6)                   \
  X(int, HTVSCROLL, 7)                   \
  X(WPARAM, SC_VSCROLL, 0xF070)          \
  X(WPARAM, SC_HSCROLL, 0xF080)

// The mouse wheel.
#define KW_WIN32_MOUSE_WHEEL_CONSTANTS(X)    \
  X(UINT, WM_MOUSEWHEEL, 0x020A)             \
  X(int, WHEEL_DELTA, 120)                   \
  X(UINT, WHEEL_PAGESCROLL, 0xFFFFFFFFu)     \
  X(UINT, SPI_GETWHEELSCROLLLINES, 0x0068)   \
  X(UINT, SPI_SETWHEELSCROLLLINES, 0x0069)   \
  X(int, SM_MOUSEWHEELPRESENT, 75)

// Progress bar messages, numbered in the control's own range above 0x0400.
#define KW_WIN32_PROGRESS_CONSTANTS(X)   \
  X(UINT, PBM_SETRANGE, 0x0401)          \
  X(UINT, PBM_SETPOS, 0x0402)            \
  X(UINT, PBM_DELTAPOS, 0x0403)          \
  X(UINT, PBM_GETPOS, 0x0408)

// The TCN_ codes are negative and are wrapped into UINT so they compare directly with NMHDR::code;
// on a 32-bit UINT, -551 becomes 0xFFFFFDD9. TCN_SELCHANGING comes before the selection moves and
// TCN_SELCHANGE after it.
#define KW_WIN32_TAB_CONTROL_CONSTANTS(X) \
  X(UINT, TCM_GETITEMCOUNT, 0x1304)       \
  X(UINT, TCM_GETITEMA, 0x1305)           \
  X(UINT, TCM_INSERTITEMA, 0x1307)        \
  X(UINT, TCM_DELETEALLITEMS, 0x1309)     \
  X(UINT, TCM_GETITEMRECT, 0x130A)        \
  X(UINT, TCM_GETCURSEL, 0x130B)          \
  X(UINT, TCM_SETCURSEL, 0x130C)          \
  X(UINT, TCIF_TEXT, 0x0001)              \
  X(UINT, TCN_SELCHANGE, static_cast<UINT>(-551)) \
  X(UINT, TCN_SELCHANGING, static_cast<UINT>(-552))

// Expands all four lists in turn with the same X, so one use of this macro defines or checks every
// constant of the file.
#define KW_WIN32_SCROLL_AND_TAB_CONTROL_CONSTANTS(X) \
  KW_WIN32_SCROLL_BAR_CONSTANTS(X) KW_WIN32_MOUSE_WHEEL_CONSTANTS(X) KW_WIN32_PROGRESS_CONSTANTS(X) \
  KW_WIN32_TAB_CONTROL_CONSTANTS(X)

// On i386 both structures are seven four-byte fields with no padding, which gives 28 bytes.
#define KW_WIN32_SCROLL_AND_TAB_CONTROL_SIZES(X) \
  X(SCROLLINFO, 28)                              \
  X(TCITEMA, 28)
