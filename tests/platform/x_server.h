// A private X server for tests: Xvfb on a free display number (with openbox when asked), started
// by process id and stopped the same way, so that no test leaves a process behind.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace xtest {

class XServer {
 public:
  // Starts Xvfb with a 24-bit screen of the given size; false when it does not come up.
  bool Start(int width, int height, bool windowManager);
  void Stop();
  ~XServer() { Stop(); }
  const std::string& Name() const { return name_; }  // ":N"
  pid_t ServerProcess() const { return server_; }

 private:
  std::string name_;
  pid_t server_ = -1;
  pid_t manager_ = -1;
};

// Runs a program with arguments (no shell), with DISPLAY set; its standard output, and whether
// it ended with status 0. Standard input comes from input (or nothing).
bool RunTool(const std::string& display, const std::vector<std::string>& arguments, std::string* output = nullptr,
             const std::string& input = "");

}  // namespace xtest
