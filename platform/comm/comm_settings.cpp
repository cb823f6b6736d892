// Settings, timeouts and line control of communication ports, over the host terminal.
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <iterator>

#include "platform/comm/comm_device.h"

namespace {

struct BaudRate {
  DWORD rate;
  speed_t speed;
};

// The rates the host's terminals take. A rate outside this list is refused, as a Win32 driver
// refuses one its hardware cannot make; the host has no 3600, 7200, 14400, 28800 or 56000.
constexpr BaudRate baudRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedOfRate(DWORD rate, speed_t* speed) {
  for (const BaudRate& entry : baudRates)
    if (entry.rate == rate) {
      *speed = entry.speed;
      return true;
    }
  return false;
}

DWORD RateOfSpeed(speed_t speed) {
  for (const BaudRate& entry : baudRates)
    if (entry.speed == speed) return entry.rate;
  return CBR_9600;
}

// A terminal without modem lines (a pseudo-terminal) takes line changes as done.
bool NoSuchLine() { return errno == ENOTTY || errno == EINVAL; }
bool LineChangeAccepted(int result) { return result == 0 || NoSuchLine(); }

// Break on and off. Where the host cannot hold a break (under emulation) a timed break is sent
// instead, which has ended by the time the break is cleared.
bool SetBreak(int descriptor, bool on) {
  if (ioctl(descriptor, on ? TIOCSBRK : TIOCCBRK) == 0) return true;
  if (errno == ENOSYS) return !on || tcsendbreak(descriptor, 0) == 0 || NoSuchLine();
  return NoSuchLine();
}

bool SetModemLine(int descriptor, int line, bool on) {
  return LineChangeAccepted(ioctl(descriptor, on ? TIOCMBIS : TIOCMBIC, &line));
}

// Win32's checks on a DCB: a rate the line can make, 5 to 8 data bits, a known parity and stop
// setting, one and a half stop bits only with 5 data bits and two only with more, and distinct
// XON and XOFF characters when software flow control is on.
bool ValidSettings(const DCB& settings, speed_t* speed) {
  if (!SpeedOfRate(settings.BaudRate, speed)) return false;
  if (settings.ByteSize < 5 || settings.ByteSize > 8) return false;
  if (settings.Parity > SPACEPARITY || settings.StopBits > TWOSTOPBITS) return false;
  if (settings.StopBits == ONE5STOPBITS && settings.ByteSize != 5) return false;
  if (settings.StopBits == TWOSTOPBITS && settings.ByteSize == 5) return false;
  if ((settings.fOutX || settings.fInX) && settings.XonChar == settings.XoffChar) return false;
  return true;
}

void ApplyToTerminal(const DCB& settings, speed_t speed, termios* terminal) {
  cfsetispeed(terminal, speed);
  cfsetospeed(terminal, speed);
  static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
  terminal->c_cflag = (terminal->c_cflag & ~CSIZE) | sizes[settings.ByteSize - 5];
  terminal->c_cflag &= ~(PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  if (settings.Parity != NOPARITY) terminal->c_cflag |= PARENB;
  if (settings.Parity == ODDPARITY || settings.Parity == MARKPARITY) terminal->c_cflag |= PARODD;
  if (settings.Parity == MARKPARITY || settings.Parity == SPACEPARITY) terminal->c_cflag |= CMSPAR;
  // CSTOPB is two stop bits, and one and a half with 5 data bits.
  if (settings.StopBits != ONESTOPBIT) terminal->c_cflag |= CSTOPB;
  if (settings.fOutxCtsFlow || settings.fRtsControl == RTS_CONTROL_HANDSHAKE) terminal->c_cflag |= CRTSCTS;
  terminal->c_iflag &= ~(INPCK | IXON | IXOFF);
  if (settings.fParity && settings.Parity != NOPARITY) terminal->c_iflag |= INPCK;
  if (settings.fOutX) terminal->c_iflag |= IXON;
  if (settings.fInX) terminal->c_iflag |= IXOFF;
  terminal->c_cc[VSTART] = static_cast<cc_t>(settings.XonChar);
  terminal->c_cc[VSTOP] = static_cast<cc_t>(settings.XoffChar);
}

}  // namespace

namespace kwplatform {

bool ReadTerminalSettings(int descriptor, DCB* settings) {
  termios terminal;
  if (tcgetattr(descriptor, &terminal) != 0) return false;
  *settings = {};
  settings->DCBlength = sizeof(DCB);
  settings->BaudRate = RateOfSpeed(cfgetospeed(&terminal));
  switch (terminal.c_cflag & CSIZE) {
    case CS5: settings->ByteSize = 5; break;
    case CS6: settings->ByteSize = 6; break;
    case CS7: settings->ByteSize = 7; break;
    default: settings->ByteSize = 8; break;
  }
  bool mark = terminal.c_cflag & CMSPAR;
  bool odd = terminal.c_cflag & PARODD;
  settings->Parity = !(terminal.c_cflag & PARENB) ? NOPARITY
                     : mark                         ? (odd ? MARKPARITY : SPACEPARITY)
                     : odd                          ? ODDPARITY
                                                    : EVENPARITY;
  settings->fParity = (terminal.c_iflag & INPCK) != 0;
  settings->StopBits = !(terminal.c_cflag & CSTOPB) ? ONESTOPBIT : settings->ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
  settings->fBinary = 1;
  settings->fOutxCtsFlow = (terminal.c_cflag & CRTSCTS) != 0;
  settings->fRtsControl = settings->fOutxCtsFlow ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
  settings->fDtrControl = DTR_CONTROL_ENABLE;
  settings->fTXContinueOnXoff = 1;
  settings->fOutX = (terminal.c_iflag & IXON) != 0;
  settings->fInX = (terminal.c_iflag & IXOFF) != 0;
  settings->XonChar = static_cast<char>(terminal.c_cc[VSTART]);
  settings->XoffChar = static_cast<char>(terminal.c_cc[VSTOP]);
  settings->XonLim = 2048;
  settings->XoffLim = 512;
  return true;
}

}  // namespace kwplatform

using kwplatform::CommDevice;
using kwplatform::FindCommDevice;

namespace {

// Copies one part of a port's state out to the caller.
template <typename State>
BOOL CopyState(HANDLE handle, State CommDevice::*part, State* copy) {
  std::shared_ptr<CommDevice> device = FindCommDevice(handle);
  if (device == nullptr) return FALSE;
  if (copy == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(device->lock);
  *copy = (*device).*part;
  return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI GetCommState(HANDLE hFile, LPDCB lpDCB) { return CopyState(hFile, &CommDevice::settings, lpDCB); }

// Applies every setting or none. The DCB is kept as the port's state, so the fields the host
// terminal has no place for (limits, DTR and RTS modes, error characters) read back as set.
BOOL WINAPI SetCommState(HANDLE hFile, LPDCB lpDCB) {
  std::shared_ptr<CommDevice> device = FindCommDevice(hFile);
  if (device == nullptr) return FALSE;
  speed_t speed;
  termios terminal;
  if (lpDCB == nullptr || !ValidSettings(*lpDCB, &speed)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(device->lock);
  if (tcgetattr(device->descriptor, &terminal) != 0) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  ApplyToTerminal(*lpDCB, speed, &terminal);
  if (tcsetattr(device->descriptor, TCSANOW, &terminal) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // DTR and RTS follow their modes (handshaking modes raise the line; the host drives it then).
  SetModemLine(device->descriptor, TIOCM_DTR, lpDCB->fDtrControl != DTR_CONTROL_DISABLE);
  if (!(terminal.c_cflag & CRTSCTS))
    SetModemLine(device->descriptor, TIOCM_RTS, lpDCB->fRtsControl != RTS_CONTROL_DISABLE);
  device->settings = *lpDCB;
  device->settings.DCBlength = sizeof(DCB);
  return TRUE;
}

BOOL WINAPI GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts) {
  return CopyState(hFile, &CommDevice::timeouts, lpCommTimeouts);
}

BOOL WINAPI SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts) {
  std::shared_ptr<CommDevice> device = FindCommDevice(hFile);
  if (device == nullptr) return FALSE;
  // Win32 refuses a read that would wait for ever between bytes yet end at once overall.
  if (lpCommTimeouts == nullptr ||
      (lpCommTimeouts->ReadIntervalTimeout == MAXDWORD && lpCommTimeouts->ReadTotalTimeoutConstant == MAXDWORD &&
       lpCommTimeouts->ReadTotalTimeoutMultiplier == MAXDWORD)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(device->lock);
  device->timeouts = *lpCommTimeouts;
  return TRUE;
}

// The host sizes its own queues; the request is checked and accepted.
BOOL WINAPI SetupComm(HANDLE hFile, DWORD, DWORD) { return FindCommDevice(hFile) != nullptr; }

BOOL WINAPI PurgeComm(HANDLE hFile, DWORD dwFlags) {
  std::shared_ptr<CommDevice> device = FindCommDevice(hFile);
  if (device == nullptr) return FALSE;
  DWORD all = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
  if ((dwFlags & ~all) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Reads and writes are synchronous, so nothing is left to abort once they return.
  if (dwFlags & PURGE_RXCLEAR) tcflush(device->descriptor, TCIFLUSH);
  if (dwFlags & PURGE_TXCLEAR) tcflush(device->descriptor, TCOFLUSH);
  return TRUE;
}

BOOL WINAPI EscapeCommFunction(HANDLE hFile, DWORD dwFunc) {
  std::shared_ptr<CommDevice> device = FindCommDevice(hFile);
  if (device == nullptr) return FALSE;
  int descriptor = device->descriptor;
  bool done;
  switch (dwFunc) {
    case SETXOFF: done = tcflow(descriptor, TCOOFF) == 0; break;
    case SETXON: done = tcflow(descriptor, TCOON) == 0; break;
    case SETRTS: done = SetModemLine(descriptor, TIOCM_RTS, true); break;
    case CLRRTS: done = SetModemLine(descriptor, TIOCM_RTS, false); break;
    case SETDTR: done = SetModemLine(descriptor, TIOCM_DTR, true); break;
    case CLRDTR: done = SetModemLine(descriptor, TIOCM_DTR, false); break;
    case SETBREAK: done = SetBreak(descriptor, true); break;
    case CLRBREAK: done = SetBreak(descriptor, false); break;
    case RESETDEV: done = true; break;  // meaningful for printer ports only
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (!done) SetLastError(ERROR_GEN_FAILURE);
  return done ? TRUE : FALSE;
}

// The host reports no line errors apart from the data (parity and framing errors arrive as
// zero bytes in raw mode), so the error mask is always clear; the queues are the host's.
BOOL WINAPI ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat) {
  std::shared_ptr<CommDevice> device = FindCommDevice(hFile);
  if (device == nullptr) return FALSE;
  if (lpErrors) *lpErrors = 0;
  if (lpStat) {
    int waiting = 0, queued = 0;
    if (ioctl(device->descriptor, FIONREAD, &waiting) != 0) waiting = 0;
    if (ioctl(device->descriptor, TIOCOUTQ, &queued) != 0) queued = 0;
    *lpStat = {};
    lpStat->cbInQue = static_cast<DWORD>(waiting);
    lpStat->cbOutQue = static_cast<DWORD>(queued);
  }
  return TRUE;
}

}  // extern "C"
