// Constants of the "BUTTON" and "COMBOBOX" controls and of owner drawing; macro definitions only, part of the
// lists of win32_constants.h.
#pragma once

// Lists, as X(type, name, value) entries, the styles, messages, states and notification codes of
// button and combo box controls and of owner drawing; each list expands with whatever X its user
// defines, and the last macro joins all three into one list that KW_WIN32_CONSTANTS takes in. BS_
// values are window styles, BM_ values messages, BST_ values the check and state values those
// messages carry, and BN_ values WORD notification codes.
#define KW_WIN32_BUTTON_CONSTANTS(X)   \
  X(DWORD, BS_PUSHBUTTON, 0x00000000L) \
  X(DWORD, BS_DEFPUSHBUTTON, 0x00000001L) \
  X(DWORD, BS_CHECKBOX, 0x00000002L)   \
  X(DWORD, BS_RADIOBUTTON, 0x00000004L) \
  X(DWORD, BS_GROUPBOX, 0x00000007L)   \
  X(DWORD, BS_TYPEMASK, 0x0000000FL)   \
  X(DWORD, BS_NOTIFY, 0x00004000L)     \
  X(UINT, BM_GETCHECK, 0x00F0)         \
  X(UINT, BM_SETCHECK, 0x00F1)         \
  X(UINT, BM_GETSTATE, 0x00F2)         \
  X(UINT, BM_SETSTATE, 0x00F3)         \
  X(UINT, BM_SETSTYLE, 0x00F4)         \
  X(UINT, BM_CLICK, 0x00F5)            \
  X(WPARAM, BST_UNCHECKED, 0x0000)     \
  X(WPARAM, BST_CHECKED, 0x0001)       \
  X(WPARAM, BST_PUSHED, 0x0004)        \
  X(WPARAM, BST_FOCUS, 0x0008)         \
  X(WORD, BN_CLICKED, 0)               \
  X(WORD, BN_SETFOCUS, 6)              \
  X(WORD, BN_KILLFOCUS, 7)

// CB_ERR and CB_ERRSPACE are the negative int results of the combo box messages; CBN_ values are
// WORD notification codes, like BN_ above.
#define KW_WIN32_COMBO_BOX_CONSTANTS(X)  \
  X(DWORD, CBS_DROPDOWNLIST, 0x0003L)    \
  X(UINT, CB_ADDSTRING, 0x0143)          \
  X(UINT, CB_DELETESTRING, 0x0144)       \
  X(UINT, CB_GETCOUNT, 0x0146)           \
  X(UINT, CB_GETCURSEL, 0x0147)          \
  X(UINT, CB_GETLBTEXT, 0x0148)          \
  X(UINT, CB_GETLBTEXTLEN, 0x0149)       \
  X(UINT, CB_INSERTSTRING, 0x014A)       \
  X(UINT, CB_RESETCONTENT, 0x014B)       \
  X(UINT, CB_SETCURSEL, 0x014E)          \
  X(UINT, CB_SHOWDROPDOWN, 0x014F)       \
  X(UINT, CB_GETITEMDATA, 0x0150)        \
  X(UINT, CB_SETITEMDATA, 0x0151)        \
  X(UINT, CB_GETITEMHEIGHT, 0x0154)      \
  X(UINT, CB_GETDROPPEDSTATE, 0x0157)    \
  X(int, CB_ERR, (-1))                   \
  X(int, CB_ERRSPACE, (-2))              \
  X(WORD, CBN_SELCHANGE, 1)              \
  X(WORD, CBN_SETFOCUS, 3)               \
  X(WORD, CBN_KILLFOCUS, 4)              \
  X(WORD, CBN_DROPDOWN, 7)               \
  X(WORD, CBN_CLOSEUP, 8)

// Owner-drawn items (WM_DRAWITEM) and the frames DrawFrameControl draws.
#define KW_WIN32_OWNER_DRAW_CONSTANTS(X) \
  X(UINT, ODT_LISTBOX, 2)                \
  X(UINT, ODA_DRAWENTIRE, 0x0001)        \
  X(UINT, ODS_SELECTED, 0x0001)          \
  X(UINT, ODS_DISABLED, 0x0004)          \
  X(UINT, ODS_FOCUS, 0x0010)             \
  X(UINT, DFC_BUTTON, 4)                 \
  X(UINT, DFCS_BUTTONCHECK, 0x0000)      \
  X(UINT, DFCS_BUTTONPUSH, 0x0010)       \
  X(UINT, DFCS_INACTIVE, 0x0100)         \
  X(UINT, DFCS_PUSHED, 0x0200)           \
  X(UINT, DFCS_CHECKED, 0x0400)

// Joins the three lists in this order, so one X sees every entry of all three.
#define KW_WIN32_STANDARD_CONTROL_CONSTANTS(X) \
  KW_WIN32_BUTTON_CONSTANTS(X) KW_WIN32_COMBO_BOX_CONSTANTS(X) KW_WIN32_OWNER_DRAW_CONSTANTS(X)
