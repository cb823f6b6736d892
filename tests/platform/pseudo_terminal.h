// A pseudo-terminal for tests of communication ports: the port opens the terminal's device,
// the test plays the far end of the line on the master side and reads the line's settings
// through a descriptor of its own on the device.
#pragma once

#include <string>

namespace pty {

// What the terminal's settings say about the line.
struct LineSettings {
  unsigned baudRate;
  bool stopBitFlag;  // two stop bits, or one and a half with 5 data bits
  bool parityChecked;
  bool hardwareFlow;
  bool echoes;  // any line discipline left (echo or canonical input)
};

class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Valid() const { return master_ >= 0 && device_ >= 0; }
  const std::string& DevicePath() const { return path_; }
  // The far end: bytes into the line, and bytes that came out of it.
  bool Write(const std::string& bytes);
  // Waits up to timeout for count bytes in all from the line; what came so far.
  std::string Read(size_t count, int timeoutMilliseconds = 5000);
  // The bytes waiting on the device side, not yet read by the port.
  int BytesWaitingForPort() const;
  // Waits up to five seconds until count bytes written by the far end wait for the port.
  bool WaitUntilWaitingForPort(int count) const;
  LineSettings Settings() const;

 private:
  int master_ = -1;
  int device_ = -1;  // the test's own descriptor on the device, for its settings
  std::string path_;
  std::string read_;
};

}  // namespace pty
