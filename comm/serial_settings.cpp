/*
 * Turns each Serial index setting into a port value with a range check, sending any index outside
 * the table to a default. For example, baud index 8 gives 9600, while 13 or -1 gives 57600; data
 * bits index 2 gives 5 + 2 = 7.
 */
#include "comm/serial_settings.h"

DWORD SerialBaudRate(int32_t index) {
  static constexpr DWORD rates[] = {300, 600, 1200, 1800, 2400, 3600, 4800, 7200, 9600, 14400, 19200, 28800, 38400};
  return index >= 0 && index < static_cast<int32_t>(sizeof rates / sizeof rates[0]) ? rates[index] : 57600;
}

BYTE SerialDataBits(int32_t index) { return index >= 0 && index <= 2 ? static_cast<BYTE>(5 + index) : 8; }

BYTE SerialStopBits(int32_t index) { return index == 1 ? ONE5STOPBITS : index == 2 ? TWOSTOPBITS : ONESTOPBIT; }

BYTE SerialParity(int32_t index) { return index == 1 ? ODDPARITY : index == 2 ? EVENPARITY : NOPARITY; }

void ApplySerialIndexes(DCB* settings, int32_t baud, int32_t bits, int32_t stop, int32_t parity) {
  settings->BaudRate = SerialBaudRate(baud);
  settings->ByteSize = SerialDataBits(bits);
  settings->StopBits = SerialStopBits(stop);
  settings->Parity = SerialParity(parity);
}
