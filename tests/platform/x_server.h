// A private X server for tests: Xvfb on a free display number (with openbox when asked), started
// by process id and stopped the same way, so that no test leaves a process behind.
#pragma once

#include <sys/types.h>

#include <cstdint>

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

// Starts a program (arguments[0], found on the PATH unless it names a file) with exactly that
// environment, in directory (or here), with those descriptors as its standard input, output
// and error. It is killed when the calling program ends, however that ends, so that a test
// that crashes leaves nothing behind. -1 when it cannot start.
pid_t StartProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& directory, int inputFd, int outputFd, int errorFd);

// Runs a program with arguments (no shell), with DISPLAY set; its standard output, and whether
// it ended with status 0. Standard input comes from input (or nothing).
bool RunTool(const std::string& display, const std::vector<std::string>& arguments, std::string* output = nullptr,
             const std::string& input = "");

// What other X programs do, each over a connection of its own to the display named (window ids
// are X window ids).

// The window whose WM_NAME is name, anywhere under the root (0 when none); with suffix, the
// first whose name ends so.
unsigned long FindWindowNamed(const std::string& display, const std::string& name, bool suffix = false);
// A window's WM_CLASS: its instance and class names joined by a zero byte, as X keeps them.
std::string WindowClass(const std::string& display, unsigned long window);
// A property of 32-bit items (_NET_WM_ICON, say), one long each as Xlib gives them; empty when
// the window has none.
std::vector<long> NumbersProperty(const std::string& display, unsigned long window, const std::string& name);
// A window's place on the screen and its size, as X shows it.
bool WindowOnScreen(const std::string& display, unsigned long window, int* x, int* y, int* width, int* height);
// The screen's pixels in a rectangle, 0x00RRGGBB row by row, as a screenshot shows them.
std::vector<uint32_t> ScreenPixels(const std::string& display, int x, int y, int width, int height);
// A task bar's close button: asks the window manager to close the window (_NET_CLOSE_WINDOW).
void AskWindowManagerToClose(const std::string& display, unsigned long window);
// A file manager's drag and drop (XDND): the list of file addresses (text/uri-list) dragged
// onto the window at a point of the screen and dropped there. True when the window took the
// drop; false when it refused it or did not finish within the time.
bool DropWithXdnd(const std::string& display, unsigned long window, int rootX, int rootY, const std::string& uriList,
                  int timeoutMs = 10000);

}  // namespace xtest
