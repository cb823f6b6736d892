/*
 * Runs a private X display for tests and works with it from outside. XServer::Start picks a free
 * display number, launches Xvfb and optionally openbox, and waits until each one answers. It keeps
 * the display name and both process ids in name_, server_ and manager_, which Stop then ends. The
 * other functions take a display name, and each one opens a Connection of its own for just that
 * call. They spawn tools with DISPLAY set, look for windows by name, read properties and screen
 * pixels, ask the window manager to close a window, and act as the source of an XDND drop.
 */
#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

// The test's own environment, which Spawn copies into each child after removing DISPLAY.
extern char** environ;

namespace xtest {

// Returns the child's process id to the caller, or -1 if fork fails; the child exits with status
// 127 if it cannot redirect its descriptors, change directory or exec any candidate.
pid_t StartProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& directory, int inputFd, int outputFd, int errorFd) {
  // Everything the child needs is made before the fork: it only sets itself up and runs.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  std::string program = arguments.empty() ? "" : arguments[0];
  std::vector<std::string> candidates;
  if (program.find('/') != std::string::npos) {
    candidates.push_back(program);
  } else {
    const char* path = getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // Uses `<=` so that an empty last folder still gives a candidate; for example PATH
    // "/usr/bin:/bin" yields "/usr/bin/prog" and then "/bin/prog".
    for (size_t start = 0; start <= folders.size();) {
      size_t end = folders.find(':', start);
      if (end == std::string::npos) end = folders.size();
      candidates.push_back(folders.substr(start, end - start) + "/" + program);
      start = end + 1;
    }
  }
  // Taken before the fork so the child can tell whether its parent died before the death signal
  // was armed.
  pid_t parent = getpid();
  pid_t child = fork();
  if (child != 0) return child;
  // The child ends with the test program, however that ends (a crash, a sanitizer's abort).
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent is already gone, PR_SET_PDEATHSIG would never fire, so the child quits instead
  // of outliving the test.
  if (getppid() != parent) _exit(127);
  // The source descriptors are close-on-exec, but dup2 clears that flag on 0, 1 and 2, so only the
  // standard streams reach the new program.
  if (dup2(inputFd, 0) < 0 || dup2(outputFd, 1) < 0 || dup2(errorFd, 2) < 0) _exit(127);
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
  // execve returns only on failure, so each candidate is tried in turn and the first one that
  // starts replaces the child.
  for (const std::string& candidate : candidates) execve(candidate.c_str(), argv.data(), envp.data());
  _exit(127);
}

namespace {

// A descriptor given as -1 becomes /dev/null, and stderr always does, so tools never write into
// the test's output.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& display, int inputFd, int outputFd) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; variable++)
    if (strncmp(*variable, "DISPLAY=", 8) != 0) variables.emplace_back(*variable);
  variables.push_back("DISPLAY=" + display);
  int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  pid_t child = StartProcess(arguments, variables, "", inputFd >= 0 ? inputFd : devNull,
                             outputFd >= 0 ? outputFd : devNull, devNull);
  close(devNull);
  return child;
}

// A display answers once it accepts a client connection.
bool ServerAnswers(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

// The window manager manages new windows: a probe window gets its WM_STATE. A window mapped
// while the manager is still starting may never be managed, so each try maps a new probe.
bool WindowManagerManages(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  Atom wmState = XInternAtom(display, "WM_STATE", False);
  ::Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
  XMapWindow(display, probe);
  XSync(display, False);
  bool managed = false;
  // Tries up to 50 times at 20 ms apart, about a second per probe; the caller's WaitFor then
  // repeats this with a fresh probe window.
  for (int tries = 0; tries < 50 && !managed; tries++) {
    Atom type = None;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    // A WM_STATE property of any type (type not None) means the manager has taken the window.
    managed = XGetWindowProperty(display, probe, wmState, 0, 2, False, AnyPropertyType, &type, &format, &count,
                                 &remaining, &data) == Success &&
              type != None;
    if (data) XFree(data);
    if (!managed) usleep(20000);
  }
  XDestroyWindow(display, probe);
  XCloseDisplay(display);
  return managed;
}

template <typename Condition>
bool WaitFor(Condition condition, int milliseconds) {
  // Checks every 20 ms and once more after the deadline, so a condition that became true during
  // the last sleep still counts; with 0 ms it is checked exactly once.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// Whether a child has ended (and is reaped); its process id becomes -1 then.
bool Ended(pid_t* process) {
  // A pid of 0 or less means never started or already reaped, so it counts as ended.
  if (*process <= 0) return true;
  // WNOHANG returns 0 while the child runs; that, or an error, means not ended.
  if (waitpid(*process, nullptr, WNOHANG) != *process) return false;
  *process = -1;
  return true;
}

// Asks a child to end, and kills it when it has not within five seconds.
void End(pid_t* process) {
  // A no-op for a pid that is already ended, so End can be called twice or after a failed start.
  if (*process <= 0) return;
  kill(*process, SIGTERM);
  if (WaitFor([&] { return Ended(process); }, 5000)) return;
  kill(*process, SIGKILL);
  waitpid(*process, nullptr, 0);
  *process = -1;
}

}  // namespace

bool XServer::Start(int width, int height, bool windowManager) {
  // A display number nobody uses: no lock file and no socket. A server that exits at once lost
  // the number to another starting at the same moment, so the next is tried, a few times at
  // most: one that cannot start at all (a full disk, a missing program) fails in seconds.
  int tries = 0;
  // Starts at 40 plus the pid modulo 200, for example pid 12345 gives 185, so parallel test
  // programs tend to begin at different numbers.
  for (int number = 40 + getpid() % 200; number < 1000 && tries < 8; number++) {
    std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    struct stat info;
    // A number with a lock file or socket is skipped without using up one of the eight tries.
    if (stat(lock.c_str(), &info) == 0 || stat(socket.c_str(), &info) == 0) continue;
    tries++;
    name_ = ":" + std::to_string(number);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = Spawn({"Xvfb", name_, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, "", -1, -1);
    if (server_ <= 0) return false;
    // Stops waiting once the server either answers or exits; only the case where it is still
    // running and answering breaks out, while an exit clears server_ and the next number is tried.
    if (WaitFor([&] { return Ended(&server_) || ServerAnswers(name_); }, 10000) && server_ > 0) break;
    // A timeout with the server still alive is treated as fatal, not as a lost race.
    if (server_ > 0) {  // running but not answering
      End(&server_);
      return false;
    }
  }
  // Reached after the loop when no number produced a running, answering server.
  if (server_ <= 0) return false;
  if (!windowManager) return true;
  manager_ = Spawn({"openbox", "--sm-disable"}, name_, -1, -1);
  // Allows the manager up to 20 seconds to start managing a probe window.
  return manager_ > 0 && WaitFor([&] { return WindowManagerManages(name_); }, 20000);
}

void XServer::Stop() {
  // The manager is ended before the server it is a client of.
  End(&manager_);
  End(&server_);
}

bool RunTool(const std::string& display, const std::vector<std::string>& arguments, std::string* output,
             const std::string& input) {
  // Without output asked for, the tool writes to nothing: a tool that goes on in the background
  // (xclip serving the selection) then holds no pipe open.
  int outputPipe[2] = {-1, -1};
  int inputPipe[2];
  // Close-on-exec: the tool holds only its own ends, so it sees the end of its input.
  if ((output && pipe2(outputPipe, O_CLOEXEC) != 0) || pipe2(inputPipe, O_CLOEXEC) != 0) return false;
  pid_t child = Spawn(arguments, display, inputPipe[0], outputPipe[1]);
  // The parent closes its copy of the write end, so reading sees end-of-file once the tool closes
  // stdout.
  if (outputPipe[1] >= 0) close(outputPipe[1]);
  close(inputPipe[0]);
  if (!input.empty()) {
    [[maybe_unused]] ssize_t written = write(inputPipe[1], input.data(), input.size());
  }
  // Closing the write end gives the tool end-of-file on stdin, even when no input was given.
  close(inputPipe[1]);
  std::string collected;
  char buffer[4096];
  ssize_t count;
  // A tool that hangs (a display gone) is killed after a minute, so a test fails rather than stalls.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // The remaining time is clamped at 0, because a negative value passed to poll would mean waiting
  // forever.
  auto left = [&] {
    auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::max<long long>(0, rest.count());
  };
  if (outputPipe[0] >= 0) {
    pollfd descriptor = {outputPipe[0], POLLIN, 0};
    // Reads until the tool closes stdout, a read fails, or poll times out on the shared one-minute
    // deadline.
    while (poll(&descriptor, 1, static_cast<int>(left())) > 0 &&
           (count = read(outputPipe[0], buffer, sizeof buffer)) > 0)
      collected.append(buffer, static_cast<size_t>(count));
    close(outputPipe[0]);
  }
  int status = -1;
  // A tool still running when the deadline passes is killed, and its status is set to -1 so the
  // call reports failure.
  if (child > 0 && !WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, static_cast<int>(left()))) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    status = -1;
  }
  if (output) *output = collected;
  // Succeeds only when the tool ran and exited normally with code 0.
  return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// A connection of a tool's own, closed when it goes.
class Connection {
 public:
  // display_ stays null when the display cannot be opened; callers test the object with operator
  // bool before using it.
  explicit Connection(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
  ~Connection() {
    if (display_) XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* operator*() const { return display_; }
  explicit operator bool() const { return display_ != nullptr; }

 private:
  Display* display_;
};

::Window FindUnder(Display* display, ::Window parent, const std::string& name, bool suffix) {
  // Searches depth-first: the window's own name is checked before its children, and the first
  // match found wins; a suffix match, for example "- Editor", matches "a.txt - Editor".
  char* own = nullptr;
  if (XFetchName(display, parent, &own) && own) {
    std::string text = own;
    XFree(own);
    bool matches = suffix
                       ? text.size() >= name.size() && text.compare(text.size() - name.size(), name.size(), name) == 0
                       : text == name;
    if (matches) return parent;
  }
  ::Window root, up;
  ::Window* children = nullptr;
  unsigned count = 0;
  // If the tree cannot be queried the branch gives 0, the same value as no match.
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned index = 0; index < count && found == 0; index++)
    found = FindUnder(display, children[index], name, suffix);
  if (children) XFree(children);
  return found;
}

}  // namespace

// Returns 0 when the display cannot be opened or no window's name matches.
unsigned long FindWindowNamed(const std::string& display, const std::string& name, bool suffix) {
  Connection connection(display);
  return connection ? FindUnder(*connection, DefaultRootWindow(*connection), name, suffix) : 0;
}

std::string WindowClass(const std::string& display, unsigned long window) {
  Connection connection(display);
  XClassHint hint;
  if (!connection || !XGetClassHint(*connection, window, &hint)) return "";
  // Joins the instance name and class with a NUL between them, for example "xterm\0XTerm"; returns
  // an empty string when the window has no class hint.
  std::string joined = std::string(hint.res_name) + '\0' + hint.res_class;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return joined;
}

std::vector<long> NumbersProperty(const std::string& display, unsigned long window, const std::string& name) {
  Connection connection(display);
  std::vector<long> numbers;
  if (!connection) return numbers;
  Atom type;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  // Reads up to 1<<20 items; Xlib hands format-32 data back as an array of long, and properties in
  // other formats give an empty result.
  if (XGetWindowProperty(*connection, window, XInternAtom(*connection, name.c_str(), False), 0, 1 << 20, False,
                         AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
      data && format == 32)
    numbers.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data) XFree(data);
  return numbers;
}

bool WindowOnScreen(const std::string& display, unsigned long window, int* x, int* y, int* width, int* height) {
  Connection connection(display);
  XWindowAttributes attributes;
  if (!connection || !XGetWindowAttributes(*connection, window, &attributes)) return false;
  ::Window child;
  // The window's origin is translated to root coordinates; width and height come from its
  // attributes, which do not include the border.
  XTranslateCoordinates(*connection, window, DefaultRootWindow(*connection), 0, 0, x, y, &child);
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

std::vector<uint32_t> ScreenPixels(const std::string& display, int x, int y, int width, int height) {
  Connection connection(display);
  std::vector<uint32_t> pixels;
  if (!connection) return pixels;
  // Reads from the root window, so the result is what is actually on screen there; if XGetImage
  // returns null, the result is empty.
  XImage* image = XGetImage(*connection, DefaultRootWindow(*connection), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; row++)
    for (int column = 0; column < width; column++)
      pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row) & 0xFFFFFF));
  XDestroyImage(image);
  return pixels;
}

void AskWindowManagerToClose(const std::string& display, unsigned long window) {
  Connection connection(display);
  if (!connection) return;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(*connection, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // from a pager or task bar
  // The EWMH request goes to the root window with the substructure masks, which is where the
  // window manager listens for it.
  XSendEvent(*connection, DefaultRootWindow(*connection), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XSync(*connection, False);
}

// Acts as the drag source: it owns XdndSelection through an unmapped 1x1 window, sends Enter and
// Position, then drops or leaves depending on XdndStatus, and serves the URI list when asked;
// returns true only if XdndFinished reports success before timeoutMs.
bool DropWithXdnd(const std::string& name, unsigned long target, int rootX, int rootY, const std::string& uriList,
                  int timeoutMs) {
  Connection connection(name);
  if (!connection) return false;
  Display* display = *connection;
  auto atom = [display](const char* text) { return XInternAtom(display, text, False); };
  Atom selection = atom("XdndSelection"), uriType = atom("text/uri-list");
  ::Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, selection, source, CurrentTime);
  auto send = [&](const char* type, long second, long third, long fourth, long fifth) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = atom(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = second;
    event.xclient.data.l[2] = third;
    event.xclient.data.l[3] = fourth;
    event.xclient.data.l[4] = fifth;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
  };
  // Version 5, the one type given in the message itself.
  send("XdndEnter", 5L << 24, static_cast<long>(uriType), 0, 0);
  // Packs rootX into the high 16 bits and rootY into the low 16 bits, for example (100, 50)
  // becomes 0x00640032.
  send("XdndPosition", 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
       static_cast<long>(atom("XdndActionCopy")));
  enum { Positioned, Dropped, Finished } stage = Positioned;
  bool accepted = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (stage != Finished && std::chrono::steady_clock::now() < deadline) {
    while (stage != Finished && XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      // A status is acted on only while Positioned, so further status messages after the drop are
      // ignored.
      if (event.type == ClientMessage && event.xclient.message_type == atom("XdndStatus") && stage == Positioned) {
        if (event.xclient.data.l[1] & 1) {
          send("XdndDrop", 0, CurrentTime, 0, 0);
          stage = Dropped;
        } else {
          send("XdndLeave", 0, 0, 0, 0);
          stage = Finished;
        }
      } else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndFinished")) {
        // Bit 0 of the second data word in XdndFinished tells whether the target accepted the
        // drop.
        accepted = (event.xclient.data.l[1] & 1) != 0;
        stage = Finished;
      } else if (event.type == SelectionRequest) {
        // The target asks for the list of files.
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XEvent reply = {};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        // Only a request for text/uri-list with a property to write into is answered with data;
        // any other request gets a refusal with property None.
        if (request.target == uriType && request.property != None) {
          XChangeProperty(display, request.requestor, request.property, uriType, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(uriList.data()), static_cast<int>(uriList.size()));
          reply.xselection.property = request.property;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, &reply);
        XFlush(display);
      }
    }
    // Waits at most 20 ms for more events before the deadline is checked again, instead of
    // busy-looping.
    pollfd descriptor = {ConnectionNumber(display), POLLIN, 0};
    if (stage != Finished) poll(&descriptor, 1, 20);
  }
  // Destroying the source window also gives up ownership of XdndSelection.
  XDestroyWindow(display, source);
  XSync(display, False);
  return accepted;
}

}  // namespace xtest
