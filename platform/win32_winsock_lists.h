// Lists of the WinSock 1.1 subset ("wsock32.dll"): functions as (return type, name, parameter
// list), constants as (type, name, value) and structure sizes; macro definitions only. The
// Windows header check compares them with the real headers.
#pragma once

// The routines the engine looks up by name.
#define KW_WSOCK32_ENGINE_FUNCTIONS(X)                                        \
  X(int, WSAStartup, (WORD wVersionRequested, LPWSADATA lpWSAData))           \
  X(int, WSACleanup, (void))                                                  \
  X(SOCKET, socket, (int af, int type, int protocol))                         \
  X(int, closesocket, (SOCKET s))                                             \
  X(ULONG, inet_addr, (const char* cp))                                       \
  X(int, connect, (SOCKET s, const SOCKADDR* name, int namelen))              \
  X(int, bind, (SOCKET s, const SOCKADDR* name, int namelen))                 \
  X(int, send, (SOCKET s, const char* buf, int len, int flags))               \
  X(int, recv, (SOCKET s, char* buf, int len, int flags))                     \
  X(int, ioctlsocket, (SOCKET s, LONG cmd, ULONG* argp))                      \
  X(HOSTENT*, gethostbyname, (const char* name))                              \
  X(int, WSAAsyncSelect, (SOCKET s, HWND hWnd, UINT wMsg, LONG lEvent))       \
  X(int, WSAGetLastError, (void))                                             \
  X(SOCKET, accept, (SOCKET s, SOCKADDR* addr, int* addrlen))                 \
  X(int, listen, (SOCKET s, int backlog))                                     \
  X(int, getsockname, (SOCKET s, SOCKADDR* name, int* namelen))

// The module's remaining exports, beside those the engine looks up by name; both lists use the
// same (return type, name, parameter list) shape, so one X macro can expand either.
#define KW_WSOCK32_OTHER_FUNCTIONS(X)                                         \
  X(int, getpeername, (SOCKET s, SOCKADDR* name, int* namelen))               \
  X(int, shutdown, (SOCKET s, int how))                                       \
  X(int, gethostname, (char* name, int namelen))                              \
  X(char*, inet_ntoa, (IN_ADDR in))                                           \
  X(ULONG, htonl, (ULONG hostlong))                                           \
  X(WORD, htons, (WORD hostshort))                                            \
  X(ULONG, ntohl, (ULONG netlong))                                            \
  X(WORD, ntohs, (WORD netshort))                                             \
  X(void, WSASetLastError, (int iError))

// Every export of the module in one list. wsock32.cpp expands it into its table of name and
// address pairs, taking each address as wsock32::name, so a function added to either list needs a
// definition of exactly that name there or the table does not compile.
#define KW_WSOCK32_FUNCTIONS(X) KW_WSOCK32_ENGINE_FUNCTIONS(X) KW_WSOCK32_OTHER_FUNCTIONS(X)

// Values are as the Windows headers give them, so INADDR_LOOPBACK 0x7f000001 is in host byte order
// and needs htonl before it meets a network-order address. INVALID_SOCKET is every bit of SOCKET
// set, such as 0xFFFFFFFF for a 32-bit SOCKET. FIONBIO is above the largest LONG, so it is written
// unsigned and cast, which gives a negative LONG. The last entry expands the error list as well,
// which works although that macro is defined below, because a macro is only expanded where the
// list is used.
#define KW_WINSOCK_CONSTANTS(X)                           \
  X(int, AF_INET, 2)                                      \
  X(int, SOCK_STREAM, 1)                                  \
  X(int, IPPROTO_TCP, 6)                                  \
  X(ULONG, INADDR_ANY, 0x00000000)                        \
  X(ULONG, INADDR_LOOPBACK, 0x7f000001)                   \
  X(ULONG, INADDR_NONE, 0xffffffff)                       \
  X(SOCKET, INVALID_SOCKET, ~static_cast<SOCKET>(0))      \
  X(int, SOCKET_ERROR, -1)                                \
  X(int, SOMAXCONN, 5)                                    \
  X(int, MSG_OOB, 0x1)                                    \
  X(int, MSG_PEEK, 0x2)                                   \
  X(int, MSG_DONTROUTE, 0x4)                              \
  X(LONG, FIONREAD, 0x4004667f)                           \
  X(LONG, FIONBIO, static_cast<LONG>(0x8004667eu))        \
  X(LONG, FD_READ, 0x01)                                  \
  X(LONG, FD_WRITE, 0x02)                                 \
  X(LONG, FD_OOB, 0x04)                                   \
  X(LONG, FD_ACCEPT, 0x08)                                \
  X(LONG, FD_CONNECT, 0x10)                               \
  X(LONG, FD_CLOSE, 0x20)                                 \
  X(int, WSADESCRIPTION_LEN, 256)                         \
  X(int, WSASYS_STATUS_LEN, 128)                          \
  KW_WINSOCK_ERROR_CONSTANTS(X)

#define KW_WINSOCK_ERROR_CONSTANTS(X)   \
  X(int, WSAEINTR, 10004)               \
  X(int, WSAEBADF, 10009)               \
  X(int, WSAEACCES, 10013)              \
  X(int, WSAEFAULT, 10014)              \
  X(int, WSAEINVAL, 10022)              \
  X(int, WSAEMFILE, 10024)              \
  X(int, WSAEWOULDBLOCK, 10035)         \
  X(int, WSAEINPROGRESS, 10036)         \
  X(int, WSAEALREADY, 10037)            \
  X(int, WSAENOTSOCK, 10038)            \
  X(int, WSAEDESTADDRREQ, 10039)        \
  X(int, WSAEMSGSIZE, 10040)            \
  X(int, WSAEPROTOTYPE, 10041)          \
  X(int, WSAENOPROTOOPT, 10042)         \
  X(int, WSAEPROTONOSUPPORT, 10043)     \
  X(int, WSAESOCKTNOSUPPORT, 10044)     \
  X(int, WSAEOPNOTSUPP, 10045)          \
  X(int, WSAEPFNOSUPPORT, 10046)        \
  X(int, WSAEAFNOSUPPORT, 10047)        \
  X(int, WSAEADDRINUSE, 10048)          \
  X(int, WSAEADDRNOTAVAIL, 10049)       \
  X(int, WSAENETDOWN, 10050)            \
  X(int, WSAENETUNREACH, 10051)         \
  X(int, WSAENETRESET, 10052)           \
  X(int, WSAECONNABORTED, 10053)        \
  X(int, WSAECONNRESET, 10054)          \
  X(int, WSAENOBUFS, 10055)             \
  X(int, WSAEISCONN, 10056)             \
  X(int, WSAENOTCONN, 10057)            \
  X(int, WSAESHUTDOWN, 10058)           \
  X(int, WSAETIMEDOUT, 10060)           \
  X(int, WSAECONNREFUSED, 10061)        \
  X(int, WSAEHOSTDOWN, 10064)           \
  X(int, WSAEHOSTUNREACH, 10065)        \
  X(int, WSAVERNOTSUPPORTED, 10092)     \
  X(int, WSANOTINITIALISED, 10093)      \
  X(int, WSASYSCALLFAILURE, 10107)      \
  X(int, WSAHOST_NOT_FOUND, 11001)      \
  X(int, WSATRY_AGAIN, 11002)           \
  X(int, WSANO_RECOVERY, 11003)         \
  X(int, WSANO_DATA, 11004)

// Sizes in bytes, as (type, size). SOCKADDR and SOCKADDR_IN are both 16, so a caller's SOCKADDR
// can be copied whole into a SOCKADDR_IN and back, as the address helpers in wsock32.cpp do.
#define KW_WINSOCK_STRUCTURE_SIZES(X) \
  X(IN_ADDR, 4)                       \
  X(SOCKADDR, 16)                     \
  X(SOCKADDR_IN, 16)                  \
  X(HOSTENT, 16)                      \
  X(WSADATA, 400)
