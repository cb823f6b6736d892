// The list of functions of the Win32 subset, as (return type, name, parameter list); macro
// definitions only. Every entry is declared with the Win32 calling convention.
#pragma once

// Functions are grouped by the system library that exports them; the groups also make the
// export tables of the layer's system modules.
#define KW_KERNEL32_MEMORY_FUNCTIONS(X)                                                         \
  X(HANDLE, GetProcessHeap, (void))                                                             \
  X(LPVOID, HeapAlloc, (HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes))                           \
  X(LPVOID, HeapReAlloc, (HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes))           \
  X(BOOL, HeapFree, (HANDLE hHeap, DWORD dwFlags, LPVOID lpMem))                                \
  X(SIZE_T, HeapSize, (HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem))                             \
  X(LPVOID, VirtualAlloc, (LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect)) \
  X(BOOL, VirtualFree, (LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType))                     \
  X(BOOL, VirtualProtect, (LPVOID lpAddress, SIZE_T dwSize, DWORD flNewProtect, PDWORD lpflOldProtect)) \
  X(BOOL, IsBadReadPtr, (const VOID* lp, UINT_PTR ucb))                                        \
  X(BOOL, IsBadWritePtr, (LPVOID lp, UINT_PTR ucb))                                             \
  X(HGLOBAL, GlobalAlloc, (UINT uFlags, SIZE_T dwBytes))                                        \
  X(HGLOBAL, GlobalReAlloc, (HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags))                        \
  X(HGLOBAL, GlobalFree, (HGLOBAL hMem))                                                        \
  X(LPVOID, GlobalLock, (HGLOBAL hMem))                                                         \
  X(BOOL, GlobalUnlock, (HGLOBAL hMem))                                                         \
  X(SIZE_T, GlobalSize, (HGLOBAL hMem))                                                         \
  X(UINT, GlobalFlags, (HGLOBAL hMem))                                                          \
  X(HGLOBAL, GlobalHandle, (LPCVOID pMem))

// Critical sections, semaphores, waits and threads, expanded in this order. The critical-section
// calls take a pointer to a CRITICAL_SECTION the caller owns. InitializeCriticalSection must run
// before Enter, TryEnter or Leave, and DeleteCriticalSection ends its use. Only
// TryEnterCriticalSection reports a result; the other four return void, so an X that generates
// return statements has to allow a void return type. A thread created with the suspended flag
// starts only when ResumeThread is called on it. WaitForSingleObject on the thread handle waits
// for it to end, and GetExitCodeThread then reads its exit code.
#define KW_KERNEL32_SYNCHRONISATION_FUNCTIONS(X)                                                \
  X(void, InitializeCriticalSection, (LPCRITICAL_SECTION lpCriticalSection))                    \
  X(void, EnterCriticalSection, (LPCRITICAL_SECTION lpCriticalSection))                         \
  X(BOOL, TryEnterCriticalSection, (LPCRITICAL_SECTION lpCriticalSection))                      \
  X(void, LeaveCriticalSection, (LPCRITICAL_SECTION lpCriticalSection))                         \
  X(void, DeleteCriticalSection, (LPCRITICAL_SECTION lpCriticalSection))                        \
  X(HANDLE, CreateSemaphoreA,                                                                   \
    (LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount, LONG lMaximumCount,       \
     LPCSTR lpName))                                                                            \
  X(BOOL, ReleaseSemaphore, (HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount))    \
  X(DWORD, WaitForSingleObject, (HANDLE hHandle, DWORD dwMilliseconds))                         \
  X(HANDLE, CreateThread,                                                                       \
    (LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,                              \
     LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,          \
     LPDWORD lpThreadId))                                                                       \
  X(DWORD, ResumeThread, (HANDLE hThread))                                                      \
  X(BOOL, GetExitCodeThread, (HANDLE hThread, LPDWORD lpExitCode))                              \
  X(DWORD, GetCurrentThreadId, (void))

// Process, errors and modules.
#define KW_KERNEL32_MODULE_FUNCTIONS(X)                                                         \
  X(LPSTR, GetCommandLineA, (void))                                                             \
  X(DWORD, GetEnvironmentVariableA, (LPCSTR lpName, LPSTR lpBuffer, DWORD nSize))               \
  X(DWORD, GetLastError, (void))                                                                \
  X(void, SetLastError, (DWORD dwErrCode))                                                      \
  X(HMODULE, GetModuleHandleA, (LPCSTR lpModuleName))                                           \
  X(DWORD, GetModuleFileNameA, (HMODULE hModule, LPSTR lpFilename, DWORD nSize))                \
  X(HMODULE, LoadLibraryA, (LPCSTR lpLibFileName))                                              \
  X(FARPROC, GetProcAddress, (HMODULE hModule, LPCSTR lpProcName))                              \
  X(BOOL, FreeLibrary, (HMODULE hLibModule))

// Resource lookup, used as a chain. FindResourceA gives an HRSRC for a name and a type in a
// module, LoadResource turns that into an HGLOBAL, and LockResource yields a pointer to the bytes.
// SizeofResource, given the same module and HRSRC, tells how many bytes there are. Each step needs
// the result of the step before it, so a null result from FindResourceA or LoadResource must stop
// the chain before the next call. The name and type are both LPCSTR, so the same entries serve
// string names and integer identifiers alike.
#define KW_KERNEL32_RESOURCE_FUNCTIONS(X)                                                       \
  X(HRSRC, FindResourceA, (HMODULE hModule, LPCSTR lpName, LPCSTR lpType))                      \
  X(HGLOBAL, LoadResource, (HMODULE hModule, HRSRC hResInfo))                                   \
  X(LPVOID, LockResource, (HGLOBAL hResData))                                                   \
  X(DWORD, SizeofResource, (HMODULE hModule, HRSRC hResInfo))

// File access in two handle families. The entries starting with an underscore work on HFILE values
// from _lopen or _lcreat and are closed with _lclose; _lread and _lwrite count bytes in a UINT,
// while _hread and _hwrite count them in a long. CreateFileA returns a HANDLE, which ReadFile,
// WriteFile, FlushFileBuffers, SetFileTime, CreateFileMappingA and CloseHandle take, as do the
// communication-port calls. FindFirstFileA opens a search that FindNextFileA steps through and
// FindClose ends. A view from MapViewOfFile is released with UnmapViewOfFile, separately from
// closing the mapping's handle with CloseHandle.
#define KW_KERNEL32_FILE_FUNCTIONS(X)                                                           \
  X(HFILE, _lopen, (LPCSTR lpPathName, int iReadWrite))                                         \
  X(HFILE, _lcreat, (LPCSTR lpPathName, int iAttribute))                                        \
  X(UINT, _lread, (HFILE hFile, LPVOID lpBuffer, UINT uBytes))                                  \
  X(UINT, _lwrite, (HFILE hFile, LPCCH lpBuffer, UINT uBytes))                                  \
  X(long, _hread, (HFILE hFile, LPVOID lpBuffer, long lBytes))                                  \
  X(long, _hwrite, (HFILE hFile, LPCCH lpBuffer, long lBytes))                                  \
  X(LONG, _llseek, (HFILE hFile, LONG lOffset, int iOrigin))                                    \
  X(HFILE, _lclose, (HFILE hFile))                                                              \
  X(DWORD, GetTempPathA, (DWORD nBufferLength, LPSTR lpBuffer))                                 \
  X(UINT, GetTempFileNameA,                                                                     \
    (LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName))             \
  X(BOOL, DeleteFileA, (LPCSTR lpFileName))                                                    \
  X(HANDLE, FindFirstFileA, (LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData))             \
  X(BOOL, FindNextFileA, (HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData))                 \
  X(BOOL, FindClose, (HANDLE hFindFile))                                                        \
  X(DWORD, GetFileAttributesA, (LPCSTR lpFileName))                                             \
  X(BOOL, SetFileAttributesA, (LPCSTR lpFileName, DWORD dwFileAttributes))                      \
  X(BOOL, MoveFileA, (LPCSTR lpExistingFileName, LPCSTR lpNewFileName))                         \
  X(BOOL, CopyFileA, (LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists))     \
  X(BOOL, CreateDirectoryA, (LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes))    \
  X(DWORD, GetLogicalDrives, (void))                                                            \
  X(HANDLE, CreateFileA,                                                                        \
    (LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,                               \
     LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,                   \
     DWORD dwFlagsAndAttributes, HANDLE hTemplateFile))                                         \
  X(BOOL, SetFileTime,                                                                          \
    (HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,            \
     const FILETIME* lpLastWriteTime))                                                          \
  X(BOOL, ReadFile,                                                                             \
    (HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,    \
     LPOVERLAPPED lpOverlapped))                                                                \
  X(BOOL, WriteFile,                                                                            \
    (HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten, \
     LPOVERLAPPED lpOverlapped))                                                                \
  X(BOOL, FlushFileBuffers, (HANDLE hFile))                                                     \
  X(BOOL, CloseHandle, (HANDLE hObject))                                                        \
  X(HANDLE, CreateFileMappingA,                                                                 \
    (HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes, DWORD flProtect,              \
     DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName))                           \
  X(LPVOID, MapViewOfFile,                                                                      \
    (HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,                  \
     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap))                                       \
  X(BOOL, UnmapViewOfFile, (LPCVOID lpBaseAddress))

// Code pages and comparison.
#define KW_KERNEL32_STRING_FUNCTIONS(X)                                                         \
  X(UINT, GetACP, (void))                                                                       \
  X(UINT, GetOEMCP, (void))                                                                     \
  X(BOOL, IsValidCodePage, (UINT CodePage))                                                     \
  X(int, MultiByteToWideChar,                                                                   \
    (UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr, \
     int cchWideChar))                                                                          \
  X(int, WideCharToMultiByte,                                                                   \
    (UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr, \
     int cbMultiByte, LPCCH lpDefaultChar, LPBOOL lpUsedDefaultChar))                           \
  X(BOOL, IsDBCSLeadByte, (BYTE TestChar))                                                      \
  X(BOOL, GetStringTypeExA,                                                                     \
    (LCID Locale, DWORD dwInfoType, LPCSTR lpSrcStr, int cchSrc, LPWORD lpCharType))            \
  X(int, lstrcmpiA, (LPCSTR lpString1, LPCSTR lpString2))                                       \
  X(int, lstrcmpA, (LPCSTR lpString1, LPCSTR lpString2))                                        \
  X(int, lstrlenA, (LPCSTR lpString))                                                           \
  X(int, CompareStringA,                                                                        \
    (LCID Locale, DWORD dwCmpFlags, PCNZCH lpString1, int cchCount1, PCNZCH lpString2,          \
     int cchCount2))

// Clock, sleep, directory queries and time conversion. GetTickCount counts milliseconds in a DWORD
// that wraps around, so elapsed time is best taken as an unsigned difference of two readings,
// which stays correct across one wrap. The three directory calls fill a buffer whose size the
// caller passes. GetSystemTimeAsFileTime gives UTC as a FILETIME. FileTimeToLocalFileTime and
// LocalFileTimeToFileTime shift a FILETIME between UTC and local time, and FileTimeToSystemTime
// and SystemTimeToFileTime convert between FILETIME and the field-wise SYSTEMTIME. GetDateFormatA
// and GetTimeFormatA take a SYSTEMTIME and render it for a locale.
#define KW_KERNEL32_TIME_FUNCTIONS(X)                                                           \
  X(DWORD, GetTickCount, (void))                                                                \
  X(void, Sleep, (DWORD dwMilliseconds))                                                        \
  X(UINT, GetSystemDirectoryA, (LPSTR lpBuffer, UINT uSize))                                    \
  X(UINT, GetWindowsDirectoryA, (LPSTR lpBuffer, UINT uSize))                                   \
  X(DWORD, GetCurrentDirectoryA, (DWORD nBufferLength, LPSTR lpBuffer))                        \
  X(void, GetSystemTimeAsFileTime, (LPFILETIME lpSystemTimeAsFileTime))                         \
  X(BOOL, FileTimeToLocalFileTime, (const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime))    \
  X(BOOL, LocalFileTimeToFileTime, (const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime))    \
  X(BOOL, FileTimeToSystemTime, (const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime))        \
  X(BOOL, SystemTimeToFileTime, (const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime))        \
  X(int, GetDateFormatA,                                                                        \
    (LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCSTR lpFormat, LPSTR lpDateStr,    \
     int cchDate))                                                                              \
  X(int, GetTimeFormatA,                                                                        \
    (LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCSTR lpFormat, LPSTR lpTimeStr,    \
     int cchTime))

// Communication ports: settings, timeouts and line control of a handle of CreateFileA("COMn").
#define KW_KERNEL32_COMM_FUNCTIONS(X)                                                           \
  X(BOOL, GetCommState, (HANDLE hFile, LPDCB lpDCB))                                            \
  X(BOOL, SetCommState, (HANDLE hFile, LPDCB lpDCB))                                            \
  X(BOOL, GetCommTimeouts, (HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts))                       \
  X(BOOL, SetCommTimeouts, (HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts))                       \
  X(BOOL, SetupComm, (HANDLE hFile, DWORD dwInQueue, DWORD dwOutQueue))                         \
  X(BOOL, PurgeComm, (HANDLE hFile, DWORD dwFlags))                                             \
  X(BOOL, EscapeCommFunction, (HANDLE hFile, DWORD dwFunc))                                     \
  X(BOOL, ClearCommError, (HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat))

// All kernel32 groups in one list, passing the same X to each group. The expansion order written
// here is not the order of definition: the communication-port group comes after the file group and
// before the string and time groups. Anything built by position from this list, such as an index
// per entry, follows this order. Moving a group, or inserting an entry anywhere, therefore shifts
// the position of every later entry. A name placed in two groups would be expanded twice.
#define KW_KERNEL32_FUNCTIONS(X)                                                                \
  KW_KERNEL32_MEMORY_FUNCTIONS(X)                                                               \
  KW_KERNEL32_SYNCHRONISATION_FUNCTIONS(X)                                                      \
  KW_KERNEL32_MODULE_FUNCTIONS(X)                                                               \
  KW_KERNEL32_RESOURCE_FUNCTIONS(X)                                                             \
  KW_KERNEL32_FILE_FUNCTIONS(X)                                                                 \
  KW_KERNEL32_COMM_FUNCTIONS(X)                                                                 \
  KW_KERNEL32_STRING_FUNCTIONS(X)                                                               \
  KW_KERNEL32_TIME_FUNCTIONS(X)

// The two message-box calls. MessageBoxExA takes the same four arguments as MessageBoxA plus a
// language identifier. Both block until the box is closed and return the identifier of the button
// that closed it, or zero on failure. The uType flags choose the buttons and the icon. In the full
// user32 list, this group is expanded first.
#define KW_USER32_MESSAGE_BOX_FUNCTIONS(X) \
  X(int, MessageBoxA, (HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)) \
  X(int, MessageBoxExA, (HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType, WORD wLanguageId))

// The dialog manager: the dialog class's default procedure, keyboard navigation and items.
#define KW_USER32_DIALOG_FUNCTIONS(X)                                                           \
  X(LRESULT, DefDlgProcA, (HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam))                  \
  X(BOOL, IsDialogMessageA, (HWND hDlg, LPMSG lpMsg))                                           \
  X(BOOL, EndDialog, (HWND hDlg, INT_PTR nResult))                                              \
  X(HWND, GetDlgItem, (HWND hDlg, int nIDDlgItem))                                              \
  X(int, GetDlgCtrlID, (HWND hWnd))                                                             \
  X(LRESULT, SendDlgItemMessageA, (HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)) \
  X(BOOL, SetDlgItemTextA, (HWND hDlg, int nIDDlgItem, LPCSTR lpString))                        \
  X(UINT, GetDlgItemTextA, (HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax))             \
  X(BOOL, SetDlgItemInt, (HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned))                \
  X(UINT, GetDlgItemInt, (HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned))         \
  X(BOOL, CheckDlgButton, (HWND hDlg, int nIDButton, UINT uCheck))                              \
  X(UINT, IsDlgButtonChecked, (HWND hDlg, int nIDButton))                                       \
  X(BOOL, CheckRadioButton, (HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)) \
  X(HWND, GetNextDlgTabItem, (HWND hDlg, HWND hCtl, BOOL bPrevious))                            \
  X(HWND, GetNextDlgGroupItem, (HWND hDlg, HWND hCtl, BOOL bPrevious))

// Case conversion of a counted buffer, done in place. The length is passed explicitly, so
// conversion covers that many characters rather than stopping at a terminating zero, and the
// buffer needs no terminator. The buffer must be writable, since the converted characters replace
// the originals. The DWORD returned is the number of characters processed.
#define KW_USER32_CHARACTER_FUNCTIONS(X)                                                        \
  X(DWORD, CharUpperBuffA, (LPSTR lpsz, DWORD cchLength))                                       \
  X(DWORD, CharLowerBuffA, (LPSTR lpsz, DWORD cchLength))

// Windows from class registration to destruction, together with the window tree, focus and
// capture, painting, the message loop, timers, keyboard state and cursors. The section labels
// inside this list are block comments because a line comment at the end of a spliced line would
// run on past the backslash and swallow the next entry. BeginPaint must be matched by EndPaint
// with the same PAINTSTRUCT, and GetDC or GetWindowDC by ReleaseDC. GetMessageA returns -1 on
// error, zero for WM_QUIT and nonzero otherwise, so a loop that only tests for nonzero keeps
// running after an error.
#define KW_USER32_WINDOW_FUNCTIONS(X)                                                           \
  X(BOOL, MessageBeep, (UINT uType))                                                            \
  X(ATOM, RegisterClassA, (const WNDCLASSA* lpWndClass))                                        \
  X(BOOL, UnregisterClassA, (LPCSTR lpClassName, HINSTANCE hInstance))                          \
  X(HWND, CreateWindowExA,                                                                      \
    (DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,     \
     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)) \
  X(BOOL, DestroyWindow, (HWND hWnd))                                                           \
  X(BOOL, IsWindow, (HWND hWnd))                                                                \
  X(LRESULT, DefWindowProcA, (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam))               \
  X(LRESULT, CallWindowProcA, (WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)) \
  X(LONG, GetWindowLongA, (HWND hWnd, int nIndex))                                              \
  X(LONG, SetWindowLongA, (HWND hWnd, int nIndex, LONG dwNewLong))                              \
  X(BOOL, SetPropA, (HWND hWnd, LPCSTR lpString, HANDLE hData))                                 \
  X(HANDLE, GetPropA, (HWND hWnd, LPCSTR lpString))                                             \
  X(HANDLE, RemovePropA, (HWND hWnd, LPCSTR lpString))                                          \
  X(BOOL, ShowWindow, (HWND hWnd, int nCmdShow))                                                \
  X(BOOL, IsWindowVisible, (HWND hWnd))                                                         \
  X(BOOL, SetWindowTextA, (HWND hWnd, LPCSTR lpString))                                         \
  X(int, GetWindowTextA, (HWND hWnd, LPSTR lpString, int nMaxCount))                            \
  X(int, GetWindowTextLengthA, (HWND hWnd))                                                     \
  /* geometry and placement */                                                                  \
  X(BOOL, MoveWindow, (HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint))        \
  X(BOOL, AdjustWindowRect, (LPRECT lpRect, DWORD dwStyle, BOOL bMenu))                         \
  X(BOOL, AdjustWindowRectEx, (LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle))      \
  X(BOOL, GetClientRect, (HWND hWnd, LPRECT lpRect))                                            \
  X(BOOL, GetWindowRect, (HWND hWnd, LPRECT lpRect))                                            \
  X(BOOL, ClientToScreen, (HWND hWnd, LPPOINT lpPoint))                                         \
  X(BOOL, ScreenToClient, (HWND hWnd, LPPOINT lpPoint))                                         \
  X(int, MapWindowPoints, (HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints))         \
  X(int, GetSystemMetrics, (int nIndex))                                                        \
  /* the window tree */                                                                         \
  X(BOOL, EnumWindows, (WNDENUMPROC lpEnumFunc, LPARAM lParam))                                 \
  X(BOOL, EnumChildWindows, (HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam))           \
  X(HWND, GetWindow, (HWND hWnd, UINT uCmd))                                                    \
  X(HWND, GetTopWindow, (HWND hWnd))                                                            \
  X(HWND, GetParent, (HWND hWnd))                                                               \
  X(BOOL, IsChild, (HWND hWndParent, HWND hWnd))                                                \
  X(HWND, WindowFromPoint, (POINT Point))                                                       \
  /* focus, activation, capture */                                                              \
  X(HWND, GetFocus, (void))                                                                     \
  X(HWND, SetFocus, (HWND hWnd))                                                                \
  X(HWND, GetActiveWindow, (void))                                                              \
  X(HWND, SetActiveWindow, (HWND hWnd))                                                         \
  X(HWND, GetForegroundWindow, (void))                                                          \
  X(BOOL, SetForegroundWindow, (HWND hWnd))                                                     \
  X(HWND, GetCapture, (void))                                                                   \
  X(HWND, SetCapture, (HWND hWnd))                                                              \
  X(BOOL, ReleaseCapture, (void))                                                               \
  X(BOOL, EnableWindow, (HWND hWnd, BOOL bEnable))                                              \
  X(BOOL, IsWindowEnabled, (HWND hWnd))                                                         \
  /* painting */                                                                                \
  X(BOOL, InvalidateRect, (HWND hWnd, const RECT* lpRect, BOOL bErase))                         \
  X(BOOL, ValidateRect, (HWND hWnd, const RECT* lpRect))                                        \
  X(BOOL, GetUpdateRect, (HWND hWnd, LPRECT lpRect, BOOL bErase))                               \
  X(BOOL, UpdateWindow, (HWND hWnd))                                                            \
  X(HDC, BeginPaint, (HWND hWnd, LPPAINTSTRUCT lpPaint))                                        \
  X(BOOL, EndPaint, (HWND hWnd, const PAINTSTRUCT* lpPaint))                                    \
  X(HDC, GetDC, (HWND hWnd))                                                                    \
  X(HDC, GetWindowDC, (HWND hWnd))                                                              \
  X(int, ReleaseDC, (HWND hWnd, HDC hDC))                                                       \
  X(HWND, WindowFromDC, (HDC hDC))                                                              \
  X(BOOL, ScrollWindow, (HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect)) \
  /* messages */                                                                                \
  X(BOOL, GetMessageA, (LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax))        \
  X(BOOL, PeekMessageA,                                                                         \
    (LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg))          \
  X(DWORD, MsgWaitForMultipleObjects,                                                           \
    (DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds, DWORD dwWakeMask)) \
  X(DWORD, MsgWaitForMultipleObjectsEx,                                                         \
    (DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds, DWORD dwWakeMask, DWORD dwFlags)) \
  X(BOOL, PostMessageA, (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam))                    \
  X(LRESULT, SendMessageA, (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam))                 \
  X(void, PostQuitMessage, (int nExitCode))                                                     \
  X(BOOL, TranslateMessage, (const MSG* lpMsg))                                                 \
  X(LRESULT, DispatchMessageA, (const MSG* lpMsg))                                              \
  X(BOOL, TranslateMDISysAccel, (HWND hWndClient, LPMSG lpMsg))                                 \
  X(LRESULT, DefFrameProcA, (HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam)) \
  X(LRESULT, DefMDIChildProcA, (HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam))            \
  X(BOOL, IsIconic, (HWND hWnd))                                                                \
  X(BOOL, IsZoomed, (HWND hWnd))                                                                \
  X(UINT_PTR, SetTimer, (HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc))    \
  X(BOOL, KillTimer, (HWND hWnd, UINT_PTR uIDEvent))                                            \
  X(LONG, GetMessageTime, (void))                                                              \
  X(DWORD, GetMessagePos, (void))                                                               \
  X(UINT, GetDoubleClickTime, (void))                                                           \
  /* the keyboard */                                                                            \
  X(SHORT, GetKeyState, (int nVirtKey))                                                         \
  X(SHORT, GetAsyncKeyState, (int vKey))                                                        \
  /* cursors and the mouse */                                                                   \
  X(BOOL, GetCursorPos, (LPPOINT lpPoint))                                                      \
  X(BOOL, SetCursorPos, (int X, int Y))                                                         \
  X(HCURSOR, CreateCursor,                                                                      \
    (HINSTANCE hInst, int xHotSpot, int yHotSpot, int nWidth, int nHeight, const VOID* pvANDPlane, \
     const VOID* pvXORPlane))                                                                   \
  X(BOOL, DestroyCursor, (HCURSOR hCursor))                                                     \
  X(HCURSOR, LoadCursorA, (HINSTANCE hInstance, LPCSTR lpCursorName))                           \
  X(HCURSOR, SetCursor, (HCURSOR hCursor))                                                      \
  X(BOOL, SwapMouseButton, (BOOL fSwap))

// Painting helpers of the user library, implemented with GDI (platform/gdi).
#define KW_USER32_PAINTING_FUNCTIONS(X)                                                         \
  X(int, FillRect, (HDC hDC, const RECT* lprc, HBRUSH hbr))                                     \
  X(int, FrameRect, (HDC hDC, const RECT* lprc, HBRUSH hbr))                                    \
  X(BOOL, InvertRect, (HDC hDC, const RECT* lprc))                                              \
  X(BOOL, DrawFocusRect, (HDC hDC, const RECT* lprc))                                           \
  X(BOOL, DrawFrameControl, (HDC hdc, LPRECT lprc, UINT uType, UINT uState))                     \
  X(DWORD, GetSysColor, (int nIndex))                                                           \
  X(HBRUSH, GetSysColorBrush, (int nIndex))                                                     \
  X(int, DrawTextA, (HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format))

// Menus and the clipboard.
#define KW_USER32_MENU_FUNCTIONS(X)                                                             \
  X(HMENU, CreateMenu, (void))                                                                  \
  X(HMENU, CreatePopupMenu, (void))                                                             \
  X(BOOL, DestroyMenu, (HMENU hMenu))                                                           \
  X(BOOL, IsMenu, (HMENU hMenu))                                                                \
  X(BOOL, AppendMenuA, (HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem))       \
  X(BOOL, InsertMenuA, (HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)) \
  X(BOOL, DeleteMenu, (HMENU hMenu, UINT uPosition, UINT uFlags))                               \
  X(BOOL, RemoveMenu, (HMENU hMenu, UINT uPosition, UINT uFlags))                               \
  X(BOOL, EnableMenuItem, (HMENU hMenu, UINT uIDEnableItem, UINT uEnable))                      \
  X(DWORD, CheckMenuItem, (HMENU hMenu, UINT uIDCheckItem, UINT uCheck))                        \
  X(BOOL, SetMenuItemInfoA, (HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii))  \
  X(BOOL, GetMenuItemInfoA, (HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii))  \
  X(int, GetMenuItemCount, (HMENU hMenu))                                                       \
  X(HMENU, GetSubMenu, (HMENU hMenu, int nPos))                                                 \
  X(UINT, GetMenuItemID, (HMENU hMenu, int nPos))                                               \
  X(UINT, GetMenuState, (HMENU hMenu, UINT uId, UINT uFlags))                                   \
  X(int, GetMenuStringA, (HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags))   \
  X(BOOL, SetMenu, (HWND hWnd, HMENU hMenu))                                                    \
  X(HMENU, GetMenu, (HWND hWnd))                                                                \
  X(BOOL, DrawMenuBar, (HWND hWnd))                                                             \
  X(BOOL, TrackPopupMenu,                                                                       \
    (HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect))    \
  X(BOOL, TrackPopupMenuEx, (HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm)) \
  X(BOOL, EndMenu, (void))                                                                      \
  X(HMENU, GetSystemMenu, (HWND hWnd, BOOL bRevert))                                            \
  X(BOOL, GetMenuItemRect, (HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem))

// Clipboard access bracketed by OpenClipboard and CloseClipboard. EmptyClipboard, SetClipboardData
// and GetClipboardData work only while the clipboard is open. EmptyClipboard makes the window
// passed to OpenClipboard the clipboard's owner. SetClipboardData takes a memory handle, such as
// one from GlobalAlloc, and once the call succeeds the clipboard owns that handle, so the caller
// must not free it. GetClipboardData returns a handle that still belongs to the clipboard and is
// read through GlobalLock. EnumClipboardFormats starts from zero and returns zero after the last
// format.
#define KW_USER32_CLIPBOARD_FUNCTIONS(X)                                                        \
  X(BOOL, OpenClipboard, (HWND hWndNewOwner))                                                   \
  X(BOOL, CloseClipboard, (void))                                                               \
  X(BOOL, EmptyClipboard, (void))                                                               \
  X(HANDLE, SetClipboardData, (UINT uFormat, HANDLE hMem))                                      \
  X(HANDLE, GetClipboardData, (UINT uFormat))                                                   \
  X(BOOL, IsClipboardFormatAvailable, (UINT format))                                            \
  X(UINT, RegisterClipboardFormatA, (LPCSTR lpszFormat))                                        \
  X(int, CountClipboardFormats, (void))                                                         \
  X(UINT, EnumClipboardFormats, (UINT format))                                                  \
  X(HWND, GetClipboardOwner, (void))                                                            \
  X(HWND, GetOpenClipboardWindow, (void))

// Scroll bars: controls and the standard bars of windows; the wheel's setting.
#define KW_USER32_SCROLL_BAR_FUNCTIONS(X)                                                       \
  X(int, SetScrollInfo, (HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw))                 \
  X(BOOL, GetScrollInfo, (HWND hwnd, int nBar, LPSCROLLINFO lpsi))                              \
  X(int, SetScrollPos, (HWND hWnd, int nBar, int nPos, BOOL bRedraw))                           \
  X(int, GetScrollPos, (HWND hWnd, int nBar))                                                   \
  X(BOOL, SetScrollRange, (HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw))        \
  X(BOOL, GetScrollRange, (HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos))               \
  X(BOOL, ShowScrollBar, (HWND hWnd, int wBar, BOOL bShow))                                     \
  X(BOOL, EnableScrollBar, (HWND hWnd, UINT wSBflags, UINT wArrows))                            \
  X(BOOL, SystemParametersInfoA, (UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni))

// All user32 groups in one list. The dialog group is defined before the character group but is
// expanded last, after the scroll-bar group; anything built from this list by position follows the
// order here, not the order of definition. The groups are written as adjacent macro calls with no
// separators between them, and each one expands to a run of X calls with nothing in between. X
// therefore has to produce text that can directly follow itself.
#define KW_USER32_FUNCTIONS(X)                                                                  \
  KW_USER32_MESSAGE_BOX_FUNCTIONS(X) KW_USER32_CHARACTER_FUNCTIONS(X) KW_USER32_WINDOW_FUNCTIONS(X) \
  KW_USER32_PAINTING_FUNCTIONS(X) KW_USER32_MENU_FUNCTIONS(X) KW_USER32_CLIPBOARD_FUNCTIONS(X) \
  KW_USER32_SCROLL_BAR_FUNCTIONS(X) KW_USER32_DIALOG_FUNCTIONS(X)

// A list with a single entry, written on one line. It still takes X so that it composes with the
// other lists in the full list below. InitCommonControls takes nothing and returns nothing, so an
// X that builds a forwarding call or a return statement has to handle both the (void) parameter
// list and the void return type.
#define KW_COMCTL32_FUNCTIONS(X) X(void, InitCommonControls, (void))

// The common dialogs. GetOpenFileNameA and GetSaveFileNameA take the same OPENFILENAMEA structure,
// PrintDlgA takes a PRINTDLGA and ChooseColorA a CHOOSECOLORA. Each of them returns FALSE both
// when the user cancels and when it fails. CommDlgExtendedError tells these two cases apart: it
// returns zero after a cancel and an error code after a failure. It has to be called right after
// the dialog function, before another common-dialog call replaces the value it reports.
#define KW_COMDLG32_FUNCTIONS(X)                             \
  X(BOOL, GetOpenFileNameA, (LPOPENFILENAMEA lpofn))          \
  X(BOOL, GetSaveFileNameA, (LPOPENFILENAMEA lpofn))          \
  X(BOOL, PrintDlgA, (LPPRINTDLGA pPD))                        \
  X(BOOL, ChooseColorA, (LPCHOOSECOLORA lpcc))                 \
  X(DWORD, CommDlgExtendedError, (void))

// Shell calls. ShellExecuteA opens a file, or runs an operation on it, and returns an HINSTANCE
// that means success when its value is greater than 32. Dropped files reach a window that called
// DragAcceptFiles with TRUE, or that has WS_EX_ACCEPTFILES, as a WM_DROPFILES message carrying an
// HDROP in wParam. DragQueryFileA with an iFile of 0xFFFFFFFF returns the number of files, and
// with an index it copies that file's name into the buffer. DragQueryPoint gives the drop point.
// DragFinish releases the HDROP, after which it must not be queried again.
#define KW_SHELL32_FUNCTIONS(X)                                                                 \
  X(HINSTANCE, ShellExecuteA,                                                                   \
    (HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,     \
     INT nShowCmd))                                                                              \
  X(BOOL, SHGetSpecialFolderPathA, (HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate))       \
  X(void, DragAcceptFiles, (HWND hWnd, BOOL fAccept))                                          \
  X(UINT, DragQueryFileA, (HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch))                 \
  X(BOOL, DragQueryPoint, (HDROP hDrop, LPPOINT ppt))                                          \
  X(void, DragFinish, (HDROP hDrop))

// Multimedia: MIDI output and sounds.
#define KW_WINMM_FUNCTIONS(X)                                                                   \
  X(MMRESULT, midiOutOpen,                                                                      \
    (LPHMIDIOUT phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen)) \
  X(MMRESULT, midiOutShortMsg, (HMIDIOUT hmo, DWORD dwMsg))                                    \
  X(MMRESULT, midiOutClose, (HMIDIOUT hmo))                                                     \
  X(BOOL, PlaySoundA, (LPCSTR pszSound, HMODULE hmod, DWORD fdwSound))

// The start and end of OLE. OleInitialize takes a reserved pointer, passed as NULL, and must
// succeed on a thread before OLE is used on that thread. Each successful OleInitialize is balanced
// by one OleUninitialize on the same thread. OleUninitialize returns void, so an X that generates
// return statements has to allow it.
#define KW_OLE32_FUNCTIONS(X)                      \
  X(HRESULT, OleInitialize, (LPVOID pvReserved)) \
  X(void, OleUninitialize, (void))

// GDI: device contexts and their attributes.
#define KW_GDI32_DEVICE_CONTEXT_FUNCTIONS(X)                                                    \
  X(HDC, CreateCompatibleDC, (HDC hdc))                                                         \
  X(HDC, CreateDCA, (LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const DEVMODEA* pdm)) \
  X(HDC, CreateICA, (LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA* pdm))  \
  X(int, GetDeviceCaps, (HDC hdc, int index))                                                   \
  X(BOOL, DeleteDC, (HDC hdc))                                                                  \
  X(int, StartDocA, (HDC hdc, const DOCINFOA* lpdi))                                            \
  X(int, StartPage, (HDC hdc))                                                                  \
  X(int, EndPage, (HDC hdc))                                                                    \
  X(int, EndDoc, (HDC hdc))                                                                     \
  X(int, AbortDoc, (HDC hdc))                                                                   \
  X(HGDIOBJ, SelectObject, (HDC hdc, HGDIOBJ h))                                                \
  X(HGDIOBJ, GetCurrentObject, (HDC hdc, UINT type))                                            \
  X(int, SaveDC, (HDC hdc))                                                                     \
  X(BOOL, RestoreDC, (HDC hdc, int nSavedDC))                                                   \
  X(int, SetMapMode, (HDC hdc, int iMode))                                                      \
  X(int, GetMapMode, (HDC hdc))                                                                 \
  X(BOOL, SetViewportOrgEx, (HDC hdc, int x, int y, LPPOINT lppt))                              \
  X(BOOL, GetViewportOrgEx, (HDC hdc, LPPOINT lppoint))                                         \
  X(BOOL, OffsetViewportOrgEx, (HDC hdc, int x, int y, LPPOINT lppt))                           \
  X(BOOL, SetWindowOrgEx, (HDC hdc, int x, int y, LPPOINT lppt))                                \
  X(BOOL, GetWindowOrgEx, (HDC hdc, LPPOINT lppoint))                                           \
  X(BOOL, OffsetWindowOrgEx, (HDC hdc, int x, int y, LPPOINT lppt))                             \
  X(BOOL, SetViewportExtEx, (HDC hdc, int x, int y, LPSIZE lpsz))                               \
  X(BOOL, GetViewportExtEx, (HDC hdc, LPSIZE lpsize))                                           \
  X(BOOL, SetWindowExtEx, (HDC hdc, int x, int y, LPSIZE lpsz))                                 \
  X(BOOL, GetWindowExtEx, (HDC hdc, LPSIZE lpsize))                                             \
  X(BOOL, LPtoDP, (HDC hdc, LPPOINT lppt, int c))                                               \
  X(BOOL, DPtoLP, (HDC hdc, LPPOINT lppt, int c))                                               \
  X(COLORREF, SetTextColor, (HDC hdc, COLORREF color))                                          \
  X(COLORREF, GetTextColor, (HDC hdc))                                                          \
  X(COLORREF, SetBkColor, (HDC hdc, COLORREF color))                                            \
  X(COLORREF, GetBkColor, (HDC hdc))                                                            \
  X(int, SetBkMode, (HDC hdc, int mode))                                                        \
  X(int, GetBkMode, (HDC hdc))                                                                  \
  X(UINT, SetTextAlign, (HDC hdc, UINT align))                                                  \
  X(UINT, GetTextAlign, (HDC hdc))                                                              \
  X(int, SetROP2, (HDC hdc, int rop2))                                                          \
  X(int, GetROP2, (HDC hdc))                                                                    \
  X(int, SetPolyFillMode, (HDC hdc, int mode))                                                  \
  X(int, GetPolyFillMode, (HDC hdc))                                                            \
  X(int, SetStretchBltMode, (HDC hdc, int mode))                                                \
  X(int, GetStretchBltMode, (HDC hdc))

// GDI objects: stock objects, pens, brushes and bitmaps.
#define KW_GDI32_OBJECT_FUNCTIONS(X)                                                            \
  X(HGDIOBJ, GetStockObject, (int i))                                                           \
  X(HPEN, CreatePen, (int iStyle, int cWidth, COLORREF color))                                  \
  X(HBRUSH, CreateSolidBrush, (COLORREF color))                                                 \
  X(DWORD, GetObjectType, (HGDIOBJ h))                                                          \
  X(BOOL, DeleteObject, (HGDIOBJ ho))                                                           \
  X(int, GetObjectA, (HANDLE h, int c, LPVOID pv))                                              \
  X(HBITMAP, CreateCompatibleBitmap, (HDC hdc, int cx, int cy))                                 \
  X(HBITMAP, CreateDIBSection,                                                                  \
    (HDC hdc, const BITMAPINFO* lpbmi, UINT usage, VOID** ppvBits, HANDLE hSection, DWORD offset)) \
  X(HBITMAP, CreateDIBitmap,                                                                    \
    (HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const VOID* pjBits, const BITMAPINFO* pbmi, \
     UINT iUsage))

// GDI regions and clipping.
#define KW_GDI32_REGION_FUNCTIONS(X)                                                            \
  X(HRGN, CreateRectRgn, (int x1, int y1, int x2, int y2))                                      \
  X(HRGN, CreateRectRgnIndirect, (const RECT* lprect))                                          \
  X(BOOL, SetRectRgn, (HRGN hrgn, int left, int top, int right, int bottom))                    \
  X(int, CombineRgn, (HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode))                   \
  X(int, OffsetRgn, (HRGN hrgn, int x, int y))                                                  \
  X(int, GetRgnBox, (HRGN hrgn, LPRECT lprc))                                                   \
  X(BOOL, PtInRegion, (HRGN hrgn, int x, int y))                                                \
  X(BOOL, EqualRgn, (HRGN hrgn1, HRGN hrgn2))                                                   \
  X(int, SelectClipRgn, (HDC hdc, HRGN hrgn))                                                   \
  X(int, GetClipRgn, (HDC hdc, HRGN hrgn))                                                      \
  X(int, GetClipBox, (HDC hdc, LPRECT lprect))                                                  \
  X(int, IntersectClipRect, (HDC hdc, int left, int top, int right, int bottom))                \
  X(int, ExcludeClipRect, (HDC hdc, int left, int top, int right, int bottom))

// GDI drawing.
#define KW_GDI32_DRAWING_FUNCTIONS(X)                                                           \
  X(COLORREF, SetPixel, (HDC hdc, int x, int y, COLORREF color))                                \
  X(BOOL, SetPixelV, (HDC hdc, int x, int y, COLORREF color))                                   \
  X(COLORREF, GetPixel, (HDC hdc, int x, int y))                                               \
  X(BOOL, MoveToEx, (HDC hdc, int x, int y, LPPOINT lppt))                                      \
  X(BOOL, GetCurrentPositionEx, (HDC hdc, LPPOINT lppt))                                        \
  X(BOOL, LineTo, (HDC hdc, int x, int y))                                                      \
  X(BOOL, Polyline, (HDC hdc, const POINT* apt, int cpt))                                       \
  X(BOOL, Rectangle, (HDC hdc, int left, int top, int right, int bottom))                       \
  X(BOOL, Ellipse, (HDC hdc, int left, int top, int right, int bottom))                         \
  X(BOOL, RoundRect, (HDC hdc, int left, int top, int right, int bottom, int width, int height)) \
  X(BOOL, Polygon, (HDC hdc, const POINT* apt, int cpt))                                       \
  X(BOOL, BitBlt, (HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)) \
  X(BOOL, StretchBlt,                                                                           \
    (HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,   \
     int wSrc, int hSrc, DWORD rop))                                                            \
  X(BOOL, PatBlt, (HDC hdc, int x, int y, int w, int h, DWORD rop))                            \
  X(int, StretchDIBits,                                                                         \
    (HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,          \
     int SrcWidth, int SrcHeight, const VOID* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,     \
     DWORD rop))

// GDI fonts and text.
#define KW_GDI32_TEXT_FUNCTIONS(X)                                                              \
  X(HFONT, CreateFontA,                                                                         \
    (int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,    \
     DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,                   \
     DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName))          \
  X(HFONT, CreateFontIndirectA, (const LOGFONTA* lplf))                                         \
  X(BOOL, GetTextMetricsA, (HDC hdc, LPTEXTMETRICA lptm))                                       \
  X(int, GetTextFaceA, (HDC hdc, int c, LPSTR lpName))                                          \
  X(int, EnumFontsA, (HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam))          \
  X(BOOL, TextOutA, (HDC hdc, int x, int y, LPCSTR lpString, int c))                            \
  X(BOOL, ExtTextOutA,                                                                          \
    (HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,          \
     const INT* lpDx))                                                                          \
  X(BOOL, GetTextExtentPoint32A, (HDC hdc, LPCSTR lpString, int c, LPSIZE psizl))               \
  X(BOOL, GetTextExtentPointA, (HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz))

// All GDI groups, expanded in the same order as their definitions: device contexts, objects,
// regions, drawing and text. An object selected into a device context is selected back out, by
// selecting the previous object that SelectObject returned, before DeleteObject is called on it or
// DeleteDC on the context. Several region and clipping calls return an int region type rather than
// a BOOL, so their results are not read as success flags.
#define KW_GDI32_FUNCTIONS(X)                                                                   \
  KW_GDI32_DEVICE_CONTEXT_FUNCTIONS(X)                                                          \
  KW_GDI32_OBJECT_FUNCTIONS(X)                                                                  \
  KW_GDI32_REGION_FUNCTIONS(X)                                                                  \
  KW_GDI32_DRAWING_FUNCTIONS(X)                                                                 \
  KW_GDI32_TEXT_FUNCTIONS(X)

// The whole Win32 subset in one list, expanded kernel32 first, then user32, comctl32, comdlg32,
// shell32, ole32, gdi32 and winmm. The winmm group is defined before the ole32 and gdi32 groups
// but is expanded last. Expanding X over this list visits every entry of every group, so an X that
// defines something per name needs each name to appear in only one group; otherwise the second
// definition collides with the first. Because the groups expand to adjacent X calls, X must
// produce text that can follow itself, such as a declaration ending in a semicolon or an
// initializer ending in a comma.
#define KW_WIN32_FUNCTIONS(X) \
  KW_KERNEL32_FUNCTIONS(X) KW_USER32_FUNCTIONS(X) KW_COMCTL32_FUNCTIONS(X) KW_COMDLG32_FUNCTIONS(X) \
  KW_SHELL32_FUNCTIONS(X) KW_OLE32_FUNCTIONS(X) KW_GDI32_FUNCTIONS(X) KW_WINMM_FUNCTIONS(X)
