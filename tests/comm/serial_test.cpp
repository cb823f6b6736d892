// Serial ports over pseudo-terminals.
#include "comm/serial_class.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "comm/serial_settings.h"
#include "core/field_accessors.h"
#include "core/object_model.h"
#include "tests/comm/comm_test_support.h"
#include "tests/platform/pseudo_terminal.h"

namespace {

using commtest::PumpUntil;
using commtest::RaisedOn;

// The array, not a string literal, is the template argument of Record, which needs an object with
// a fixed address; its text is the event name that RaisedOn later compares.
inline constexpr char DataAvailable[] = "DataAvailable";

// Copies by length rather than up to the first zero byte, then releases the string, so each call
// consumes the one reference the caller was handed.
std::string Text(RuntimeString* text) {
  std::string bytes(StringCText(text), static_cast<size_t>(StringLength(text)));
  StringRelease(text);
  return bytes;
}

// Only indexes 0 to 2 vary the data bits, stop bits and parity; from 3 on they are 8, one stop bit
// and no parity. Indexes past the table and negative ones, such as 20 and -1, fall back to 57600
// baud.
TEST(SerialSettingsTest, IndexesMapToTheFixedSettings) {
  struct Case {
    int32_t index;
    DWORD baud;
    BYTE bits;
    BYTE stop;
    BYTE parity;
  };
  const Case cases[] = {
      {0, 300, 5, ONESTOPBIT, NOPARITY},     {1, 600, 6, ONE5STOPBITS, ODDPARITY},
      {2, 1200, 7, TWOSTOPBITS, EVENPARITY}, {3, 1800, 8, ONESTOPBIT, NOPARITY},
      {5, 3600, 8, ONESTOPBIT, NOPARITY},    {8, 9600, 8, ONESTOPBIT, NOPARITY},
      {11, 28800, 8, ONESTOPBIT, NOPARITY},  {12, 38400, 8, ONESTOPBIT, NOPARITY},
      {13, 57600, 8, ONESTOPBIT, NOPARITY},  {20, 57600, 8, ONESTOPBIT, NOPARITY},
      {-1, 57600, 8, ONESTOPBIT, NOPARITY},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SerialBaudRate(c.index), c.baud) << c.index;
    EXPECT_EQ(SerialDataBits(c.index), c.bits) << c.index;
    EXPECT_EQ(SerialStopBits(c.index), c.stop) << c.index;
    EXPECT_EQ(SerialParity(c.index), c.parity) << c.index;
  }
  DCB settings = {};
  settings.fOutxCtsFlow = 1;
  settings.XonLim = 77;
  // Indexes 8, 2, 2, 1 give 9600 baud, 7 bits, two stop bits and odd parity. The flow-control
  // fields set just before show that only those four fields are written.
  ApplySerialIndexes(&settings, 8, 2, 2, 1);
  EXPECT_EQ(settings.BaudRate, 9600u);
  EXPECT_EQ(settings.ByteSize, 7);
  EXPECT_EQ(settings.StopBits, TWOSTOPBITS);
  EXPECT_EQ(settings.Parity, ODDPARITY);
  EXPECT_EQ(settings.fOutxCtsFlow, 1u) << "flow control stays";
  EXPECT_EQ(settings.XonLim, 77);
}

TEST(SerialPortListTest, FourPortsAreOffered) {
  // Each port comes back as a reference that is unlocked after use; indexes 4 and -1 lie outside
  // the four ports and give null.
  RegisterSerialClasses();
  EXPECT_EQ(getSerialPortCount(), 4);
  for (int32_t index = 0; index < 4; index++) {
    RuntimeObject* object = getSerialPort(index);
    ASSERT_NE(object, nullptr);
    auto* port = reinterpret_cast<SerialPortObject*>(object);
    std::string name = "COM" + std::to_string(index + 1);
    EXPECT_STREQ(StringCText(port->name), name.c_str());
    EXPECT_STREQ(StringCText(port->inputDriverName), name.c_str());
    EXPECT_STREQ(StringCText(port->outputDriverName), name.c_str());
    EXPECT_EQ(port->ratedSpeed, 115200);
    EXPECT_EQ(port->maximumSpeed, 115200);
    RuntimeUnlockObject(object);
  }
  EXPECT_EQ(getSerialPort(4), nullptr);
  EXPECT_EQ(getSerialPort(-1), nullptr);
}

class SerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSerialClasses();
    // The subclass lives in a static, so it is defined once and shared by every test; its
    // DataAvailable handler writes the shared event record.
    if (tracedClass == nullptr) {
      tracedClass = DefineBuiltInClass("TracedSerial", FindClassByName("Serial"), sizeof(SerialObject));
      commtest::AddHandler(tracedClass, "DataAvailable", commtest::Record<DataAvailable>);
    }
    // The record is static and outlives each test, so it is emptied before each one.
    commtest::Raised().clear();
    ASSERT_TRUE(line.Valid());
    // COM1 and COM3 are the pseudo-terminal, COM2 is missing.
    std::string mapping = "COM1=" + line.DevicePath() + ";COM2=/no/such/line;COM3=" + line.DevicePath();
    // Set before any port opens, so that COM names resolve through the mapping; TearDown removes
    // it again.
    setenv("KW_SERIAL_PORTS", mapping.c_str(), 1);
    object = NewInstance(tracedClass);
    serial = reinterpret_cast<SerialObject*>(object);
  }

  void TearDown() override {
    // Releases the instance that NewInstance made in SetUp.
    RuntimeUnlockObject(object);
    unsetenv("KW_SERIAL_PORTS");
  }

  // Reads the device's settings, which needs an open port; on a closed one GetCommState fails and
  // the expectation reports it.
  DCB PortSettings() {
    DCB settings = {};
    EXPECT_TRUE(GetCommState(serial->device, &settings));
    return settings;
  }

  static ClassRecord* tracedClass;
  pty::PseudoTerminal line;
  RuntimeObject* object = nullptr;
  SerialObject* serial = nullptr;
};

ClassRecord* SerialTest::tracedClass;

TEST_F(SerialTest, OpeningAppliesTheSettingsAndResetAppliesChangedOnes) {
  // Indexes 8, 2, 2, 2 mean 9600 baud, 7 bits, two stop bits and even parity; the pseudo-terminal
  // reports the two stop bits as its stop-bit flag.
  serial->baud = 8;
  serial->bits = 2;
  serial->stop = 2;
  serial->parity = 2;
  ASSERT_TRUE(serialOpen(object));
  EXPECT_TRUE(serialOpen(object)) << "an open port stays open";
  EXPECT_EQ(line.Settings().baudRate, 9600u);
  EXPECT_TRUE(line.Settings().stopBitFlag);
  DCB settings = PortSettings();
  EXPECT_EQ(settings.ByteSize, 7);
  EXPECT_EQ(settings.Parity, EVENPARITY);
  EXPECT_EQ(settings.StopBits, TWOSTOPBITS);

  // Index 13 is 57600 baud and stop index 0 one stop bit; the fields change at once, but the line
  // keeps its settings until serialReset.
  serial->baud = 13;
  serial->stop = 0;
  EXPECT_EQ(line.Settings().baudRate, 9600u) << "changes wait for a reset";
  serialReset(object);
  EXPECT_EQ(line.Settings().baudRate, 57600u);
  EXPECT_FALSE(line.Settings().stopBitFlag);

  // 3600 baud is beyond the host's lines: the port refuses the settings and keeps its own.
  serial->baud = 5;
  // Bits index 3 would be 8 bits, yet the refused baud rate makes the whole set rejected, so the
  // byte size stays 7.
  serial->bits = 3;
  serialReset(object);
  EXPECT_EQ(line.Settings().baudRate, 57600u);
  EXPECT_EQ(PortSettings().ByteSize, 7);
}

TEST_F(SerialTest, ThePortNumberNamesTheDeviceUnlessASerialPortIsChosen) {
  // Port number 1 picks COM2, which the mapping sends to a path that does not exist, so the open
  // fails and the port stays closed.
  serial->port = 1;  // COM2, which is missing
  EXPECT_FALSE(serialOpen(object));
  EXPECT_FALSE(serial->open);
  RuntimeString* lost = StringFromCString("lost");
  serialWrite(object, lost);  // nothing to write to: nothing happens
  StringRelease(lost);

  RuntimeObject* third = getSerialPort(2);
  // With a port object stored in serialPort, that port's driver name, COM3, picks the device
  // instead of the port number; the reference from getSerialPort is released once stored.
  objSetter(object, offsetof(SerialObject, serialPort), third);
  RuntimeUnlockObject(third);
  ASSERT_TRUE(serialOpen(object)) << "COM3, the chosen port's driver name";
  serialClose(object);

  // Clearing the chosen port puts the port number back in charge; 0 is COM1.
  objSetter(object, offsetof(SerialObject, serialPort), nullptr);
  serial->port = 0;
  EXPECT_TRUE(serialOpen(object)) << "COM1";
}

TEST_F(SerialTest, WritingOpensThePortAndSendsEveryByte) {
  using namespace std::string_literals;
  // The s suffix keeps the zero byte inside the string; the CR LF, 0x01 and 0xff bytes check that
  // nothing is translated on the way out.
  const std::string bytes = "line one\r\nbinary \0\x01\xff end"s;
  RuntimeString* text = StringFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  // The port is closed here; writing opens it first.
  serialWrite(object, text);
  StringRelease(text);
  EXPECT_TRUE(serial->open);
  EXPECT_EQ(line.Read(bytes.size()), bytes);
}

TEST_F(SerialTest, ArrivingDataRaisesDataAvailableOncePerPassWithNewData) {
  ASSERT_TRUE(serialOpen(object));
  ASSERT_TRUE(line.Write("abcdef"));
  // One poll pass takes in all six bytes and raises a single DataAvailable.
  ASSERT_TRUE(PumpUntil([&] { return StringLength(serial->received) == 6; }));
  EXPECT_EQ(RaisedOn(object), std::vector<std::string>{DataAvailable});
  // A pass that finds no new bytes raises nothing.
  PollSerialPorts();
  EXPECT_EQ(RaisedOn(object).size(), 1u) << "no new data, no event";

  EXPECT_EQ(Text(stringGetter(object, offsetof(SerialObject, received))), "abcdef");
  // Reads take from the front: 2 of 6 gives "ab", 100 gives the remaining "cdef", and an empty
  // buffer gives null.
  EXPECT_EQ(Text(serialRead(object, 2)), "ab");
  EXPECT_EQ(Text(serialRead(object, 100)), "cdef") << "a larger count takes what there is";
  EXPECT_EQ(serialRead(object, 1), nullptr);

  ASSERT_TRUE(line.Write("xyz"));
  // The three bytes wait at the port, not yet polled; serialReadAll takes them in itself, leaves
  // received null, and the next pass finds nothing new.
  ASSERT_TRUE(line.WaitUntilWaitingForPort(3));
  EXPECT_EQ(Text(serialReadAll(object)), "xyz") << "reading takes in what has arrived";
  EXPECT_EQ(serial->received, nullptr);
  PollSerialPorts();
  EXPECT_EQ(RaisedOn(object).size(), 1u) << "the data was read before the pass: no event";
}

TEST_F(SerialTest, AnOpenPortKeepsWakingTheLoopSoThatItsDataIsSeen) {
  // With nothing else to wait for, the loop's wait ends only because the open port wakes it.
  ASSERT_TRUE(serialOpen(object));
  int passes = 0;
  // While a port is open each wait ends, so three passes run; once it is closed the queue runs dry
  // before the third pass.
  EXPECT_EQ(kwtesting::PumpMessages([&] { return ++passes == 3; }), kwtesting::PumpOutcome::ConditionMet);
  serialClose(object);
  passes = 0;
  EXPECT_EQ(kwtesting::PumpMessages([&] { return ++passes == 3; }), kwtesting::PumpOutcome::QueueEmpty)
      << "the wake-up ends with the last open port";
}

TEST_F(SerialTest, FlushAndCloseDropWhatWasReceived) {
  ASSERT_TRUE(serialOpen(object));
  ASSERT_TRUE(line.Write("stale"));
  ASSERT_TRUE(line.WaitUntilWaitingForPort(5));
  // "stale" is still waiting at the port; flushing drops it along with anything already received.
  serialFlush(object);
  EXPECT_EQ(serial->received, nullptr);

  ASSERT_TRUE(line.Write("dropped"));
  ASSERT_TRUE(PumpUntil([&] { return StringLength(serial->received) == 7; }));
  serialClose(object);
  EXPECT_FALSE(serial->open);
  EXPECT_EQ(serial->received, nullptr);
  EXPECT_EQ(serial->buffer, nullptr);
  // A second close, a transmit wait and the DTR setting are called on the closed port; the port
  // must still open afterwards.
  serialClose(object);
  serialXmitWait(object);
  serialLeaveDTROnClose(object);
  EXPECT_TRUE(serialOpen(object)) << "the line opens again";
}

}  // namespace
