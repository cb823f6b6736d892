// Types, structures and constants of the Win32 subset, for builds without the Windows headers.
// Layouts follow Win32's 32-bit ABI; on the 64-bit host build pointers widen but the names stay.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__i386__)
// On 32-bit x86, callbacks and imported routines use stdcall, where the callee pops its own
// arguments. A pointer declared with the wrong convention would unbalance the stack on every call
// made through it.
#define WINAPI __attribute__((stdcall))
#define CALLBACK __attribute__((stdcall))
#else
// The host build has a single calling convention.
#define WINAPI
#define CALLBACK
#endif

// Any nonzero BOOL counts as true, so test against FALSE rather than comparing with TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef short SHORT;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
typedef void VOID;
#if defined(__i386__)
// Same types as Windows, so that the declarations are identical on both sides.
typedef unsigned long DWORD;
typedef long LONG;
typedef unsigned long ULONG;
#else
// On the 64-bit host long is eight bytes, so fixed-width types keep DWORD, LONG and ULONG at four
// bytes and the structures below at their Win32 field widths.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
#endif
// These integers are pointer-wide: four bytes on i386 and eight on the host. A pointer stored in a
// WPARAM or LPARAM therefore comes back intact.
typedef uintptr_t ULONG_PTR;
typedef intptr_t LONG_PTR;
typedef ULONG_PTR SIZE_T;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR UINT_PTR;
// LRESULT and LPARAM are signed and WPARAM is unsigned, so a negative result keeps its sign when
// widened.
typedef LONG_PTR LRESULT;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef DWORD LCID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* HANDLE;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef const CHAR* PCNZCH;
typedef BOOL* LPBOOL;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef const CHAR* LPCCH;
typedef int HFILE;
typedef HANDLE HGLOBAL;
// FARPROC is the untyped result of a lookup by name. It has to be cast to the routine's real
// signature before it is called.
typedef int(WINAPI* FARPROC)();
typedef WORD ATOM;
typedef LONG HRESULT;
typedef WORD* LPWORD;
typedef LONG* LPLONG;
// UTF-16 code units: two bytes, as on Windows (the host's wchar_t is wider).
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* LPCWCH;
typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

// Each handle becomes a pointer to its own distinct struct, so passing an HWND where an HMENU is
// expected fails to compile. The int member only gives the struct a body.
#define KW_DECLARE_HANDLE(name) \
  struct name##__ {             \
    int unused;                 \
  };                            \
  typedef struct name##__* name
KW_DECLARE_HANDLE(HWND);
KW_DECLARE_HANDLE(HINSTANCE);
KW_DECLARE_HANDLE(HRSRC);
KW_DECLARE_HANDLE(HMENU);
KW_DECLARE_HANDLE(HICON);
KW_DECLARE_HANDLE(HDROP);
KW_DECLARE_HANDLE(HBRUSH);
KW_DECLARE_HANDLE(HDC);
KW_DECLARE_HANDLE(HPEN);
KW_DECLARE_HANDLE(HFONT);
KW_DECLARE_HANDLE(HBITMAP);
KW_DECLARE_HANDLE(HRGN);
KW_DECLARE_HANDLE(HPALETTE);
// HGDIOBJ is void*, so any of the pointer handles above converts to it without a cast, but
// converting back needs one.
typedef void* HGDIOBJ;
// HCURSOR is the same type as HICON, and HMODULE the same as HINSTANCE, so each pair mixes without
// casts.
typedef HICON HCURSOR;
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);
typedef HINSTANCE HMODULE;
KW_DECLARE_HANDLE(HMIDIOUT);
typedef HMIDIOUT* LPHMIDIOUT;
typedef UINT MMRESULT;
#undef KW_DECLARE_HANDLE

// Six fields, each a pointer or a LONG. That is 24 bytes on i386, and 40 on the host, where the
// four pointer-wide fields grow to eight bytes.
typedef struct _RTL_CRITICAL_SECTION {
  void* DebugInfo;
  LONG LockCount;
  LONG RecursionCount;
  HANDLE OwningThread;
  HANDLE LockSemaphore;
  ULONG_PTR SpinCount;
} CRITICAL_SECTION, *LPCRITICAL_SECTION, RTL_CRITICAL_SECTION;

// A 64-bit count split into two halves. Combine it as ((uint64_t)dwHighDateTime << 32) |
// dwLowDateTime, and take both halves from the same reading, because the low half carries into the
// high one.
typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *LPFILETIME, *PFILETIME;

// Eight WORDs, 16 bytes. wDayOfWeek sits between month and day, so positional initialisation has
// to allow for it.
typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME, *PSYSTEMTIME;

// nLength holds the structure's own size: 12 bytes on i386, and 24 on the host (DWORD, 4 bytes of
// padding, an 8-byte pointer, BOOL, 4 bytes of padding).
typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// Windows overlays Offset and OffsetHigh with a pointer; the layer reads only the offsets.
typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  // The 64-bit file position is OffsetHigh:Offset; for example, byte 0x100000010 is OffsetHigh 1
  // with Offset 0x10.
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  // The file size is (nFileSizeHigh << 32) | nFileSizeLow. Reading only the low half truncates any
  // file of 4 GiB or more.
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[260];
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// nFileOffset and nFileExtension are indexes into lpstrFile that mark where the name and its
// extension start within the chosen path. nMaxFile is the length of that buffer.
typedef struct tagOFNA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA, *LPWNDCLASSA;

// The size and position fields run cy, cx, y, x, the reverse of CreateWindow's argument order, so
// a positional initialiser must follow this order.
typedef struct tagCREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

// What an "MDICLIENT" is created with, and what WM_MDICREATE creates a child from.
typedef struct tagCLIENTCREATESTRUCT {
  // hWindowMenu is the menu in which the MDI client lists its children. idFirstChild is the
  // command id given to the first child, and later children take the ids that follow it.
  HANDLE hWindowMenu;
  UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

typedef struct tagMDICREATESTRUCTA {
  LPCSTR szClass;
  LPCSTR szTitle;
  HANDLE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
} MDICREATESTRUCTA, *LPMDICREATESTRUCTA;

// The header of every WM_NOTIFY.
typedef struct tagNMHDR {
  // Structures such as SELCHANGE begin with this header. A WM_NOTIFY lParam is read first as an
  // NMHDR and cast to the larger type once code is known.
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;

// What WM_DRAWITEM asks an owner to draw.
typedef struct tagDRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
} DRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;


// rcPaint is the area to redraw. With rgbReserved the structure comes to 64 bytes on i386: a
// 4-byte hdc, a 4-byte BOOL, a 16-byte RECT, two more BOOLs and 32 bytes.
typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;
// GDI.
typedef DWORD COLORREF;
typedef DWORD* LPCOLORREF;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *LPSIZE, *PSIZE;

typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL, *PPOINTL;

typedef struct tagLOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

// lfFaceName holds at most 31 characters and a terminating NUL.
typedef struct tagLOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[32];
} LOGFONTA, *LPLOGFONTA;

typedef struct tagTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, *LPTEXTMETRICA, *PTEXTMETRICA;

typedef int(CALLBACK* OLDFONTENUMPROCA)(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM);
typedef OLDFONTENUMPROCA FONTENUMPROCA;

// bmWidthBytes is the byte length of one padded scan line, which can be more than bmWidth times
// the bytes per pixel.
typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *LPBITMAP, *PBITMAP;

// A positive biHeight means the rows run bottom-up, and a negative one means top-down. biSize
// holds this header's own size, 40 bytes.
typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

// bmiColors is declared with a single entry. A longer colour table is placed right after the
// header in a larger allocation and indexed past that entry.
typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

typedef struct tagDIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION, *PDIBSECTION;

// The first union lays the printer fields (orientation through print quality) over the display
// fields (position and display modes). dmFields says which members are set, so read only those.
typedef struct _devicemodeA {
  BYTE dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  union {
    struct {
      short dmOrientation;
      short dmPaperSize;
      short dmPaperLength;
      short dmPaperWidth;
      short dmScale;
      short dmCopies;
      short dmDefaultSource;
      short dmPrintQuality;
    };
    struct {
      POINTL dmPosition;
      DWORD dmDisplayOrientation;
      DWORD dmDisplayFixedOutput;
    };
  };
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  BYTE dmFormName[32];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  union {
    DWORD dmDisplayFlags;
    DWORD dmNup;
  };
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
} DEVMODEA, *PDEVMODEA, *LPDEVMODEA;

// Common dialogs of printing and colours, and the document of a print job.
typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagCHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
} CHOOSECOLORA, *LPCHOOSECOLORA;

// Byte-packed on 32-bit Windows, as the system header declares it (66 bytes).
#if defined(__i386__)
#pragma pack(push, 1)
#endif
// On i386: the size field and four handles take 20 bytes, Flags brings it to 24, and the five
// WORDs to 34. Eight four-byte fields then bring it to 66. With natural alignment, hInstance would
// move from offset 34 to 36 and the total would be 68.
typedef struct tagPDA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPRINTHOOKPROC lpfnPrintHook;
  LPSETUPHOOKPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
} PRINTDLGA, *LPPRINTDLGA;
#if defined(__i386__)
#pragma pack(pop)
#endif

// The names of a printer: offsets, in characters from the structure's start, of its driver,
// device and output port strings that follow it in the same block.
typedef struct tagDEVNAMES {
  // For example, a wDriverOffset of 8 means the driver string starts 8 characters from the
  // structure's start, right after its own 8 bytes.
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
} DEVNAMES, *LPDEVNAMES;

typedef struct _DOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
} DOCINFOA, *LPDOCINFOA;

// Red goes in the low byte, green in the next and blue in the third, so RGB(0x12, 0x34, 0x56) is
// 0x00563412. Each argument is cut to a byte first, so RGB(256, 0, 0) is 0.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
// Each macro takes one byte back out of a COLORREF; for example, GetGValue(0x00563412) is 0x34.
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
// All bits set, a value RGB never produces because it always leaves the top byte zero.
#define CLR_INVALID 0xFFFFFFFF
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// Carries a 16-bit resource number in a pointer, which IS_INTRESOURCE tells apart from a real name
// by its zero upper bits. The WORD cast truncates, so MAKEINTRESOURCEA(0x10001) names resource 1.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define HFILE_ERROR ((HFILE)-1)
// The value -1, not null, marks a failed open, so check results against this value rather than
// against null.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
// LOWORD(0xABCD1234) is 0x1234 and HIWORD(0xABCD1234) is 0xABCD. On the host, any bits above 32 of
// a pointer-wide value are dropped.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// MAKELONG(0x1234, 0xABCD) is 0xABCD1234 as a LONG, which is negative. The wrappers below pass it
// through DWORD, so the 64-bit WPARAM or LPARAM is zero-extended instead of sign-extended.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
#define CW_USEDEFAULT ((int)0x80000000)
#define HWND_MESSAGE ((HWND)-3)
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
// Only the sign bit decides: any non-negative HRESULT, including positive codes, counts as
// success.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#include "platform/win32_scroll_and_tab_controls.h"
#include "platform/win32_text_controls.h"
#include "platform/win32_comm.h"
#include "platform/win32_dialogs.h"
#include "platform/win32_constants.h"

// Each constant-list entry becomes an inline constexpr variable, so including this header from
// many files gives one definition with no link clash. On i386 the size lists are expanded the same
// way into static_asserts.
#define KW_WIN32_DEFINE_CONSTANT(type, name, value) inline constexpr type name = value;
KW_WIN32_CONSTANTS(KW_WIN32_DEFINE_CONSTANT)
#undef KW_WIN32_DEFINE_CONSTANT

#if defined(__i386__)
#define KW_WIN32_CHECK_SIZE(type, size) static_assert(sizeof(type) == size, #type " has the Win32 size");
KW_WIN32_STRUCTURE_SIZES(KW_WIN32_CHECK_SIZE)
#undef KW_WIN32_CHECK_SIZE
#endif
