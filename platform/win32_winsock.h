// WinSock 1.1 as the engine reaches it: the types, constants and routine types of
// "wsock32.dll", whose routines are looked up by name. On a Windows compiler the system headers
// declare them; elsewhere this is the layer's own declaration. Kept apart from win32.h because
// the names overlap the host's socket headers.
#pragma once

#include "platform/win32.h"
#include "platform/win32_winsock_lists.h"

#if !defined(_WIN32)

typedef UINT_PTR SOCKET;

// The structure tags differ from Win32's so that the host's own socket structures stay apart.
typedef struct kw_in_addr {
  ULONG s_addr;  // network byte order
} IN_ADDR;

typedef struct kw_sockaddr {
  WORD sa_family;
  char sa_data[14];
} SOCKADDR;

typedef struct kw_sockaddr_in {
  short sin_family;
  WORD sin_port;  // network byte order
  IN_ADDR sin_addr;
  char sin_zero[8];
} SOCKADDR_IN;

typedef struct kw_hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;  // addresses in network byte order, ending with a null pointer
} HOSTENT;

#define KW_WINSOCK_DEFINE_CONSTANT(type, name, value) inline constexpr type name = value;
KW_WINSOCK_CONSTANTS(KW_WINSOCK_DEFINE_CONSTANT)
#undef KW_WINSOCK_DEFINE_CONSTANT

typedef struct WSAData {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
} WSADATA, *LPWSADATA;

// The parts of a notification's lParam: the event in the low word, the error in the high word.
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)
#define WSAMAKESELECTREPLY(event, error) MAKELONG(event, error)

#if defined(__i386__)
#define KW_WINSOCK_CHECK_SIZE(type, size) static_assert(sizeof(type) == size, #type " has the Win32 size");
KW_WINSOCK_STRUCTURE_SIZES(KW_WINSOCK_CHECK_SIZE)
#undef KW_WINSOCK_CHECK_SIZE
#endif
#endif
