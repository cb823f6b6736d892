// Serial: a communication port opened on demand, with its settings as small indexes. Writes are
// synchronous; what arrives is read by the main loop's poll on every pass, which raises
// DataAvailable. SerialPort describes a port that can be chosen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/runtime_layout.h"
#include "platform/win32.h"

// Fields after the object header, in this order; compiled code reads them at fixed offsets.
struct SerialObject {
  RuntimeObject header;
  HANDLE device;  // INVALID_HANDLE_VALUE while closed
  int16_t baud;
  int16_t bits;
  int16_t stop;
  int16_t parity;
  int16_t port;  // 0 for the first port
  uint8_t xon;   // XON, CTS and DTR are kept for the application, not applied to the port
  uint8_t cts;
  uint8_t dtr;
  uint8_t open;
  RuntimeString* received;  // the Lookahead property
  char* buffer;             // 2048 bytes while open
  RuntimeObject* serialPort;
  uint8_t dataAvailable;
  SerialObject* next;  // the list of every Serial
};

struct SerialPortObject {
  RuntimeObject header;
  RuntimeString* name;
  RuntimeString* inputDriverName;
  RuntimeString* outputDriverName;
  int32_t ratedSpeed;
  int32_t maximumSpeed;
};

#if defined(__i386__)
static_assert(sizeof(SerialObject) == 64);
static_assert(offsetof(SerialObject, received) == 44);
static_assert(sizeof(SerialPortObject) == 44);
#endif

// Registers Serial and SerialPort and the main loop's poll of the open ports.
void RegisterSerialClasses();

// The main loop's pass: reads what arrived on every open port and raises DataAvailable where
// data came.
void PollSerialPorts();
// Whether any serial port is open.
bool SerialPortsOpen();

extern "C" {
bool serialOpen(RuntimeObject* serial);
void serialReset(RuntimeObject* serial);
void serialClose(RuntimeObject* serial);
void serialWrite(RuntimeObject* serial, RuntimeString* text);
RuntimeString* serialRead(RuntimeObject* serial, int32_t count);
RuntimeString* serialReadAll(RuntimeObject* serial);
void serialFlush(RuntimeObject* serial);
void serialTick(RuntimeObject* serial);
void serialXmitWait(RuntimeObject* serial);
void serialLeaveDTROnClose(RuntimeObject* serial);
int32_t getSerialPortCount();
RuntimeObject* getSerialPort(int32_t index);
}
