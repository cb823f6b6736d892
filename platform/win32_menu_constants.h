// Constants and structure sizes of menu use: the menu loop's messages, the flags of
// TrackPopupMenu, system commands and menu characters; macro definitions only, part of the
// lists of win32_constants.h.
#pragma once

#define KW_WIN32_MENU_TRACKING_CONSTANTS(X) \
  X(UINT, WM_MENUSELECT, 0x011F)            \
  X(UINT, WM_MENUCHAR, 0x0120)              \
  X(UINT, WM_UNINITMENUPOPUP, 0x0125)       \
  X(UINT, WM_ENTERMENULOOP, 0x0211)         \
  X(UINT, WM_EXITMENULOOP, 0x0212)          \
  X(UINT, WM_MDISETMENU, 0x0230)            \
  X(UINT, WM_MDIREFRESHMENU, 0x0234)        \
  X(UINT, MF_HILITE, 0x00000080)            \
  X(UINT, MF_SYSMENU, 0x00002000)           \
  X(UINT, MF_MOUSESELECT, 0x00008000)       \
  X(UINT, TPM_LEFTBUTTON, 0x0000)           \
  X(UINT, TPM_CENTERALIGN, 0x0004)          \
  X(UINT, TPM_RIGHTALIGN, 0x0008)           \
  X(UINT, TPM_TOPALIGN, 0x0000)             \
  X(UINT, TPM_VCENTERALIGN, 0x0010)         \
  X(UINT, TPM_BOTTOMALIGN, 0x0020)          \
  X(UINT, TPM_HORIZONTAL, 0x0000)           \
  X(UINT, TPM_VERTICAL, 0x0040)             \
  X(WPARAM, SC_SIZE, 0xF000)                \
  X(WPARAM, SC_MOVE, 0xF010)                \
  X(WPARAM, SC_MINIMIZE, 0xF020)            \
  X(WPARAM, SC_MOUSEMENU, 0xF090)           \
  X(WPARAM, SC_KEYMENU, 0xF100)             \
  X(int, HTSYSMENU, 3)                      \
  X(int, MNC_IGNORE, 0)                     \
  X(int, MNC_CLOSE, 1)                      \
  X(int, MNC_EXECUTE, 2)                    \
  X(int, MNC_SELECT, 3)

#define KW_WIN32_MENU_TRACKING_SIZES(X) X(TPMPARAMS, 20)
