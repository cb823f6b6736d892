// Constants and structure sizes of the communication ports; macro definitions only, part of the
// lists of win32_constants.h.
#pragma once

// Lists, as X(type, name, value) entries, the constants of the communication port structures and
// calls, expanded inside KW_WIN32_CONSTANTS. CBR_ values are the baud counts themselves, and the
// parity and stop-bit values are BYTEs for DCB's Parity and StopBits fields. DTR_CONTROL_ values
// fit the two-bit fDtrControl field, and RTS_CONTROL_ values 0 to 3 fit fRtsControl. SETXOFF to
// CLRBREAK are consecutive codes, used one at a time, while PURGE_ and CE_ values are single bits
// that combine.
#define KW_WIN32_COMM_CONSTANTS(X)          \
  X(DWORD, MAXDWORD, 0xffffffff)            \
  X(DWORD, ERROR_GEN_FAILURE, 31)           \
  X(DWORD, CBR_110, 110)                    \
  X(DWORD, CBR_300, 300)                    \
  X(DWORD, CBR_600, 600)                    \
  X(DWORD, CBR_1200, 1200)                  \
  X(DWORD, CBR_2400, 2400)                  \
  X(DWORD, CBR_4800, 4800)                  \
  X(DWORD, CBR_9600, 9600)                  \
  X(DWORD, CBR_14400, 14400)                \
  X(DWORD, CBR_19200, 19200)                \
  X(DWORD, CBR_38400, 38400)                \
  X(DWORD, CBR_57600, 57600)                \
  X(DWORD, CBR_115200, 115200)              \
  X(BYTE, NOPARITY, 0)                      \
  X(BYTE, ODDPARITY, 1)                     \
  X(BYTE, EVENPARITY, 2)                    \
  X(BYTE, MARKPARITY, 3)                    \
  X(BYTE, SPACEPARITY, 4)                   \
  X(BYTE, ONESTOPBIT, 0)                    \
  X(BYTE, ONE5STOPBITS, 1)                  \
  X(BYTE, TWOSTOPBITS, 2)                   \
  X(DWORD, DTR_CONTROL_DISABLE, 0x0)        \
  X(DWORD, DTR_CONTROL_ENABLE, 0x1)         \
  X(DWORD, DTR_CONTROL_HANDSHAKE, 0x2)      \
  X(DWORD, RTS_CONTROL_DISABLE, 0x0)        \
  X(DWORD, RTS_CONTROL_ENABLE, 0x1)         \
  X(DWORD, RTS_CONTROL_HANDSHAKE, 0x2)      \
  X(DWORD, RTS_CONTROL_TOGGLE, 0x3)         \
  X(DWORD, SETXOFF, 1)                      \
  X(DWORD, SETXON, 2)                       \
  X(DWORD, SETRTS, 3)                       \
  X(DWORD, CLRRTS, 4)                       \
  X(DWORD, SETDTR, 5)                       \
  X(DWORD, CLRDTR, 6)                       \
  X(DWORD, RESETDEV, 7)                     \
  X(DWORD, SETBREAK, 8)                     \
  X(DWORD, CLRBREAK, 9)                     \
  X(DWORD, PURGE_TXABORT, 0x1)              \
  X(DWORD, PURGE_RXABORT, 0x2)              \
  X(DWORD, PURGE_TXCLEAR, 0x4)              \
  X(DWORD, PURGE_RXCLEAR, 0x8)              \
  X(DWORD, CE_RXOVER, 0x1)                  \
  X(DWORD, CE_OVERRUN, 0x2)                 \
  X(DWORD, CE_RXPARITY, 0x4)                \
  X(DWORD, CE_FRAME, 0x8)                   \
  X(DWORD, CE_BREAK, 0x10)

// The sizes follow the fields of win32_comm.h: DCB is 4 + 4 + 4 for the flag word + 3 × 2 + 7 × 1
// + 2 = 27, padded to 28; COMMTIMEOUTS is five DWORDs, 20; COMSTAT is its flag word and two
// DWORDs, 12.
#define KW_WIN32_COMM_SIZES(X) \
  X(DCB, 28)                   \
  X(COMMTIMEOUTS, 20)          \
  X(COMSTAT, 12)
