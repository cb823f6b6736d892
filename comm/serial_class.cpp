/*
 * Implements the Serial and SerialPort built-in classes over Win32 communication handles. Each
 * Serial joins a global list when initialised and leaves it when finalised. The main loop's poll
 * walks that list, reads arriving bytes through the object's buffer into its received string, and
 * raises DataAvailable. Open, Close and the read methods share the open flag, the handle and the
 * buffer; the buffer exists only between an open and a close. A count of open ports starts a
 * thread timer on the first open and stops it on the last close.
 */
#include "comm/serial_class.h"

#include <string>
#include <vector>

#include "comm/serial_settings.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/memory_manager.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/main_loop.h"
#include "loader/startup.h"

namespace {

constexpr int32_t BufferSize = 2048;
constexpr int32_t ReadSize = 1024;
constexpr int32_t PortCount = 4;
constexpr int32_t PortSpeed = 115200;
// One pass reads at most this many pieces, and received data that nobody reads stops growing
// at the limit (the rest waits in the system): a flood of data can neither hold the
// application's thread nor exhaust its memory.
constexpr int ReadsPerTick = 64;
// With the loop test in serialTick, reading stops once the received string is longer than 16 MiB
// less one read, that is 16,777,216 - 1,024 = 16,776,192 bytes.
constexpr int32_t MaximumReceived = 16 * 1024 * 1024;
// While a port is open a thread timer wakes the loop's wait this often, so that data is seen
// soon after it arrives even when no other message comes.
constexpr UINT WakePeriodMilliseconds = 10;

// Head of the list of every live Serial, newest first; its links are the objects' next fields.
SerialObject* firstSerial;
ClassRecord* serialPortClass;
// Number of Serial objects currently open; it decides when the wake timer exists.
int32_t openPorts;
UINT_PTR wakeTimer;

SerialObject* AsSerial(RuntimeObject* object) { return reinterpret_cast<SerialObject*>(object); }

void InitialiseSerial(RuntimeObject* object, ClassRecord*) {
  SerialObject* serial = AsSerial(object);
  serial->device = INVALID_HANDLE_VALUE;
  serial->next = firstSerial;
  firstSerial = serial;
}

void FinaliseSerial(RuntimeObject* object, ClassRecord*) {
  // Closing first gives back the handle, the buffer and the received string, and lowers the open
  // count if the port was open.
  serialClose(object);
  SerialObject* serial = AsSerial(object);
  for (SerialObject** link = &firstSerial; *link; link = &(*link)->next)
    if (*link == serial) {
      *link = serial->next;
      break;
    }
  RuntimeUnlockObject(serial->serialPort);
  serial->serialPort = nullptr;
}

void NotePortOpened() {
  // Post-increment: the timer is made only when the count goes from 0 to 1, so a second open port
  // does not add a second timer.
  if (openPorts++ == 0) wakeTimer = SetTimer(nullptr, 0, WakePeriodMilliseconds, nullptr);
}

void NotePortClosed() {
  if (--openPorts > 0) return;
  if (wakeTimer) KillTimer(nullptr, wakeTimer);
  wakeTimer = 0;
}

std::string DeviceName(const SerialObject* serial) {
  // A chosen SerialPort overrides the Port index; otherwise the zero-based index is made
  // one-based, so Port 2 opens "COM3".
  if (serial->serialPort) {
    const auto* port = reinterpret_cast<const SerialPortObject*>(serial->serialPort);
    return StringCText(port->inputDriverName);
  }
  return "COM" + std::to_string(serial->port + 1);
}

void AppendReceived(SerialObject* serial, const char* bytes, int32_t count) {
  // The received string is replaced by a new joined string, and both the piece and the old string
  // are released.
  RuntimeString* piece = StringFromBytes(bytes, count);
  RuntimeString* joined = StringConcatenate(serial->received, piece);
  StringRelease(piece);
  StringRelease(serial->received);
  serial->received = joined;
}

RuntimeString* TakeReceived(SerialObject* serial, int32_t count) {
  // Splits received at count: the left part goes to the caller and the tail becomes the new
  // received string.
  RuntimeString* taken = StringTakeLeft(serial->received, count);
  RuntimeString* rest = StringTakeTail(serial->received, count);
  StringRelease(serial->received);
  serial->received = rest;
  return taken;
}

RuntimeObject* NewSerialPort(int32_t number) {
  RuntimeObject* object = NewInstance(serialPortClass);
  auto* port = reinterpret_cast<SerialPortObject*>(object);
  std::string name = "COM" + std::to_string(number);
  StringMakeFromCString(&port->name, name.c_str());
  StringMakeFromCString(&port->inputDriverName, name.c_str());
  StringMakeFromCString(&port->outputDriverName, name.c_str());
  // Every listed port reports the same fixed speed of 115200; the three names are all "COMn".
  port->ratedSpeed = PortSpeed;
  port->maximumSpeed = PortSpeed;
  return object;
}

void FinaliseSerialPort(RuntimeObject* object, ClassRecord*) {
  auto* port = reinterpret_cast<SerialPortObject*>(object);
  for (RuntimeString** field : {&port->name, &port->inputDriverName, &port->outputDriverName}) {
    StringRelease(*field);
    *field = nullptr;
  }
}

}  // namespace

bool SerialPortsOpen() {
  for (SerialObject* serial = firstSerial; serial; serial = serial->next)
    if (serial->open) return true;
  return false;
}

void PollSerialPorts() {
  if (firstSerial == nullptr) return;
  // A handler may close, make or let go of ports: the pass is over the ports of its start.
  std::vector<RuntimeObject*> ports;
  for (SerialObject* serial = firstSerial; serial; serial = serial->next) {
    // Each object is locked before any tick, so a handler that lets go of a Serial cannot free one
    // the pass has still to reach.
    RuntimeLockObject(&serial->header);
    ports.push_back(&serial->header);
  }
  for (RuntimeObject* object : ports) {
    serialTick(object);
    if (!AsSerial(object)->dataAvailable) continue;
    // The flag is cleared before the event is raised, so data that a handler's own read brings in
    // sets it again and is reported on a later pass.
    AsSerial(object)->dataAvailable = 0;
    RaiseObjectEvent(object, "DataAvailable");
  }
  for (RuntimeObject* object : ports) RuntimeUnlockObject(object);
}

void RegisterSerialClasses() {
  // A second registration does nothing once Serial exists.
  if (FindClassByName("Serial")) return;
  // SerialPort has no initialiser; its fields are filled by NewSerialPort, and its properties have
  // no setters.
  serialPortClass = DefineBuiltInClass("SerialPort", nullptr, sizeof(SerialPortObject), nullptr, FinaliseSerialPort);
  const PropertyRow portProperties[] = {
      {"Name", StringType(), CodeAddress(&stringGetter), nullptr, offsetof(SerialPortObject, name)},
      {"InputDriverName", StringType(), CodeAddress(&stringGetter), nullptr, offsetof(SerialPortObject, inputDriverName)},
      {"OutputDriverName", StringType(), CodeAddress(&stringGetter), nullptr,
       offsetof(SerialPortObject, outputDriverName)},
      {"RatedSpeed", IntegerType(), CodeAddress(&IntFieldGetter), nullptr, offsetof(SerialPortObject, ratedSpeed)},
      {"MaximumSpeed", IntegerType(), CodeAddress(&IntFieldGetter), nullptr, offsetof(SerialPortObject, maximumSpeed)},
  };
  AddProperties(serialPortClass, portProperties);

  ClassRecord* serial = DefineBuiltInClass("Serial", nullptr, sizeof(SerialObject), InitialiseSerial, FinaliseSerial);
  auto shortField = [](const char* name, uint32_t offset) {
    return PropertyRow{name, IntegerType(), CodeAddress(&ShortFieldGetter), CodeAddress(&ShortFieldSetter), offset};
  };
  auto byteField = [](const char* name, uint32_t offset) {
    return PropertyRow{name, BooleanType(), CodeAddress(&ByteFieldGetter), CodeAddress(&ByteFieldSetter), offset};
  };
  const PropertyRow properties[] = {
      shortField("Baud", offsetof(SerialObject, baud)),
      shortField("Bits", offsetof(SerialObject, bits)),
      shortField("Stop", offsetof(SerialObject, stop)),
      shortField("Parity", offsetof(SerialObject, parity)),
      shortField("Port", offsetof(SerialObject, port)),
      byteField("XON", offsetof(SerialObject, xon)),
      byteField("CTS", offsetof(SerialObject, cts)),
      byteField("DTR", offsetof(SerialObject, dtr)),
      {"Lookahead", StringType(), CodeAddress(&stringGetter), nullptr, offsetof(SerialObject, received)},
      {"SerialPort", reinterpret_cast<const TypeDescriptor*>(serialPortClass), CodeAddress(&objGetter),
       CodeAddress(&objSetter), offsetof(SerialObject, serialPort)},
  };
  AddProperties(serial, properties);
  AddMethod(serial, "Open", CodeAddress(&serialOpen));
  AddMethod(serial, "Close", CodeAddress(&serialClose));
  AddMethod(serial, "Reset", CodeAddress(&serialReset));
  AddMethod(serial, "Write", CodeAddress(&serialWrite));
  AddMethod(serial, "Read", CodeAddress(&serialRead));
  AddMethod(serial, "ReadAll", CodeAddress(&serialReadAll));
  AddMethod(serial, "Flush", CodeAddress(&serialFlush));
  AddMethod(serial, "Poll", CodeAddress(&serialTick));
  AddMethod(serial, "XmitWait", CodeAddress(&serialXmitWait));
  AddMethod(serial, "LeaveDTROnClose", CodeAddress(&serialLeaveDTROnClose));
  AddEventDeclaration(serial, "DataAvailable", "", "");
  // These hooks let the main loop poll only while Serial is registered and know whether any port
  // is open.
  TheMainLoopHooks().pollSerialPorts = PollSerialPorts;
  TheMainLoopHooks().serialPortsOpen = SerialPortsOpen;
}

extern "C" {

bool serialOpen(RuntimeObject* object) {
  if (object == nullptr) return false;
  SerialObject* serial = AsSerial(object);
  // An open port is not opened again; the call just reports success.
  if (serial->open) return true;
  // Share mode 0 asks for exclusive access, so a port already held by another handle fails here
  // and false is returned.
  HANDLE device = CreateFileA(DeviceName(serial).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
  if (device == INVALID_HANDLE_VALUE) return false;
  serial->device = device;
  serial->open = 1;
  // The open flag is set before the reset because serialReset returns without doing anything while
  // the port is closed.
  serialReset(object);
  // A read interval of MAXDWORD with zero total timeouts makes ReadFile return at once with
  // whatever is already buffered, possibly nothing.
  COMMTIMEOUTS immediate = {MAXDWORD, 0, 0, 0, 0};
  SetCommTimeouts(device, &immediate);
  if (serial->buffer == nullptr) serial->buffer = static_cast<char*>(SmallAlloc(BufferSize));
  NotePortOpened();
  return true;
}

void serialReset(RuntimeObject* object) {
  if (object == nullptr || !AsSerial(object)->open) return;
  SerialObject* serial = AsSerial(object);
  DCB settings = {};
  settings.DCBlength = sizeof settings;
  // If the current state cannot be read, the port keeps its settings unchanged.
  if (!GetCommState(serial->device, &settings)) return;
  ApplySerialIndexes(&settings, serial->baud, serial->bits, serial->stop, serial->parity);
  SetCommState(serial->device, &settings);
}

void serialClose(RuntimeObject* object) {
  if (object == nullptr) return;
  SerialObject* serial = AsSerial(object);
  // Unread data is dropped on every close, even when the port was never open.
  StringRelease(serial->received);
  serial->received = nullptr;
  if (serial->open) {
    CloseHandle(serial->device);
    NotePortClosed();
  }
  serial->device = INVALID_HANDLE_VALUE;
  serial->open = 0;
  if (serial->buffer) SmallFree(serial->buffer, BufferSize);
  serial->buffer = nullptr;
}

void serialWrite(RuntimeObject* object, RuntimeString* text) {
  // The port is opened on demand before the length check, so an empty write still opens a closed
  // port.
  if (!serialOpen(object) || StringLength(text) == 0) return;
  DWORD written = 0;
  WriteFile(AsSerial(object)->device, StringCText(text), static_cast<DWORD>(StringLength(text)), &written, nullptr);
}

void serialTick(RuntimeObject* object) {
  if (object == nullptr || !AsSerial(object)->open) return;
  SerialObject* serial = AsSerial(object);
  // Both limits end a pass: at most 64 reads, and none once the received string is within one read
  // of the cap.
  for (int read = 0; read < ReadsPerTick && StringLength(serial->received) <= MaximumReceived - ReadSize; read++) {
    DWORD got = 0;
    // A failed read or one that returns no bytes means nothing more is waiting right now.
    if (!ReadFile(serial->device, serial->buffer, ReadSize, &got, nullptr) || got == 0) break;
    AppendReceived(serial, serial->buffer, got < static_cast<DWORD>(ReadSize) ? static_cast<int32_t>(got) : ReadSize);
    serial->dataAvailable = 1;
  }
}

// A tick runs first, so the taken text includes bytes that arrived since the last poll.
RuntimeString* serialRead(RuntimeObject* object, int32_t count) {
  if (object == nullptr) return nullptr;
  serialTick(object);
  return TakeReceived(AsSerial(object), count);
}

RuntimeString* serialReadAll(RuntimeObject* object) {
  if (object == nullptr) return nullptr;
  serialTick(object);
  SerialObject* serial = AsSerial(object);
  // The caller receives the received string's reference as it is; the object keeps nil and its
  // flag is cleared.
  RuntimeString* all = serial->received;
  serial->received = nullptr;
  serial->dataAvailable = 0;
  return all;
}

void serialFlush(RuntimeObject* object) {
  if (object == nullptr) return;
  // The tick first pulls in bytes already waiting, so they are discarded with the rest.
  serialTick(object);
  StringRelease(AsSerial(object)->received);
  AsSerial(object)->received = nullptr;
}

void serialXmitWait(RuntimeObject*) {}

void serialLeaveDTROnClose(RuntimeObject*) {}

int32_t getSerialPortCount() { return PortCount; }

RuntimeObject* getSerialPort(int32_t index) {
  // Index 0 makes a new "COM1" object; indexes outside 0 to 3, or a call before registration, give
  // nil.
  return index >= 0 && index < PortCount && serialPortClass ? NewSerialPort(index + 1) : nullptr;
}

}  // extern "C"
