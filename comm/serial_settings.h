// The Serial class's settings are small indexes; these tables turn them into a port's settings.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// Baud: 0 300, 1 600, 2 1200, 3 1800, 4 2400, 5 3600, 6 4800, 7 7200, 8 9600, 9 14400,
// 10 19200, 11 28800, 12 38400, any other 57600.
DWORD SerialBaudRate(int32_t index);
// Bits: 0 five data bits, 1 six, 2 seven, any other eight.
BYTE SerialDataBits(int32_t index);
// Stop: 1 one and a half stop bits, 2 two, any other one.
BYTE SerialStopBits(int32_t index);
// Parity: 1 odd, 2 even, any other none.
BYTE SerialParity(int32_t index);

// Replaces the rate, data bits, parity and stop bits of the settings, leaving the rest (flow
// control) as it was.
void ApplySerialIndexes(DCB* settings, int32_t baud, int32_t bits, int32_t stop, int32_t parity);
