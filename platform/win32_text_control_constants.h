// Constants and structure sizes of menus, the edit and rich edit controls and the clipboard;
// macro definitions only, part of the lists of win32_constants.h.
#pragma once

// MF_STRING, MF_BYCOMMAND, MF_ENABLED, MF_UNCHECKED, MFT_STRING and TPM_LEFTALIGN are zero. They
// name the default and add nothing when OR-ed in, and a test such as (flags & MF_BYCOMMAND) is
// always false, so test for the nonzero counterpart instead. MFS_GRAYED and MFS_DISABLED are both
// 0x3, so a state read back cannot tell them apart. The MIIM_ bits choose which MENUITEMINFOA
// fields a call reads or fills.
#define KW_WIN32_MENU_CONSTANTS(X)  \
  X(UINT, MF_STRING, 0x00000000)    \
  X(UINT, MF_BYCOMMAND, 0x00000000) \
  X(UINT, MF_BYPOSITION, 0x00000400) \
  X(UINT, MF_SEPARATOR, 0x00000800) \
  X(UINT, MF_ENABLED, 0x00000000)   \
  X(UINT, MF_GRAYED, 0x00000001)    \
  X(UINT, MF_DISABLED, 0x00000002)  \
  X(UINT, MF_UNCHECKED, 0x00000000) \
  X(UINT, MF_CHECKED, 0x00000008)   \
  X(UINT, MF_POPUP, 0x00000010)     \
  X(UINT, MIIM_STATE, 0x00000001)   \
  X(UINT, MIIM_ID, 0x00000002)      \
  X(UINT, MIIM_SUBMENU, 0x00000004) \
  X(UINT, MIIM_TYPE, 0x00000010)    \
  X(UINT, MIIM_DATA, 0x00000020)    \
  X(UINT, MIIM_STRING, 0x00000040)  \
  X(UINT, MIIM_FTYPE, 0x00000100)   \
  X(UINT, MFT_STRING, 0x00000000)   \
  X(UINT, MFT_SEPARATOR, 0x00000800) \
  X(UINT, MFS_ENABLED, 0x00000000)  \
  X(UINT, MFS_GRAYED, 0x00000003)   \
  X(UINT, MFS_DISABLED, 0x00000003) \
  X(UINT, MFS_CHECKED, 0x00000008)  \
  X(UINT, TPM_LEFTALIGN, 0x0000)    \
  X(UINT, TPM_RIGHTBUTTON, 0x0002)  \
  X(UINT, TPM_NONOTIFY, 0x0080)     \
  X(UINT, TPM_RETURNCMD, 0x0100)    \
  X(UINT, WM_INITMENU, 0x0116)      \
  X(UINT, WM_INITMENUPOPUP, 0x0117) \
  X(UINT, WM_STYLECHANGING, 0x007C) \
  X(UINT, WM_STYLECHANGED, 0x007D)

// EM_LIMITTEXT and EM_SETLIMITTEXT are two names for 0x00C5, so a switch can list only one of
// them. The EN_ codes are WORDs because WM_COMMAND carries them in the high word of wParam, which
// is read with HIWORD. EN_MAXTEXT is 0x0501, outside the 0x0100 steps of the other codes.
#define KW_WIN32_EDIT_CONSTANTS(X)       \
  X(DWORD, WS_VSCROLL, 0x00200000L)      \
  X(DWORD, WS_HSCROLL, 0x00100000L)      \
  X(DWORD, ES_LEFT, 0x0000)              \
  X(DWORD, ES_MULTILINE, 0x0004)         \
  X(DWORD, ES_PASSWORD, 0x0020)          \
  X(DWORD, ES_AUTOVSCROLL, 0x0040)       \
  X(DWORD, ES_AUTOHSCROLL, 0x0080)       \
  X(DWORD, ES_NOHIDESEL, 0x0100)         \
  X(DWORD, ES_READONLY, 0x0800)          \
  X(DWORD, ES_WANTRETURN, 0x1000)        \
  X(UINT, WM_GETFONT, 0x0031)            \
  X(UINT, WM_CUT, 0x0300)                \
  X(UINT, WM_COPY, 0x0301)               \
  X(UINT, WM_PASTE, 0x0302)              \
  X(UINT, WM_CLEAR, 0x0303)              \
  X(UINT, WM_UNDO, 0x0304)               \
  X(UINT, EM_GETSEL, 0x00B0)             \
  X(UINT, EM_SETSEL, 0x00B1)             \
  X(UINT, EM_SCROLLCARET, 0x00B7)        \
  X(UINT, EM_GETMODIFY, 0x00B8)          \
  X(UINT, EM_SETMODIFY, 0x00B9)          \
  X(UINT, EM_GETLINECOUNT, 0x00BA)       \
  X(UINT, EM_LINEINDEX, 0x00BB)          \
  X(UINT, EM_LINELENGTH, 0x00C1)         \
  X(UINT, EM_REPLACESEL, 0x00C2)         \
  X(UINT, EM_LIMITTEXT, 0x00C5)          \
  X(UINT, EM_SETLIMITTEXT, 0x00C5)       \
  X(UINT, EM_CANUNDO, 0x00C6)            \
  X(UINT, EM_UNDO, 0x00C7)               \
  X(UINT, EM_LINEFROMCHAR, 0x00C9)       \
  X(UINT, EM_SETPASSWORDCHAR, 0x00CC)    \
  X(UINT, EM_EMPTYUNDOBUFFER, 0x00CD)    \
  X(UINT, EM_GETFIRSTVISIBLELINE, 0x00CE) \
  X(UINT, EM_SETREADONLY, 0x00CF)        \
  X(UINT, EM_GETPASSWORDCHAR, 0x00D2)    \
  X(UINT, EM_GETLIMITTEXT, 0x00D5)       \
  X(WORD, EN_SETFOCUS, 0x0100)           \
  X(WORD, EN_KILLFOCUS, 0x0200)          \
  X(WORD, EN_CHANGE, 0x0300)             \
  X(WORD, EN_UPDATE, 0x0400)             \
  X(WORD, EN_MAXTEXT, 0x0501)

// The CFM_ bits say which CHARFORMATA fields are valid, and the CFE_ bits give the state of an
// effect; the two share values for bold, italic and underline. To turn bold on, put CFM_BOLD in
// dwMask and CFE_BOLD in dwEffects; CFM_BOLD with dwEffects 0 turns it off. The ENM_ bits passed
// with EM_SETEVENTMASK choose which notifications the control sends, and ENM_NONE clears them all.
#define KW_WIN32_RICH_EDIT_CONSTANTS(X)       \
  X(UINT, EM_EXGETSEL, 0x0434)                \
  X(UINT, EM_EXLIMITTEXT, 0x0435)             \
  X(UINT, EM_EXSETSEL, 0x0437)                \
  X(UINT, EM_GETCHARFORMAT, 0x043A)           \
  X(UINT, EM_GETEVENTMASK, 0x043B)            \
  X(UINT, EM_GETSELTEXT, 0x043E)              \
  X(UINT, EM_SETBKGNDCOLOR, 0x0443)           \
  X(UINT, EM_SETCHARFORMAT, 0x0444)           \
  X(UINT, EM_SETEVENTMASK, 0x0445)            \
  X(UINT, EM_STREAMIN, 0x0449)                \
  X(UINT, EM_STREAMOUT, 0x044A)               \
  X(UINT, EN_SELCHANGE, 0x0702)               \
  X(DWORD, ENM_NONE, 0x00000000)              \
  X(DWORD, ENM_CHANGE, 0x00000001)            \
  X(DWORD, ENM_SELCHANGE, 0x00080000)         \
  X(DWORD, CFM_BOLD, 0x00000001)              \
  X(DWORD, CFM_ITALIC, 0x00000002)            \
  X(DWORD, CFM_UNDERLINE, 0x00000004)         \
  X(DWORD, CFM_SIZE, 0x80000000)              \
  X(DWORD, CFM_COLOR, 0x40000000)             \
  X(DWORD, CFM_FACE, 0x20000000)              \
  X(DWORD, CFE_BOLD, 0x00000001)              \
  X(DWORD, CFE_ITALIC, 0x00000002)            \
  X(DWORD, CFE_UNDERLINE, 0x00000004)         \
  X(DWORD, CFE_AUTOCOLOR, 0x40000000)         \
  X(WPARAM, SCF_DEFAULT, 0x0000)              \
  X(WPARAM, SCF_SELECTION, 0x0001)            \
  X(WPARAM, SCF_ALL, 0x0004)                  \
  X(WPARAM, SF_TEXT, 0x0001)                  \
  X(WPARAM, SFF_SELECTION, 0x8000)            \
  X(WORD, SEL_EMPTY, 0x0000)                  \
  X(WORD, SEL_TEXT, 0x0001)

// Clipboard format numbers. CF_UNICODETEXT holds UTF-16 text, which is the width of WCHAR.
#define KW_WIN32_CLIPBOARD_CONSTANTS(X) \
  X(UINT, CF_TEXT, 1)                   \
  X(UINT, CF_BITMAP, 2)                 \
  X(UINT, CF_OEMTEXT, 7)                \
  X(UINT, CF_DIB, 8)                    \
  X(UINT, CF_UNICODETEXT, 13)

// Expands the four lists in turn with the same X, so one use defines or checks every constant of
// this file.
#define KW_WIN32_TEXT_CONTROL_CONSTANTS(X) \
  KW_WIN32_MENU_CONSTANTS(X) KW_WIN32_EDIT_CONSTANTS(X) KW_WIN32_RICH_EDIT_CONSTANTS(X) KW_WIN32_CLIPBOARD_CONSTANTS(X)

// Sizes on i386. MENUITEMINFOA is twelve four-byte fields, 48 bytes. CHARFORMATA is 24 bytes of
// integers, two BYTEs and a 32-char name, 58 bytes, padded to 60 under pack(4). SELCHANGE is a
// 12-byte NMHDR, an 8-byte CHARRANGE and a WORD, 22 bytes, padded to 24. EDITSTREAM is three
// four-byte fields, 12 bytes.
#define KW_WIN32_TEXT_CONTROL_SIZES(X) \
  X(MENUITEMINFOA, 48)                 \
  X(CHARFORMATA, 60)                   \
  X(CHARRANGE, 8)                      \
  X(EDITSTREAM, 12)                    \
  X(SELCHANGE, 24)                     \
  X(STYLESTRUCT, 8)
