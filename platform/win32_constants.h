// Lists of the constants and structure sizes of the Win32 subset; macro definitions only.
#pragma once

#include "platform/win32_scroll_and_tab_control_constants.h"
#include "platform/win32_button_constants.h"
#include "platform/win32_comm_constants.h"
#include "platform/win32_display_constants.h"
#include "platform/win32_text_control_constants.h"
#include "platform/win32_dialog_constants.h"
#include "platform/win32_menu_constants.h"

// Constants as (type, name, value). The Windows header check compares every value with the
// real headers, so a wrong number here fails the build there.
#define KW_WIN32_CONSTANTS(X)                  \
  X(LCID, LOCALE_SYSTEM_DEFAULT, 0x0800)       \
  X(LCID, LOCALE_USER_DEFAULT, 0x0400)         \
  X(DWORD, DATE_SHORTDATE, 0x00000001)         \
  X(DWORD, DATE_LONGDATE, 0x00000002)          \
  X(DWORD, TIME_NOMINUTESORSECONDS, 0x00000001) \
  X(DWORD, TIME_NOSECONDS, 0x00000002)         \
  X(DWORD, TIME_NOTIMEMARKER, 0x00000004)      \
  X(DWORD, TIME_FORCE24HOURFORMAT, 0x00000008) \
  X(DWORD, NORM_IGNORECASE, 0x00000001)        \
  X(DWORD, NORM_IGNORENONSPACE, 0x00000002)    \
  X(DWORD, NORM_IGNORESYMBOLS, 0x00000004)     \
  X(DWORD, NORM_IGNOREKANATYPE, 0x00010000)    \
  X(DWORD, NORM_IGNOREWIDTH, 0x00020000)       \
  X(DWORD, SORT_STRINGSORT, 0x00001000)        \
  X(int, CSTR_LESS_THAN, 1)                    \
  X(int, CSTR_EQUAL, 2)                        \
  X(int, CSTR_GREATER_THAN, 3)                 \
  X(UINT, CP_ACP, 0)                           \
  X(UINT, CP_OEMCP, 1)                         \
  X(UINT, CP_MACCP, 2)                         \
  X(UINT, CP_THREAD_ACP, 3)                    \
  X(UINT, CP_UTF7, 65000)                      \
  X(UINT, CP_UTF8, 65001)                      \
  X(DWORD, MB_PRECOMPOSED, 0x00000001)         \
  X(DWORD, MB_COMPOSITE, 0x00000002)           \
  X(DWORD, MB_USEGLYPHCHARS, 0x00000004)       \
  X(DWORD, MB_ERR_INVALID_CHARS, 0x00000008)   \
  X(DWORD, WC_DISCARDNS, 0x00000010)           \
  X(DWORD, WC_SEPCHARS, 0x00000020)            \
  X(DWORD, WC_DEFAULTCHAR, 0x00000040)         \
  X(DWORD, WC_ERR_INVALID_CHARS, 0x00000080)   \
  X(DWORD, WC_COMPOSITECHECK, 0x00000200)      \
  X(DWORD, WC_NO_BEST_FIT_CHARS, 0x00000400)   \
  X(DWORD, ERROR_INVALID_FLAGS, 1004)          \
  X(DWORD, ERROR_NO_UNICODE_TRANSLATION, 1113) \
  X(DWORD, CT_CTYPE1, 0x00000001)              \
  X(WORD, C1_UPPER, 0x0001)                    \
  X(WORD, C1_LOWER, 0x0002)                    \
  X(WORD, C1_DIGIT, 0x0004)                    \
  X(WORD, C1_SPACE, 0x0008)                    \
  X(WORD, C1_PUNCT, 0x0010)                    \
  X(WORD, C1_CNTRL, 0x0020)                    \
  X(WORD, C1_BLANK, 0x0040)                    \
  X(WORD, C1_XDIGIT, 0x0080)                   \
  X(WORD, C1_ALPHA, 0x0100)                    \
  X(WORD, C1_DEFINED, 0x0200)                  \
  X(DWORD, HEAP_ZERO_MEMORY, 0x00000008)       \
  X(DWORD, HEAP_GENERATE_EXCEPTIONS, 0x000004) \
  X(DWORD, HEAP_NO_SERIALIZE, 0x00000001)      \
  X(UINT, GMEM_FIXED, 0x0000)                  \
  X(UINT, GMEM_MOVEABLE, 0x0002)               \
  X(UINT, GMEM_ZEROINIT, 0x0040)               \
  X(UINT, GMEM_MODIFY, 0x0080)                 \
  X(UINT, GMEM_DISCARDABLE, 0x0100)            \
  X(UINT, GMEM_DDESHARE, 0x2000)               \
  X(UINT, GMEM_SHARE, 0x2000)                  \
  X(UINT, GMEM_DISCARDED, 0x4000)              \
  X(UINT, GMEM_INVALID_HANDLE, 0x8000)         \
  X(UINT, GMEM_LOCKCOUNT, 0x00FF)              \
  X(UINT, GHND, 0x0042)                        \
  X(UINT, GPTR, 0x0040)                        \
  X(DWORD, PD_ALLPAGES, 0x00000000)            \
  X(DWORD, PD_SELECTION, 0x00000001)           \
  X(DWORD, PD_PAGENUMS, 0x00000002)            \
  X(DWORD, PD_NOSELECTION, 0x00000004)         \
  X(DWORD, PD_NOPAGENUMS, 0x00000008)          \
  X(DWORD, PD_COLLATE, 0x00000010)             \
  X(DWORD, PD_PRINTSETUP, 0x00000040)          \
  X(DWORD, PD_RETURNDC, 0x00000100)            \
  X(DWORD, PD_RETURNIC, 0x00000200)            \
  X(DWORD, PD_RETURNDEFAULT, 0x00000400)       \
  X(DWORD, PD_USEDEVMODECOPIES, 0x00040000)    \
  X(DWORD, PDERR_RETDEFFAILURE, 0x1003)        \
  X(DWORD, CDERR_STRUCTSIZE, 0x0001)           \
  X(DWORD, CDERR_INITIALIZATION, 0x0002)       \
  X(DWORD, FNERR_BUFFERTOOSMALL, 0x3003)       \
  X(WORD, DN_DEFAULTPRN, 0x0001)               \
  X(short, DMORIENT_LANDSCAPE, 2)              \
  X(DWORD, PDERR_INITFAILURE, 0x1006)          \
  X(DWORD, CC_RGBINIT, 0x00000001)             \
  X(DWORD, CC_FULLOPEN, 0x00000002)            \
  X(DWORD, CC_ANYCOLOR, 0x00000100)            \
  X(DWORD, DM_ORIENTATION, 0x00000001)         \
  X(DWORD, DM_PAPERSIZE, 0x00000002)           \
  X(DWORD, DM_COPIES, 0x00000100)              \
  X(DWORD, DM_PRINTQUALITY, 0x00000400)        \
  X(DWORD, DM_YRESOLUTION, 0x00002000)         \
  X(WORD, DM_SPECVERSION, 0x0401)              \
  X(short, DMORIENT_PORTRAIT, 1)               \
  X(short, DMPAPER_LETTER, 1)                  \
  X(int, SP_ERROR, -1)                         \
  X(UINT, MB_OK, 0x00000000)                   \
  X(MMRESULT, MMSYSERR_NOERROR, 0)             \
  X(MMRESULT, MMSYSERR_BADDEVICEID, 2)         \
  X(MMRESULT, MMSYSERR_INVALHANDLE, 5)         \
  X(DWORD, CALLBACK_NULL, 0x00000000)          \
  X(DWORD, SND_ASYNC, 0x00000001)              \
  X(UINT, MB_OKCANCEL, 0x00000001)             \
  X(UINT, MB_ABORTRETRYIGNORE, 0x00000002)     \
  X(UINT, MB_YESNOCANCEL, 0x00000003)          \
  X(UINT, MB_YESNO, 0x00000004)                \
  X(UINT, MB_RETRYCANCEL, 0x00000005)          \
  X(UINT, MB_ICONHAND, 0x00000010)             \
  X(UINT, MB_ICONSTOP, 0x00000010)             \
  X(UINT, MB_ICONQUESTION, 0x00000020)         \
  X(UINT, MB_ICONEXCLAMATION, 0x00000030)      \
  X(UINT, MB_ICONASTERISK, 0x00000040)         \
  X(UINT, MB_APPLMODAL, 0x00000000)            \
  X(UINT, MB_SYSTEMMODAL, 0x00001000)          \
  X(UINT, MB_TASKMODAL, 0x00002000)            \
  X(UINT, MB_SETFOREGROUND, 0x00010000)        \
  X(UINT, MB_TYPEMASK, 0x0000000F)             \
  X(int, IDOK, 1)                              \
  X(int, IDCANCEL, 2)                          \
  X(int, IDABORT, 3)                           \
  X(int, IDRETRY, 4)                           \
  X(int, IDIGNORE, 5)                          \
  X(int, IDYES, 6)                             \
  X(int, IDNO, 7)                              \
  X(DWORD, MEM_COMMIT, 0x00001000)             \
  X(DWORD, MEM_RESERVE, 0x00002000)            \
  X(DWORD, MEM_DECOMMIT, 0x00004000)           \
  X(DWORD, MEM_RELEASE, 0x00008000)            \
  X(DWORD, MEM_TOP_DOWN, 0x00100000)           \
  X(DWORD, PAGE_NOACCESS, 0x01)                \
  X(DWORD, PAGE_READONLY, 0x02)                \
  X(DWORD, PAGE_READWRITE, 0x04)               \
  X(DWORD, PAGE_WRITECOPY, 0x08)               \
  X(DWORD, PAGE_EXECUTE, 0x10)                 \
  X(DWORD, PAGE_EXECUTE_READ, 0x20)            \
  X(DWORD, PAGE_EXECUTE_READWRITE, 0x40)       \
  X(DWORD, PAGE_EXECUTE_WRITECOPY, 0x80)       \
  X(DWORD, PAGE_GUARD, 0x100)                  \
  X(DWORD, PAGE_NOCACHE, 0x200)                \
  X(DWORD, FILE_MAP_COPY, 0x0001)              \
  X(DWORD, FILE_MAP_WRITE, 0x0002)             \
  X(DWORD, FILE_MAP_READ, 0x0004)              \
  X(DWORD, FILE_MAP_ALL_ACCESS, 0x000F001F)    \
  X(int, OF_READ, 0x0000)                      \
  X(int, OF_WRITE, 0x0001)                     \
  X(int, OF_READWRITE, 0x0002)                 \
  X(int, OF_SHARE_COMPAT, 0x0000)              \
  X(int, OF_SHARE_EXCLUSIVE, 0x0010)           \
  X(int, OF_SHARE_DENY_WRITE, 0x0020)          \
  X(int, OF_SHARE_DENY_READ, 0x0030)           \
  X(int, OF_SHARE_DENY_NONE, 0x0040)           \
  X(DWORD, FILE_SHARE_READ, 0x00000001)        \
  X(DWORD, FILE_SHARE_WRITE, 0x00000002)       \
  X(DWORD, FILE_SHARE_DELETE, 0x00000004)      \
  X(DWORD, FILE_BEGIN, 0)                      \
  X(DWORD, FILE_CURRENT, 1)                    \
  X(DWORD, FILE_END, 2)                        \
  X(DWORD, DLL_PROCESS_DETACH, 0)              \
  X(DWORD, DLL_PROCESS_ATTACH, 1)              \
  X(DWORD, DLL_THREAD_ATTACH, 2)               \
  X(DWORD, DLL_THREAD_DETACH, 3)               \
  X(DWORD, ERROR_SUCCESS, 0)                   \
  X(DWORD, NO_ERROR, 0)                        \
  X(DWORD, ERROR_FILE_NOT_FOUND, 2)            \
  X(DWORD, ERROR_PATH_NOT_FOUND, 3)            \
  X(DWORD, ERROR_ACCESS_DENIED, 5)             \
  X(DWORD, ERROR_NOT_SAME_DEVICE, 17)          \
  X(DWORD, ERROR_NO_MORE_FILES, 18)            \
  X(DWORD, ERROR_SHARING_VIOLATION, 32)        \
  X(DWORD, ERROR_FILE_EXISTS, 80)              \
  X(DWORD, ERROR_INVALID_NAME, 123)            \
  X(DWORD, ERROR_ALREADY_EXISTS, 183)          \
  X(DWORD, ERROR_ENVVAR_NOT_FOUND, 203)        \
  X(DWORD, FILE_ATTRIBUTE_READONLY, 0x01)      \
  X(DWORD, GENERIC_READ, 0x80000000)           \
  X(DWORD, OFN_OVERWRITEPROMPT, 0x00000002)    \
  X(int, CSIDL_PROGRAMS, 0x0002)               \
  X(int, CSIDL_CONTROLS, 0x0003)               \
  X(int, CSIDL_STARTUP, 0x0007)                \
  X(int, CSIDL_BITBUCKET, 0x000a)              \
  X(int, CSIDL_DESKTOPDIRECTORY, 0x0010)       \
  X(int, CSIDL_FONTS, 0x0014)                  \
  X(DWORD, OFN_HIDEREADONLY, 0x00000004)       \
  X(DWORD, OFN_PATHMUSTEXIST, 0x00000800)      \
  X(DWORD, OFN_FILEMUSTEXIST, 0x00001000)      \
  X(DWORD, GENERIC_WRITE, 0x40000000)          \
  X(DWORD, CREATE_NEW, 1)                      \
  X(DWORD, CREATE_ALWAYS, 2)                   \
  X(DWORD, OPEN_EXISTING, 3)                   \
  X(DWORD, OPEN_ALWAYS, 4)                     \
  X(DWORD, TRUNCATE_EXISTING, 5)               \
  X(DWORD, FILE_ATTRIBUTE_HIDDEN, 0x02)        \
  X(DWORD, FILE_ATTRIBUTE_DIRECTORY, 0x10)     \
  X(DWORD, FILE_ATTRIBUTE_ARCHIVE, 0x20)       \
  X(DWORD, FILE_ATTRIBUTE_NORMAL, 0x80)        \
  X(DWORD, INVALID_FILE_ATTRIBUTES, 0xFFFFFFFF) \
  X(DWORD, ERROR_INVALID_HANDLE, 6)            \
  X(DWORD, ERROR_NOT_ENOUGH_MEMORY, 8)         \
  X(DWORD, ERROR_NOT_LOCKED, 158)              \
  X(DWORD, ERROR_INVALID_PARAMETER, 87)        \
  X(DWORD, ERROR_INSUFFICIENT_BUFFER, 122)     \
  X(DWORD, ERROR_MOD_NOT_FOUND, 126)           \
  X(DWORD, ERROR_PROC_NOT_FOUND, 127)          \
  X(DWORD, ERROR_FILE_INVALID, 1006)           \
  X(DWORD, ERROR_MAPPED_ALIGNMENT, 1132)       \
  X(UINT, WM_NULL, 0x0000)                     \
  X(UINT, WM_CREATE, 0x0001)                   \
  X(UINT, WM_DESTROY, 0x0002)                  \
  X(UINT, WM_MOVE, 0x0003)                     \
  X(UINT, WM_SIZE, 0x0005)                     \
  X(UINT, WM_ACTIVATE, 0x0006)                 \
  X(UINT, WM_SETFOCUS, 0x0007)                 \
  X(UINT, WM_KILLFOCUS, 0x0008)                \
  X(UINT, WM_ENABLE, 0x000A)                   \
  X(UINT, WM_SETTEXT, 0x000C)                  \
  X(UINT, WM_GETTEXT, 0x000D)                  \
  X(UINT, WM_GETTEXTLENGTH, 0x000E)            \
  X(UINT, WM_PAINT, 0x000F)                    \
  X(UINT, WM_CLOSE, 0x0010)                    \
  X(UINT, WM_QUIT, 0x0012)                     \
  X(UINT, WM_ERASEBKGND, 0x0014)               \
  X(UINT, WM_SHOWWINDOW, 0x0018)               \
  X(UINT, WM_SETCURSOR, 0x0020)                \
  X(UINT, WM_MOUSEACTIVATE, 0x0021)            \
  X(UINT, WM_NCCREATE, 0x0081)                 \
  X(UINT, WM_NCDESTROY, 0x0082)                \
  X(UINT, WM_KEYDOWN, 0x0100)                  \
  X(UINT, WM_KEYUP, 0x0101)                    \
  X(UINT, WM_CHAR, 0x0102)                     \
  X(UINT, WM_SYSKEYDOWN, 0x0104)               \
  X(UINT, WM_SYSKEYUP, 0x0105)                 \
  X(UINT, WM_SYSCHAR, 0x0106)                  \
  X(UINT, WM_SETFONT, 0x0030)                  \
  X(UINT, WM_DRAWITEM, 0x002B)                 \
  X(UINT, WM_NOTIFY, 0x004E)                   \
  X(UINT, WM_COMMAND, 0x0111)                  \
  X(UINT, WM_CTLCOLOREDIT, 0x0133)             \
  X(UINT, WM_CTLCOLORSTATIC, 0x0138)           \
  X(UINT, WM_HSCROLL, 0x0114)                  \
  X(UINT, WM_VSCROLL, 0x0115)                  \
  X(UINT, WM_TIMER, 0x0113)                    \
  X(UINT, WM_MOUSEMOVE, 0x0200)                \
  X(UINT, WM_LBUTTONDOWN, 0x0201)              \
  X(UINT, WM_LBUTTONUP, 0x0202)                \
  X(UINT, WM_LBUTTONDBLCLK, 0x0203)            \
  X(UINT, WM_RBUTTONDOWN, 0x0204)              \
  X(UINT, WM_RBUTTONUP, 0x0205)                \
  X(UINT, WM_USER, 0x0400)                     \
  X(UINT, PM_NOREMOVE, 0x0000)                 \
  X(UINT, PM_REMOVE, 0x0001)                   \
  X(DWORD, QS_ALLINPUT, 0x1CFF)                \
  X(DWORD, MWMO_INPUTAVAILABLE, 0x0004)        \
  X(int, GWL_WNDPROC, -4)                      \
  X(int, GWL_STYLE, -16)                       \
  X(int, GWL_EXSTYLE, -20)                     \
  X(int, GWL_USERDATA, -21)                    \
  X(int, GWL_ID, -12)                          \
  X(int, GWL_HINSTANCE, -6)                    \
  X(int, GWL_HWNDPARENT, -8)                   \
  X(DWORD, WS_OVERLAPPED, 0x00000000L)         \
  X(DWORD, WS_POPUP, 0x80000000L)              \
  X(DWORD, WS_CHILD, 0x40000000L)              \
  X(DWORD, WS_VISIBLE, 0x10000000L)            \
  X(DWORD, WS_DISABLED, 0x08000000L)           \
  X(DWORD, WS_CLIPSIBLINGS, 0x04000000L)       \
  X(DWORD, WS_CLIPCHILDREN, 0x02000000L)       \
  X(DWORD, WS_CAPTION, 0x00C00000L)            \
  X(DWORD, WS_BORDER, 0x00800000L)             \
  X(DWORD, WS_SYSMENU, 0x00080000L)            \
  X(DWORD, WS_THICKFRAME, 0x00040000L)         \
  X(DWORD, WS_MINIMIZEBOX, 0x00020000L)        \
  X(DWORD, WS_MAXIMIZEBOX, 0x00010000L)        \
  X(DWORD, WS_OVERLAPPEDWINDOW, 0x00CF0000L)   \
  X(UINT, CS_VREDRAW, 0x0001)                  \
  X(UINT, CS_HREDRAW, 0x0002)                  \
  X(UINT, CS_DBLCLKS, 0x0008)                  \
  X(UINT, CS_OWNDC, 0x0020)                    \
  X(DWORD, INFINITE, 0xFFFFFFFF)               \
  X(DWORD, WAIT_OBJECT_0, 0x00000000L)         \
  X(DWORD, WAIT_TIMEOUT, 258L)                 \
  X(DWORD, WAIT_ABANDONED, 0x00000080L)        \
  X(DWORD, WAIT_FAILED, 0xFFFFFFFF)            \
  X(DWORD, CREATE_SUSPENDED, 0x00000004)       \
  X(DWORD, STILL_ACTIVE, 259)                  \
  X(DWORD, ERROR_TOO_MANY_POSTS, 298)          \
  X(HRESULT, S_OK, 0)                          \
  X(HRESULT, S_FALSE, 1)                       \
  X(DWORD, ERROR_BAD_EXE_FORMAT, 193)          \
  X(DWORD, ERROR_INVALID_ADDRESS, 487)         \
  X(DWORD, ERROR_NOACCESS, 998)                \
  X(DWORD, ERROR_DLL_INIT_FAILED, 1114)        \
  X(int, SW_HIDE, 0)                           \
  X(int, SW_SHOWNORMAL, 1)                     \
  X(int, SW_SHOW, 5)                           \
  X(int, SW_SHOWDEFAULT, 10)                   \
  X(UINT, USER_TIMER_MINIMUM, 0x0000000A)      \
  X(UINT, USER_TIMER_MAXIMUM, 0x7FFFFFFF)      \
  X(int, VK_BACK, 0x08)                        \
  X(int, VK_TAB, 0x09)                         \
  X(int, VK_RETURN, 0x0D)                      \
  X(int, VK_SHIFT, 0x10)                       \
  X(int, VK_CONTROL, 0x11)                     \
  X(int, VK_ESCAPE, 0x1B)                      \
  X(int, VK_SPACE, 0x20) \
  X(UINT, WM_CANCELMODE, 0x001F) \
  X(UINT, WM_NCHITTEST, 0x0084) \
  X(UINT, WM_NCPAINT, 0x0085) \
  X(UINT, WM_NCACTIVATE, 0x0086) \
  X(UINT, WM_NCMOUSEMOVE, 0x00A0) \
  X(UINT, WM_NCLBUTTONDOWN, 0x00A1) \
  X(UINT, WM_NCLBUTTONUP, 0x00A2) \
  X(UINT, WM_NCRBUTTONDOWN, 0x00A4) \
  X(UINT, WM_NCRBUTTONUP, 0x00A5) \
  X(UINT, WM_NCMBUTTONDOWN, 0x00A7) \
  X(UINT, WM_NCMBUTTONUP, 0x00A8) \
  X(UINT, WM_SYSCOMMAND, 0x0112) \
  X(UINT, WM_RBUTTONDBLCLK, 0x0206) \
  X(UINT, WM_MBUTTONDOWN, 0x0207) \
  X(UINT, WM_MBUTTONUP, 0x0208) \
  X(UINT, WM_MBUTTONDBLCLK, 0x0209) \
  X(UINT, WM_CAPTURECHANGED, 0x0215) \
  X(WPARAM, SC_CLOSE, 0xF060) \
  X(int, WA_INACTIVE, 0) \
  X(int, WA_ACTIVE, 1) \
  X(int, WA_CLICKACTIVE, 2) \
  X(int, MA_ACTIVATE, 1) \
  X(int, MA_ACTIVATEANDEAT, 2) \
  X(int, MA_NOACTIVATE, 3) \
  X(int, MA_NOACTIVATEANDEAT, 4) \
  X(int, HTERROR, (-2)) \
  X(int, HTTRANSPARENT, (-1)) \
  X(int, HTNOWHERE, 0) \
  X(int, HTCLIENT, 1) \
  X(int, HTCAPTION, 2) \
  X(int, HTMENU, 5) \
  X(int, HTBORDER, 18) \
  X(int, HTCLOSE, 20) \
  X(WPARAM, MK_LBUTTON, 0x0001) \
  X(WPARAM, MK_RBUTTON, 0x0002) \
  X(WPARAM, MK_SHIFT, 0x0004) \
  X(WPARAM, MK_CONTROL, 0x0008) \
  X(WPARAM, MK_MBUTTON, 0x0010) \
  X(WPARAM, SIZE_RESTORED, 0) \
  X(UINT, GW_HWNDFIRST, 0) \
  X(UINT, GW_HWNDLAST, 1) \
  X(UINT, GW_HWNDNEXT, 2) \
  X(UINT, GW_HWNDPREV, 3) \
  X(UINT, GW_OWNER, 4) \
  X(UINT, GW_CHILD, 5) \
  X(DWORD, WS_DLGFRAME, 0x00400000L) \
  X(DWORD, WS_EX_DLGMODALFRAME, 0x00000001L) \
  X(DWORD, WS_EX_TRANSPARENT, 0x00000020L) \
  X(DWORD, WS_EX_CLIENTEDGE, 0x00000200L) \
  X(DWORD, WS_EX_STATICEDGE, 0x00020000L) \
  X(int, SW_SHOWMINIMIZED, 2) \
  X(int, SW_SHOWMAXIMIZED, 3) \
  X(int, SW_SHOWNOACTIVATE, 4) \
  X(int, SW_MINIMIZE, 6) \
  X(int, SW_SHOWMINNOACTIVE, 7) \
  X(int, SW_SHOWNA, 8) \
  X(int, SW_RESTORE, 9) \
  X(int, SM_CXSCREEN, 0) \
  X(int, SM_CYSCREEN, 1) \
  X(int, SM_CXVSCROLL, 2) \
  X(int, SM_CYHSCROLL, 3) \
  X(int, SM_CYCAPTION, 4) \
  X(int, SM_CXBORDER, 5) \
  X(int, SM_CYBORDER, 6) \
  X(int, SM_CXDLGFRAME, 7) \
  X(int, SM_CYDLGFRAME, 8) \
  X(int, SM_CYVTHUMB, 9) \
  X(int, SM_CXHTHUMB, 10) \
  X(int, SM_CXICON, 11) \
  X(int, SM_CYICON, 12) \
  X(int, SM_CXCURSOR, 13) \
  X(int, SM_CYCURSOR, 14) \
  X(int, SM_CYMENU, 15) \
  X(int, SM_CXFULLSCREEN, 16) \
  X(int, SM_CYFULLSCREEN, 17) \
  X(int, SM_MOUSEPRESENT, 19) \
  X(int, SM_CYVSCROLL, 20) \
  X(int, SM_CXHSCROLL, 21) \
  X(int, SM_SWAPBUTTON, 23) \
  X(int, SM_CXMIN, 28) \
  X(int, SM_CYMIN, 29) \
  X(int, SM_CXSIZE, 30) \
  X(int, SM_CYSIZE, 31) \
  X(int, SM_CXFRAME, 32) \
  X(int, SM_CYFRAME, 33) \
  X(int, SM_CXDOUBLECLK, 36) \
  X(int, SM_CYDOUBLECLK, 37) \
  X(int, SM_CXEDGE, 45) \
  X(int, SM_CYEDGE, 46) \
  X(int, VK_LBUTTON, 0x01) \
  X(int, VK_RBUTTON, 0x02) \
  X(int, VK_MBUTTON, 0x04) \
  X(int, VK_MENU, 0x12) \
  X(int, VK_CAPITAL, 0x14) \
  X(int, VK_PRIOR, 0x21) \
  X(int, VK_NEXT, 0x22) \
  X(int, VK_END, 0x23) \
  X(int, VK_HOME, 0x24) \
  X(int, VK_LEFT, 0x25) \
  X(int, VK_UP, 0x26) \
  X(int, VK_RIGHT, 0x27) \
  X(int, VK_DOWN, 0x28) \
  X(int, VK_INSERT, 0x2D) \
  X(int, VK_DELETE, 0x2E) \
  X(int, VK_F1, 0x70) \
  X(int, VK_F10, 0x79) \
  KW_WIN32_MDI_CONSTANTS(X) \
  KW_WIN32_GDI_CONSTANTS(X) \
  KW_WIN32_TEXT_CONTROL_CONSTANTS(X) \
  KW_WIN32_MENU_TRACKING_CONSTANTS(X) \
  KW_WIN32_SCROLL_AND_TAB_CONTROL_CONSTANTS(X) \
  KW_WIN32_STANDARD_CONTROL_CONSTANTS(X) \
  KW_WIN32_DIALOG_CONSTANTS(X) \
  KW_WIN32_COMM_CONSTANTS(X) \
  KW_WIN32_DISPLAY_CONSTANTS(X)

// Window states and the multiple-document interface.
#define KW_WIN32_MDI_CONSTANTS(X) \
  X(DWORD, WS_MINIMIZE, 0x20000000L) \
  X(DWORD, WS_MAXIMIZE, 0x01000000L) \
  X(DWORD, WS_EX_MDICHILD, 0x00000040L) \
  X(UINT, WM_CHILDACTIVATE, 0x0022) \
  X(UINT, WM_MDICREATE, 0x0220) \
  X(UINT, WM_MDIDESTROY, 0x0221) \
  X(UINT, WM_MDIACTIVATE, 0x0222) \
  X(UINT, WM_MDIRESTORE, 0x0223) \
  X(UINT, WM_MDINEXT, 0x0224) \
  X(UINT, WM_MDIMAXIMIZE, 0x0225) \
  X(UINT, WM_MDIGETACTIVE, 0x0229) \
  X(WPARAM, SIZE_MAXIMIZED, 2) \
  X(WPARAM, SC_NEXTWINDOW, 0xF040) \
  X(WPARAM, SC_MAXIMIZE, 0xF030) \
  X(WPARAM, SC_RESTORE, 0xF120) \
  X(int, VK_F4, 0x73) \
  X(int, VK_F6, 0x75)

// GDI: stock objects, object types, modes, styles and device capabilities.
#define KW_WIN32_GDI_CONSTANTS(X)            \
  X(int, WHITE_BRUSH, 0)                     \
  X(int, LTGRAY_BRUSH, 1)                    \
  X(int, GRAY_BRUSH, 2)                      \
  X(int, DKGRAY_BRUSH, 3)                    \
  X(int, BLACK_BRUSH, 4)                     \
  X(int, NULL_BRUSH, 5)                      \
  X(int, HOLLOW_BRUSH, 5)                    \
  X(int, WHITE_PEN, 6)                       \
  X(int, BLACK_PEN, 7)                       \
  X(int, NULL_PEN, 8)                        \
  X(int, OEM_FIXED_FONT, 10)                 \
  X(int, ANSI_FIXED_FONT, 11)                \
  X(int, ANSI_VAR_FONT, 12)                  \
  X(int, SYSTEM_FONT, 13)                    \
  X(int, DEVICE_DEFAULT_FONT, 14)            \
  X(int, DEFAULT_PALETTE, 15)                \
  X(int, SYSTEM_FIXED_FONT, 16)              \
  X(int, DEFAULT_GUI_FONT, 17)               \
  X(int, DC_BRUSH, 18)                       \
  X(int, DC_PEN, 19)                         \
  X(DWORD, OBJ_PEN, 1)                       \
  X(DWORD, OBJ_BRUSH, 2)                     \
  X(DWORD, OBJ_DC, 3)                        \
  X(DWORD, OBJ_PAL, 5)                       \
  X(DWORD, OBJ_FONT, 6)                      \
  X(DWORD, OBJ_BITMAP, 7)                    \
  X(DWORD, OBJ_REGION, 8)                    \
  X(DWORD, OBJ_MEMDC, 10)                    \
  X(int, PS_SOLID, 0)                        \
  X(int, PS_DASH, 1)                         \
  X(int, PS_DOT, 2)                          \
  X(int, PS_DASHDOT, 3)                      \
  X(int, PS_DASHDOTDOT, 4)                   \
  X(int, PS_NULL, 5)                         \
  X(int, PS_INSIDEFRAME, 6)                  \
  X(int, PS_STYLE_MASK, 0x0000000F)          \
  X(UINT, BS_SOLID, 0)                       \
  X(UINT, BS_NULL, 1)                        \
  X(UINT, BS_HOLLOW, 1)                      \
  X(int, TRANSPARENT, 1)                     \
  X(int, OPAQUE, 2)                          \
  X(UINT, TA_NOUPDATECP, 0)                  \
  X(UINT, TA_UPDATECP, 1)                    \
  X(UINT, TA_LEFT, 0)                        \
  X(UINT, TA_RIGHT, 2)                       \
  X(UINT, TA_CENTER, 6)                      \
  X(UINT, TA_TOP, 0)                         \
  X(UINT, TA_BOTTOM, 8)                      \
  X(UINT, TA_BASELINE, 24)                   \
  X(UINT, GDI_ERROR, 0xFFFFFFFF)             \
  X(int, MM_TEXT, 1)                         \
  X(int, MM_LOMETRIC, 2)                     \
  X(int, MM_HIMETRIC, 3)                     \
  X(int, MM_LOENGLISH, 4)                    \
  X(int, MM_HIENGLISH, 5)                    \
  X(int, MM_TWIPS, 6)                        \
  X(int, MM_ISOTROPIC, 7)                    \
  X(int, MM_ANISOTROPIC, 8)                  \
  X(int, R2_BLACK, 1)                        \
  X(int, R2_NOT, 6)                          \
  X(int, R2_XORPEN, 7)                       \
  X(int, R2_NOTXORPEN, 10)                   \
  X(int, R2_NOP, 11)                         \
  X(int, R2_COPYPEN, 13)                     \
  X(int, R2_WHITE, 16)                       \
  X(int, ALTERNATE, 1)                       \
  X(int, WINDING, 2)                         \
  X(int, BLACKONWHITE, 1)                    \
  X(int, WHITEONBLACK, 2)                    \
  X(int, COLORONCOLOR, 3)                    \
  X(int, HALFTONE, 4)                        \
  X(DWORD, SRCCOPY, 0x00CC0020)              \
  X(DWORD, SRCPAINT, 0x00EE0086)             \
  X(DWORD, SRCAND, 0x008800C6)               \
  X(DWORD, SRCINVERT, 0x00660046)            \
  X(DWORD, SRCERASE, 0x00440328)             \
  X(DWORD, NOTSRCCOPY, 0x00330008)           \
  X(DWORD, NOTSRCERASE, 0x001100A6)          \
  X(DWORD, MERGECOPY, 0x00C000CA)            \
  X(DWORD, MERGEPAINT, 0x00BB0226)           \
  X(DWORD, PATCOPY, 0x00F00021)              \
  X(DWORD, PATPAINT, 0x00FB0A09)             \
  X(DWORD, PATINVERT, 0x005A0049)            \
  X(DWORD, DSTINVERT, 0x00550009)            \
  X(DWORD, BLACKNESS, 0x00000042)            \
  X(DWORD, WHITENESS, 0x00FF0062)            \
  X(int, ERROR, 0)                           \
  X(int, NULLREGION, 1)                      \
  X(int, SIMPLEREGION, 2)                    \
  X(int, COMPLEXREGION, 3)                   \
  X(int, RGN_AND, 1)                         \
  X(int, RGN_OR, 2)                          \
  X(int, RGN_XOR, 3)                         \
  X(int, RGN_DIFF, 4)                        \
  X(int, RGN_COPY, 5)                        \
  X(DWORD, BI_RGB, 0)                        \
  X(DWORD, BI_BITFIELDS, 3)                  \
  X(UINT, DIB_RGB_COLORS, 0)                 \
  X(UINT, DIB_PAL_COLORS, 1)                 \
  X(DWORD, CBM_INIT, 4)                      \
  X(int, HORZSIZE, 4)                        \
  X(int, VERTSIZE, 6)                        \
  X(int, HORZRES, 8)                         \
  X(int, VERTRES, 10)                        \
  X(int, BITSPIXEL, 12)                      \
  X(int, PLANES, 14)                         \
  X(int, NUMCOLORS, 24)                      \
  X(int, TECHNOLOGY, 2)                      \
  X(int, RASTERCAPS, 38)                     \
  X(int, LOGPIXELSX, 88)                     \
  X(int, LOGPIXELSY, 90)                     \
  X(int, SIZEPALETTE, 104)                   \
  X(int, PHYSICALWIDTH, 110)                 \
  X(int, PHYSICALHEIGHT, 111)                \
  X(int, PHYSICALOFFSETX, 112)               \
  X(int, PHYSICALOFFSETY, 113)               \
  X(int, DT_RASDISPLAY, 1)                   \
  X(int, DT_RASPRINTER, 2)                   \
  X(int, RC_BITBLT, 1)                       \
  X(int, RC_STRETCHBLT, 2048)                \
  X(int, RC_DI_BITMAP, 128)                  \
  X(int, COLOR_SCROLLBAR, 0)                 \
  X(int, COLOR_BACKGROUND, 1)                \
  X(int, COLOR_ACTIVECAPTION, 2)             \
  X(int, COLOR_INACTIVECAPTION, 3)           \
  X(int, COLOR_MENU, 4)                      \
  X(int, COLOR_WINDOW, 5)                    \
  X(int, COLOR_WINDOWFRAME, 6)               \
  X(int, COLOR_MENUTEXT, 7)                  \
  X(int, COLOR_WINDOWTEXT, 8)                \
  X(int, COLOR_CAPTIONTEXT, 9)               \
  X(int, COLOR_ACTIVEBORDER, 10)             \
  X(int, COLOR_INACTIVEBORDER, 11)           \
  X(int, COLOR_APPWORKSPACE, 12)             \
  X(int, COLOR_HIGHLIGHT, 13)                \
  X(int, COLOR_HIGHLIGHTTEXT, 14)            \
  X(int, COLOR_BTNFACE, 15)                  \
  X(int, COLOR_BTNSHADOW, 16)                \
  X(int, COLOR_GRAYTEXT, 17)                 \
  X(int, COLOR_BTNTEXT, 18)                  \
  X(int, COLOR_INACTIVECAPTIONTEXT, 19)      \
  X(int, COLOR_BTNHIGHLIGHT, 20)             \
  X(int, COLOR_3DDKSHADOW, 21)               \
  X(int, COLOR_3DLIGHT, 22)                  \
  X(int, COLOR_INFOTEXT, 23)                 \
  X(int, COLOR_INFOBK, 24)                   \
  X(int, COLOR_HOTLIGHT, 26)                 \
  X(int, COLOR_GRADIENTACTIVECAPTION, 27)    \
  X(int, COLOR_GRADIENTINACTIVECAPTION, 28)  \
  X(int, COLOR_MENUHILIGHT, 29)              \
  X(int, COLOR_MENUBAR, 30)                  \
  X(int, COLOR_3DFACE, 15)                   \
  X(int, COLOR_3DSHADOW, 16)                 \
  X(int, COLOR_3DHIGHLIGHT, 20)              \
  X(LONG, FW_DONTCARE, 0)                    \
  X(LONG, FW_NORMAL, 400)                    \
  X(LONG, FW_BOLD, 700)                      \
  X(BYTE, ANSI_CHARSET, 0)                   \
  X(BYTE, DEFAULT_CHARSET, 1)                \
  X(BYTE, SYMBOL_CHARSET, 2)                 \
  X(BYTE, SHIFTJIS_CHARSET, 128)             \
  X(BYTE, OEM_CHARSET, 255)                  \
  X(BYTE, OUT_DEFAULT_PRECIS, 0)             \
  X(BYTE, CLIP_DEFAULT_PRECIS, 0)            \
  X(BYTE, DEFAULT_QUALITY, 0)                \
  X(BYTE, DEFAULT_PITCH, 0)                  \
  X(BYTE, FIXED_PITCH, 1)                    \
  X(BYTE, VARIABLE_PITCH, 2)                 \
  X(BYTE, FF_DONTCARE, 0x00)                 \
  X(BYTE, FF_ROMAN, 0x10)                    \
  X(BYTE, FF_SWISS, 0x20)                    \
  X(BYTE, FF_MODERN, 0x30)                   \
  X(BYTE, TMPF_FIXED_PITCH, 0x01)            \
  X(BYTE, TMPF_VECTOR, 0x02)                 \
  X(BYTE, TMPF_TRUETYPE, 0x04)               \
  X(DWORD, RASTER_FONTTYPE, 0x0001)          \
  X(DWORD, TRUETYPE_FONTTYPE, 0x0004)        \
  X(UINT, DT_TOP, 0x00000000)                \
  X(UINT, DT_LEFT, 0x00000000)               \
  X(UINT, DT_CENTER, 0x00000001)             \
  X(UINT, DT_RIGHT, 0x00000002)              \
  X(UINT, DT_VCENTER, 0x00000004)            \
  X(UINT, DT_BOTTOM, 0x00000008)             \
  X(UINT, DT_WORDBREAK, 0x00000010)          \
  X(UINT, DT_SINGLELINE, 0x00000020)         \
  X(UINT, DT_EXPANDTABS, 0x00000040)         \
  X(UINT, DT_NOCLIP, 0x00000100)             \
  X(UINT, DT_EXTERNALLEADING, 0x00000200)    \
  X(UINT, DT_CALCRECT, 0x00000400)           \
  X(UINT, DT_NOPREFIX, 0x00000800)           \
  X(UINT, ETO_OPAQUE, 0x0002)                \
  X(UINT, ETO_CLIPPED, 0x0004)

// Sizes of structures on 32-bit Windows, checked on both sides.
#define KW_WIN32_STRUCTURE_SIZES(X) \
  X(FILETIME, 8)                    \
  X(SYSTEMTIME, 16)                 \
  X(WIN32_FIND_DATAA, 320)          \
  X(OVERLAPPED, 20)                 \
  X(CRITICAL_SECTION, 24)           \
  X(POINT, 8)                       \
  X(RECT, 16)                       \
  X(MSG, 28)                        \
  X(WNDCLASSA, 40)                  \
  X(CREATESTRUCTA, 48)              \
  X(CLIENTCREATESTRUCT, 8)          \
  X(MDICREATESTRUCTA, 36)           \
  X(NMHDR, 12)                      \
  X(DRAWITEMSTRUCT, 48)             \
  X(PAINTSTRUCT, 64)                 \
  X(SIZE, 8)                        \
  X(LOGPEN, 16)                     \
  X(LOGBRUSH, 12)                   \
  X(LOGFONTA, 60)                   \
  X(TEXTMETRICA, 56)                \
  X(BITMAP, 24)                     \
  X(BITMAPINFOHEADER, 40)           \
  X(RGBQUAD, 4)                     \
  X(BITMAPINFO, 44)                 \
  X(DIBSECTION, 84)                 \
  X(DEVMODEA, 156)                  \
  X(CHOOSECOLORA, 36)               \
  X(PRINTDLGA, 66)                  \
  X(DEVNAMES, 8)                    \
  X(DOCINFOA, 20)                   \
  KW_WIN32_TEXT_CONTROL_SIZES(X) \
  KW_WIN32_MENU_TRACKING_SIZES(X) \
  KW_WIN32_SCROLL_AND_TAB_CONTROL_SIZES(X) \
  KW_WIN32_DIALOG_SIZES(X) \
  KW_WIN32_COMM_SIZES(X)


