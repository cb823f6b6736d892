// Communication ports over pseudo-terminals.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/comm/comm_port_names.h"
#include "platform/win32.h"
#include "tests/platform/pseudo_terminal.h"

namespace {

// Each case pairs a name with the number the test expects back; 0 means the name is refused. From
// these cases only plain COM, any case, and 1 to 255 without a leading zero count. An optional
// "\\.\" prefix (written "\\\\.\\" in C) and a trailing colon are accepted. Anything else before
// or after the digits gives 0, for example "C:\COM1", "COM1.txt", "COM256" and "COM01".
TEST(CommPortNamesTest, OnlyComFollowedByAPortNumberNamesAPort) {
  struct Case {
    const char* name;
    int number;
  };
  const Case cases[] = {
      {"COM1", 1},   {"com12", 12}, {"\\\\.\\COM3", 3}, {"COM4:", 4},       {"COM255", 255},
      {"COM0", 0},   {"COM256", 0}, {"COM01", 0},       {"COMX", 0},        {"COM", 0},
      {"LPT1", 0},   {"C:\\COM1", 0}, {"COM1.txt", 0},  {"\\\\.\\COM3:", 3}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(kwplatform::CommPortNumber(c.name), c.number) << c.name;
  EXPECT_EQ(kwplatform::CommPortNumber(nullptr), 0);
}

TEST(CommPortNamesTest, TheMappingNamesEachPortsDeviceAndTheSerialLinesAreTheDefault) {
  // Entries are split at semicolons. "COM3" without "=" and "COM4=" with nothing after it fall
  // back to the default, and "junk" names no port. The lower-case "com2" still maps port 2.
  const char* mapping = "COM1=/dev/pts/7;com2=/dev/ttyUSB0;COM3;COM4=;junk;COM12=/dev/pts/9";
  struct Case {
    int number;
    const char* mapping;
    const char* device;
  };
  // The default for port n is /dev/ttyS(n-1): port 3 gives /dev/ttyS2 and port 1 gives /dev/ttyS0.
  // The default applies when the mapping is null, empty, or has no usable entry for the port.
  const Case cases[] = {
      {1, mapping, "/dev/pts/7"}, {2, mapping, "/dev/ttyUSB0"}, {3, mapping, "/dev/ttyS2"},
      {4, mapping, "/dev/ttyS3"}, {12, mapping, "/dev/pts/9"},  {1, nullptr, "/dev/ttyS0"},
      {1, "", "/dev/ttyS0"},
  };
  for (const Case& c : cases) EXPECT_EQ(kwplatform::CommPortHostDevice(c.number, c.mapping), c.device) << c.number;
}

class CommPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test in this fixture needs a working pseudo-terminal, so a failure here stops the test
    // before any port is opened.
    ASSERT_TRUE(line.Valid());
    // The variable must be set before the first Open. COM1 reaches the pseudo-terminal's device,
    // COM2 a device that is not a terminal, and COM3 a path that does not exist; the open-failure
    // cases below rely on these three entries.
    setenv("KW_SERIAL_PORTS", ("COM1=" + line.DevicePath() + ";COM2=/dev/null;COM3=/no/such/device").c_str(), 1);
    port = Open("COM1");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
  }

  void TearDown() override {
    // A test may close the port itself and leave INVALID_HANDLE_VALUE behind, so only a live
    // handle is closed here.
    if (port != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(port));
    }
    unsetenv("KW_SERIAL_PORTS");
  }

  // Share mode 0 asks for sole use, which is why a second open of COM1 is expected to fail while
  // the fixture holds it.
  static HANDLE Open(const char* name, DWORD disposition = OPEN_EXISTING) {
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr);
  }

  void SetTimeouts(DWORD interval, DWORD multiplier, DWORD constant) {
    // The COMMTIMEOUTS fields in order are the read interval, the read total multiplier, the read
    // total constant, and then the two write timeouts. The write timeouts are always left at 0.
    COMMTIMEOUTS timeouts = {interval, multiplier, constant, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
  }

  std::string Read(DWORD count) {
    // The buffer is sized for the whole request and then cut to the count ReadFile reports. The
    // result therefore holds only the bytes that arrived, and is empty if nothing came or the call
    // failed.
    std::string bytes(count, '\0');
    DWORD done = 0;
    EXPECT_TRUE(ReadFile(port, bytes.data(), count, &done, nullptr));
    bytes.resize(done);
    return bytes;
  }

  // This waits on the pseudo-terminal side until count bytes are queued toward the port. Reads
  // that return at once would otherwise race the write.
  bool Arrived(int count) { return line.WaitUntilWaitingForPort(count); }

  pty::PseudoTerminal line;
  HANDLE port = INVALID_HANDLE_VALUE;
};

TEST_F(CommPortTest, APortOpensOnceAsAnExistingTerminal) {
  // The fixture already holds COM1, so the "\\.\com1" spelling of the same port must be refused.
  EXPECT_EQ(Open("\\\\.\\com1"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << "the port is already open";
  struct Case {
    const char* name;
    DWORD disposition;
    DWORD error;
  };
  const Case cases[] = {
      {"COM2", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},  // not a terminal
      {"COM3", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},  // no device
      {"COM1", CREATE_ALWAYS, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Open(c.name, c.disposition), INVALID_HANDLE_VALUE) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // The port is closed before reopening, because the exclusive open would otherwise refuse it.
  EXPECT_TRUE(CloseHandle(port));
  // The old value is kept so the test can show it stays invalid even after a new handle is opened.
  // The new handle goes into port so TearDown closes it.
  HANDLE closed = port;
  port = Open("COM1:");
  EXPECT_NE(port, INVALID_HANDLE_VALUE) << "open again once closed";
  DCB settings;
  EXPECT_FALSE(GetCommState(closed, &settings));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(CommPortTest, TheLineCarriesBytesUnchangedBothWays) {
  EXPECT_FALSE(line.Settings().echoes);
  // The explicit length 10 keeps the embedded NUL and the byte after it; without it the string
  // would stop at the NUL.
  const std::string bytes("a\nb\r\x03\x11\x13\x7f\0z", 10);
  // MAXDWORD, 0, 0 makes a read return at once with whatever is queued, so Arrived must come
  // first.
  SetTimeouts(MAXDWORD, 0, 0);
  ASSERT_TRUE(line.Write(bytes));
  ASSERT_TRUE(Arrived(10));
  // Asking for 64 bytes shows that the read gives back exactly the 10 that arrived.
  EXPECT_EQ(Read(64), bytes);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(port, bytes.data(), 10, &written, nullptr));
  EXPECT_EQ(written, 10u);
  EXPECT_EQ(line.Read(10), bytes);
}

TEST_F(CommPortTest, SettingsReachTheTerminalAndReadBack) {
  struct Case {
    DWORD baud;
    BYTE byteSize;
    BYTE parity;
    BYTE stopBits;
    // The stop flag is expected for both TWOSTOPBITS and ONE5STOPBITS. In this table 1.5 stop bits
    // are paired with 5 data bits, 2 stop bits with 6 or more.
    bool expectedStopFlag;
  };
  const Case cases[] = {
      {9600, 8, NOPARITY, ONESTOPBIT, false},  {300, 7, EVENPARITY, TWOSTOPBITS, true},
      {1800, 6, ODDPARITY, ONESTOPBIT, false}, {57600, 5, NOPARITY, ONE5STOPBITS, true},
      {38400, 8, MARKPARITY, ONESTOPBIT, false}, {19200, 8, SPACEPARITY, TWOSTOPBITS, true},
  };
  for (const Case& c : cases) {
    DCB settings;
    ASSERT_TRUE(GetCommState(port, &settings));
    settings.BaudRate = c.baud;
    settings.ByteSize = c.byteSize;
    settings.Parity = c.parity;
    settings.StopBits = c.stopBits;
    // The parity check is switched on whenever a parity other than NOPARITY is chosen, which the
    // terminal's parityChecked field is then expected to mirror.
    settings.fParity = c.parity != NOPARITY;
    settings.XonLim = 100;  // kept as the port's state though the terminal has no place for it
    ASSERT_TRUE(SetCommState(port, &settings)) << c.baud;
    // A pseudo-terminal frames every byte as 8 bits without parity whatever it is told, so the
    // data bits and parity show in the port's state only.
    pty::LineSettings line = this->line.Settings();
    // The local line shadows the fixture member, hence this->line above.
    EXPECT_EQ(line.baudRate, c.baud);
    EXPECT_EQ(line.stopBitFlag, c.expectedStopFlag) << c.baud;
    EXPECT_EQ(line.parityChecked, c.parity != NOPARITY) << c.baud;
    DCB back;
    // Reading the state back proves the port keeps the data bits, parity and XonLim that the
    // terminal itself cannot hold.
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, c.baud);
    EXPECT_EQ(back.ByteSize, c.byteSize);
    EXPECT_EQ(back.Parity, c.parity);
    EXPECT_EQ(back.StopBits, c.stopBits);
    EXPECT_EQ(back.XonLim, 100);
  }
}

TEST_F(CommPortTest, SettingsTheLineCannotMakeAreRefusedWhole) {
  DCB good;
  ASSERT_TRUE(GetCommState(port, &good));
  // 4800 is applied first so each refused case can show that the terminal's rate was left
  // untouched.
  good.BaudRate = 4800;
  ASSERT_TRUE(SetCommState(port, &good));
  struct Case {
    const char* what;
    void (*change)(DCB*);
  };
  const Case cases[] = {
      {"a rate the host lacks", [](DCB* d) { d->BaudRate = 14400; }},
      {"no rate", [](DCB* d) { d->BaudRate = 0; }},
      {"9 data bits", [](DCB* d) { d->ByteSize = 9; }},
      {"4 data bits", [](DCB* d) { d->ByteSize = 4; }},
      {"an unknown parity", [](DCB* d) { d->Parity = 5; }},
      {"1.5 stop bits with 8 data bits", [](DCB* d) { d->StopBits = ONE5STOPBITS; }},
      {"2 stop bits with 5 data bits", [](DCB* d) { d->ByteSize = 5, d->StopBits = TWOSTOPBITS; }},
      {"equal XON and XOFF", [](DCB* d) { d->fOutX = 1, d->XonChar = d->XoffChar = 0x11; }},
  };
  for (const Case& c : cases) {
    DCB settings = good;
    // A changed byte size would show in the port's state. Comparing it after each refusal proves
    // that nothing from a rejected DCB was applied.
    settings.ByteSize = 7;  // would show if anything were applied
    c.change(&settings);
    EXPECT_FALSE(SetCommState(port, &settings)) << c.what;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.what;
    EXPECT_EQ(line.Settings().baudRate, 4800u) << c.what;
    DCB kept;
    ASSERT_TRUE(GetCommState(port, &kept));
    EXPECT_EQ(kept.ByteSize, good.ByteSize) << c.what;
  }
  // Timeouts that are MAXDWORD in all three read fields are expected to be refused as a whole.
  COMMTIMEOUTS endless = {MAXDWORD, MAXDWORD, MAXDWORD, 0, 0};
  EXPECT_FALSE(SetCommTimeouts(port, &endless));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(CommPortTest, ReadsEndAsTheirTimeoutsSay) {
  // At once with what has arrived, also when nothing has.
  SetTimeouts(MAXDWORD, 0, 0);
  // Nothing has been written yet, so this read returns empty at once.
  EXPECT_EQ(Read(16), "");
  ASSERT_TRUE(line.Write("abc"));
  ASSERT_TRUE(Arrived(3));
  EXPECT_EQ(Read(16), "abc");

  // A total timeout ends a read that got fewer bytes than it asked for.
  SetTimeouts(0, 0, 30);
  ASSERT_TRUE(line.Write("de"));
  ASSERT_TRUE(Arrived(2));
  EXPECT_EQ(Read(16), "de");
  // Only the 30 ms total timeout ends this read, because no bytes are coming.
  EXPECT_EQ(Read(4), "");

  // The first byte is awaited up to the constant; then the read returns what came.
  SetTimeouts(MAXDWORD, MAXDWORD, 30);
  // With MAXDWORD for both the interval and the multiplier, the read waits up to the 30 ms
  // constant for a first byte and returns empty when none comes.
  EXPECT_EQ(Read(4), "");
  ASSERT_TRUE(line.Write("fgh"));
  ASSERT_TRUE(Arrived(3));
  EXPECT_EQ(Read(16), "fgh");

  // The interval timeout ends a read once the bytes stop coming.
  SetTimeouts(20, 0, 0);
  ASSERT_TRUE(line.Write("ij"));
  // There is no Arrived wait here. The read waits for the first byte and then ends 20 ms after the
  // bytes stop, well short of the 16 asked for.
  EXPECT_EQ(Read(16), "ij");

  // Without timeouts a read waits for every byte it asked for.
  SetTimeouts(0, 0, 0);
  ASSERT_TRUE(line.Write("klmno"));
  // Exactly 5 bytes are asked for, so the read returns as soon as all of them are in; asking for
  // more would block.
  EXPECT_EQ(Read(5), "klmno");
}

TEST_F(CommPortTest, PurgeDropsInputAndTheQueuesAreReported) {
  SetTimeouts(MAXDWORD, 0, 0);
  ASSERT_TRUE(line.Write("stale"));
  ASSERT_TRUE(Arrived(5));
  // The errors value starts nonzero so the test sees ClearCommError write 0 into it.
  DWORD errors = 99;
  COMSTAT status;
  ASSERT_TRUE(ClearCommError(port, &errors, &status));
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(status.cbInQue, 5u);
  EXPECT_TRUE(PurgeComm(port, PURGE_RXCLEAR | PURGE_RXABORT));
  ASSERT_TRUE(ClearCommError(port, &errors, &status));
  EXPECT_EQ(status.cbInQue, 0u);
  // The read returns at once under these timeouts, so an empty result shows the purged bytes are
  // gone rather than delayed.
  EXPECT_EQ(Read(8), "");
  // A flag outside the PURGE_ values used above is expected to be refused with
  // ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(PurgeComm(port, 0x10));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(CommPortTest, LineControlIsAcceptedOnALineWithoutModemSignals) {
  // Every listed function must report success even though a pseudo-terminal has no modem signals
  // to drive.
  for (DWORD function : {SETDTR, CLRDTR, SETRTS, CLRRTS, SETBREAK, CLRBREAK, SETXOFF, SETXON, RESETDEV})
    EXPECT_TRUE(EscapeCommFunction(port, function)) << function;
  // 99 is not one of the functions listed above and must be refused.
  EXPECT_FALSE(EscapeCommFunction(port, 99));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(SetupComm(port, 4096, 4096));
  EXPECT_TRUE(FlushFileBuffers(port));
}

}  // namespace
