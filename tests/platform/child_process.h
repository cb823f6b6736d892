// A second process of the test program, for tests of what two programs do to one file: made by
// fork (which works under the emulator too, where a 32-bit program cannot be started anew), it
// runs a body that talks with the test through one-byte messages, and ends with _exit, so that
// nothing the test process had pending is written twice.
//
// Fork it while the test process has none of the files concerned open: the child would share
// their open file descriptions, and with them their locks.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

class ChildProcess {
 public:
  // body runs in the child; its result is the child's exit status.
  explicit ChildProcess(const std::function<int(ChildProcess&)>& body) {
    int toParent[2], toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(toParent[0]);
      close(toChild[1]);
      output_ = toParent[1];
      input_ = toChild[0];
      _exit(body(*this));
    }
    close(toParent[1]);
    close(toChild[0]);
    input_ = toParent[0];
    output_ = toChild[1];
  }
  ~ChildProcess() {
    if (pid_ > 0 && !ended_) Kill();
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  // One byte to the other side.
  void Tell(char message) {
    ssize_t written = write(output_, &message, 1);
    (void)written;
  }
  // The next byte from the other side, or 0 when it is gone or silent for 30 seconds.
  char Hear() {
    pollfd ready = {input_, POLLIN, 0};
    char message = 0;
    if (poll(&ready, 1, 30000) == 1 && read(input_, &message, 1) == 1) return message;
    return 0;
  }

  // In the test: waits for the child's end; its exit status, or -1 when a signal ended it.
  int Wait() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Ends the child as a crash would: no code of its own runs.
  void Kill() {
    kill(pid_, SIGKILL);
    Wait();
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool ended_ = false;
};
