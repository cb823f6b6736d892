/*
 * Opens a pseudo-terminal pair and keeps the master side non-blocking, so the test can act as the
 * far end of the line. A second descriptor on the device lets the test read the line's termios
 * settings and its pending input while the port under test opens the same device by its path. Read
 * keeps any bytes that arrive beyond the requested count in read_, and a later call returns them
 * first. Settings turns the device's termios flags into LineSettings and maps the output speed
 * through a fixed table. If the constructor fails at any step, a descriptor stays at -1, and Valid
 * reports it.
 */
#include "tests/platform/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace pty {

namespace {

// Finds the speed constant by a linear search of the twelve listed speeds; any other speed, such
// as B50 or B0, comes back as 0.
unsigned RateOf(speed_t speed) {
  struct Entry {
    speed_t speed;
    unsigned rate;
  };
  static constexpr Entry entries[] = {{B300, 300},     {B600, 600},     {B1200, 1200},     {B1800, 1800},
                                      {B2400, 2400},   {B4800, 4800},   {B9600, 9600},     {B19200, 19200},
                                      {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};
  for (const Entry& entry : entries)
    if (entry.speed == speed) return entry.rate;
  return 0;
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Each failure returns early and leaves device_ at -1, so Valid() is false; the destructor
  // closes only the descriptors that were opened.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  const char* name = ptsname(master_);
  if (name == nullptr) return;
  path_ = name;
  // O_NOCTTY keeps the test process from taking the device as its controlling terminal.
  device_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  // With a non-blocking master, read in Read fails at once with EAGAIN when nothing is waiting,
  // and the wait happens in poll instead.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
  if (device_ >= 0) close(device_);
  if (master_ >= 0) close(master_);
}

// A short write counts as a failure, and nothing is retried.
bool PseudoTerminal::Write(const std::string& bytes) {
  return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::string PseudoTerminal::Read(size_t count, int timeoutMilliseconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  // Takes everything the master has each time round; on EAGAIN or end of input it waits in poll
  // for the time left. For example, with a count of 5 and 3 bytes read, it polls until more arrive
  // or the deadline passes.
  while (read_.size() < count) {
    char buffer[4096];
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) {
      read_.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd watched = {master_, POLLIN, 0};
    poll(&watched, 1, static_cast<int>(left.count()));
  }
  // substr stops at the end of the buffer, so a timeout returns fewer bytes than count; bytes
  // beyond count stay for the next call.
  std::string taken = read_.substr(0, count);
  read_.erase(0, taken.size());
  return taken;
}

int PseudoTerminal::BytesWaitingForPort() const {
  int waiting = 0;
  // Answers -1 when the ioctl fails, for instance when device_ was never opened.
  return ioctl(device_, FIONREAD, &waiting) == 0 ? waiting : -1;
}

bool PseudoTerminal::WaitUntilWaitingForPort(int count) const {
  // The line moves the bytes from the master to the device side by itself, soon after the write.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Spins without sleeping, checking FIONREAD until count bytes wait or five seconds pass.
  while (BytesWaitingForPort() < count)
    if (std::chrono::steady_clock::now() > deadline) return false;
  return true;
}

LineSettings PseudoTerminal::Settings() const {
  termios terminal = {};
  tcgetattr(device_, &terminal);
  LineSettings settings = {};
  settings.baudRate = RateOf(cfgetospeed(&terminal));
  settings.stopBitFlag = terminal.c_cflag & CSTOPB;
  settings.parityChecked = terminal.c_iflag & INPCK;
  settings.hardwareFlow = terminal.c_cflag & CRTSCTS;
  // Counts as echoing if either ECHO or ICANON is still set.
  settings.echoes = terminal.c_lflag & (ECHO | ICANON);
  return settings;
}

}  // namespace pty
