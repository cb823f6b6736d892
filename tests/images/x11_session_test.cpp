// The session application (x11_session_app.c) on a real X server, used as a person uses it:
// the engine runs it with KW_DISPLAY=x11 on a private Xvfb with openbox, and xdotool clicks the
// button, types into the field, drags the list's scroll bar, turns the wheel and closes the
// window through the window manager and with Alt+F4, while an XDND source drops a file on the
// list and on the window. What X shows equals, pixel for pixel inside the window, what the same
// application draws headless; desktop mode shows the engine's composed screen, scaled; an idle
// engine sleeps; and losing the server ends the engine with status 6 and its files written.
//
// The application is a Windows executable with an icon, copied into each run's folder as
// session.exe and run as "kwrun session.exe". The engine, the program, the emulator that runs
// the engine (if any) and the run folder come from the environment (KW_SESSION_ENGINE,
// KW_SESSION_PROGRAM, KW_SESSION_EMULATOR, KW_SESSION_FOLDER).
// GoogleTest before Xlib, whose macros its headers do not survive.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <fcntl.h>
#include <signal.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../platform/x_server.h"

extern char** environ;

namespace {

using Lines = std::vector<std::string>;

std::string Setting(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// The trace log's lines (it ends each with a carriage return).
Lines TraceLines(const std::string& folder) {
  Lines lines;
  std::string text = ReadFile(folder + "/trace.log");
  size_t start = 0;
  for (size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 20000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A PNG file as 0x00RRGGBB pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Picture ReadPng(const std::string& path) {
  Picture picture;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
  if (data == nullptr) return Picture{};
  for (int index = 0; index < picture.width * picture.height; index++)
    picture.pixels.push_back((uint32_t{data[index * 3]} << 16) | (uint32_t{data[index * 3 + 1]} << 8) |
                             data[index * 3 + 2]);
  stbi_image_free(data);
  return picture;
}

// How many pixels of a rectangle of the X screen differ from what is expected at each point of
// it (all of them when the screen cannot be read).
size_t Differing(const std::string& display, int x, int y, int width, int height,
                 const std::function<uint32_t(int column, int row)>& expected) {
  std::vector<uint32_t> shown = xtest::ScreenPixels(display, x, y, width, height);
  if (shown.empty()) return static_cast<size_t>(width) * height;
  size_t differing = 0;
  for (int row = 0; row < height; row++)
    for (int column = 0; column < width; column++)
      differing += shown[static_cast<size_t>(row) * width + column] != expected(column, row);
  return differing;
}

// One run of the engine on the session application in a fresh folder. The engine is ended by
// its process id if it still runs when the session goes (and with the test program, however
// that ends).
class Session {
 public:
  Session(const std::string& name, const std::vector<std::string>& variables) {
    folder_ = Setting("KW_SESSION_FOLDER") + "/" + name;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(Setting("KW_SESSION_PROGRAM"), folder_ + "/session.exe");
    std::vector<std::string> arguments;
    if (!Setting("KW_SESSION_EMULATOR").empty()) arguments.push_back(Setting("KW_SESSION_EMULATOR"));
    arguments.push_back(Setting("KW_SESSION_ENGINE"));
    arguments.push_back("session.exe");
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; variable++) {
      std::string text = *variable;
      if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("KW_", 0) != 0) environment.push_back(text);
    }
    environment.push_back("KW_DRIVE_C=" + folder_ + "/drive_c");
    for (const std::string& variable : variables) environment.push_back(variable);
    int input = open("/dev/null", O_RDWR | O_CLOEXEC);
    int errors = open((folder_ + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    process_ = xtest::StartProcess(arguments, environment, folder_, input, input, errors);
    close(input);
    close(errors);
  }
  ~Session() {
    if (process_ > 0) {
      kill(process_, SIGKILL);
      waitpid(process_, nullptr, 0);
    }
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::string& Folder() const { return folder_; }
  pid_t Process() const { return process_; }
  Lines Trace() const { return TraceLines(folder_); }
  std::string Errors() const { return ReadFile(folder_ + "/stderr.txt"); }

  // Waits for the trace to hold a line; false when it does not come or the engine ended.
  bool WaitForLine(const std::string& line, int milliseconds = 20000) {
    return WaitFor(
               [&] {
                 Lines lines = Trace();
                 return std::find(lines.begin(), lines.end(), line) != lines.end() || Ended();
               },
               milliseconds) &&
           !Missing(line);
  }
  // Waits for the engine to end; its exit status, or -1.
  int WaitForEnd(int milliseconds = 20000) {
    WaitFor([&] { return Ended(); }, milliseconds);
    return WIFEXITED(status_) && process_ <= 0 ? WEXITSTATUS(status_) : -1;
  }
  // The processor time the engine has used, in clock ticks.
  long ProcessorTicks() const {
    std::string stat = ReadFile("/proc/" + std::to_string(process_) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int index = 3; fields >> field; index++) {
      if (index == 14) user = std::stol(field);
      if (index == 15) {
        system = std::stol(field);
        break;
      }
    }
    return user + system;
  }

 private:
  bool Ended() {
    if (process_ <= 0) return true;
    if (waitpid(process_, &status_, WNOHANG) != process_) return false;
    process_ = -1;
    return true;
  }
  bool Missing(const std::string& line) const {
    Lines lines = Trace();
    return std::find(lines.begin(), lines.end(), line) == lines.end();
  }
  std::string folder_;
  pid_t process_ = -1;
  int status_ = 0;
};

class X11SessionTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(Setting("KW_SESSION_PROGRAM").empty()) << "run through CTest"; }

  // Where the client area lies on the engine's screen, as the application's scene wrote it.
  void ReadClientPlace(const Session& session) {
    std::istringstream place(ReadFile(session.Folder() + "/client.txt"));
    ASSERT_TRUE(place >> clientLeft >> clientTop);
  }

  // xdotool with arguments on the display.
  static void Act(const std::string& display, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ASSERT_TRUE(xtest::RunTool(display, command));
  }
  static std::string Number(int value) { return std::to_string(value); }
  // A point of the client area on the screen, for xdotool.
  std::vector<std::string> MoveTo(int x, int y) const {
    return {"mousemove", Number(clientLeft + x), Number(clientTop + y)};
  }

  int clientLeft = 0;
  int clientTop = 0;
};

// Headless first: the window as the engine draws it with no display. Then on X, managed by
// openbox: the same pixels on the screen, an idle engine that sleeps, and a person's session.
TEST_F(X11SessionTest, APersonUsesTheApplicationOnADesktop) {
  Picture headless;
  {
    Session session("headless", {"KW_DISPLAY=headless"});
    ASSERT_TRUE(session.WaitForLine("ready: 1")) << session.Errors();
    headless = ReadPng(session.Folder() + "/window.png");
    ASSERT_GT(headless.width, 0);
  }

  xtest::XServer server;
  ASSERT_TRUE(server.Start(1024, 768, true)) << "Xvfb and openbox must be installed (tools/setup.sh)";
  std::string display = server.Name();
  Session session("managed", {"DISPLAY=" + display, "KW_DISPLAY=x11"});
  ASSERT_TRUE(session.WaitForLine("ready: 1")) << session.Errors();
  ReadClientPlace(session);

  // The X window holds the menu bar and the client area, inside the engine's frame and caption:
  // the screen there equals the headless picture's inner part.
  unsigned long shown = xtest::FindWindowNamed(display, "Session");
  ASSERT_NE(shown, 0u);
  // It names the program it runs as, and shows the program's icon: every image of its group.
  EXPECT_EQ(xtest::WindowClass(display, shown), std::string("session\0Session", 15));
  std::vector<long> icon = xtest::NumbersProperty(display, shown, "_NET_WM_ICON");
  std::vector<std::pair<long, long>> sizes;
  for (size_t at = 0; at + 2 <= icon.size(); at += 2 + static_cast<size_t>(icon[at] * icon[at + 1]))
    sizes.emplace_back(icon[at], icon[at + 1]);
  EXPECT_EQ(sizes, (std::vector<std::pair<long, long>>{{16, 16}, {32, 32}, {48, 48}}));
  ASSERT_GT(icon.size(), 2u + 16 + 3);
  EXPECT_EQ(static_cast<uint32_t>(icon[2 + 16 + 3]), 0xFFFF0000u) << "a red pixel of the first image, opaque";
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(xtest::WindowOnScreen(display, shown, &x, &y, &width, &height));
  int frame = (headless.width - width) / 2;
  int top = headless.height - height - frame;
  ASSERT_GT(frame, 0);
  ASSERT_GT(top, frame) << "a caption above";
  size_t differing = 0;
  EXPECT_TRUE(WaitFor(
      [&] {
        differing = Differing(display, x, y, width, height,
                              [&](int column, int row) { return headless.At(frame + column, top + row); });
        return differing == 0;
      },
      10000))
      << differing << " pixels differ from the headless window";

  // Idle, the engine sleeps in its message wait.
  long before = session.ProcessorTicks();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  long used = session.ProcessorTicks() - before;
  EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 5) << "clock ticks used in a second of idling";

  Act(display, MoveTo(70, 32));
  Act(display, {"click", "1"});
  ASSERT_TRUE(session.WaitForLine("Push Action"));
  Act(display, MoveTo(120, 72));
  Act(display, {"click", "1"});
  Act(display, {"type", "--delay", "50", "hi"});
  ASSERT_TRUE(session.WaitForLine("Field TextChange: hi"));
  // The list's scroll bar: its thumb dragged past the bottom shows the last rows; a click on the
  // top row then selects it.
  Act(display, MoveTo(371, 44));
  Act(display, {"mousedown", "1"});
  Act(display, MoveTo(371, 120));
  Act(display, MoveTo(371, 290));
  Act(display, {"mouseup", "1"});
  Act(display, MoveTo(270, 26));
  Act(display, {"click", "1"});
  ASSERT_TRUE(WaitFor([&] { return session.Trace().size() >= 5; }));
  // Two notches of the wheel away from the user scroll six rows back.
  Act(display, {"click", "4", "click", "4"});
  Act(display, MoveTo(270, 27));
  Act(display, {"click", "1"});
  ASSERT_TRUE(WaitFor([&] { return session.Trace().size() >= 6; }));

  std::ofstream(session.Folder() + "/dropped file.txt") << "dropped";
  std::string uris = "file://" + session.Folder() + "/dropped%20file.txt\r\n";
  EXPECT_TRUE(xtest::DropWithXdnd(display, shown, clientLeft + 300, clientTop + 120, uris)) << "on the list";
  EXPECT_TRUE(xtest::DropWithXdnd(display, shown, clientLeft + 100, clientTop + 250, uris)) << "on the window";
  ASSERT_TRUE(session.WaitForLine("Window DropObject dropped file.txt"));

  xtest::AskWindowManagerToClose(display, shown);
  ASSERT_TRUE(session.WaitForLine("Window CancelClose, refused"));
  Act(display, {"key", "alt+F4"});
  EXPECT_EQ(session.WaitForEnd(), 0) << session.Errors();
  Lines trace = session.Trace();
  ASSERT_GE(trace.size(), 6u);
  // The rows shown once the thumb reached the bottom, and six rows earlier after the wheel.
  int last = std::atoi(trace[4].c_str() + std::string("List Change ").size());
  EXPECT_GT(last, 20);
  EXPECT_EQ(trace, (Lines{"ready: 1", "Push Action", "Field TextChange: h", "Field TextChange: hi",
                          "List Change " + Number(last), "List Change " + Number(last - 6),
                          "List DropObject dropped file.txt", "Window DropObject dropped file.txt",
                          "Window CancelClose, refused", "Window CancelClose", "Window Close"}));
}

// Desktop mode at twice the size, with no window manager: one X window shows the screen the
// engine composes, each pixel as two by two; clicks map back, and Alt+F4 is the engine's own.
TEST_F(X11SessionTest, DesktopModeShowsTheComposedScreenScaled) {
  xtest::XServer server;
  ASSERT_TRUE(server.Start(1400, 1000, false));
  std::string display = server.Name();
  Session session("desktop", {"DISPLAY=" + display, "KW_DISPLAY=x11", "KW_DESKTOP=640x480", "KW_SCALE=2"});
  ASSERT_TRUE(session.WaitForLine("ready: 1")) << session.Errors();
  ReadClientPlace(session);
  Picture screen = ReadPng(session.Folder() + "/screen.png");
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(screen.height, 480);
  unsigned long desktop = xtest::FindWindowNamed(display, " (desktop)", true);
  ASSERT_NE(desktop, 0u);
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(xtest::WindowOnScreen(display, desktop, &x, &y, &width, &height));
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 960);
  size_t differing = 0;
  EXPECT_TRUE(WaitFor(
      [&] {
        differing = Differing(display, x, y, width, height,
                              [&](int column, int row) { return screen.At(column / 2, row / 2); });
        return differing == 0;
      },
      10000))
      << differing << " X pixels differ from the composed screen";

  Act(display, {"mousemove", Number(x + 2 * (clientLeft + 70)), Number(y + 2 * (clientTop + 32)), "click", "1"});
  ASSERT_TRUE(session.WaitForLine("Push Action"));
  Act(display, {"key", "alt+F4"});
  ASSERT_TRUE(session.WaitForLine("Window CancelClose, refused"));
  Act(display, {"key", "alt+F4"});
  EXPECT_EQ(session.WaitForEnd(), 0) << session.Errors();
  EXPECT_EQ(session.Trace(),
            (Lines{"ready: 1", "Push Action", "Window CancelClose, refused", "Window CancelClose", "Window Close"}));
}

// The server goes away under a running application: the engine says so in one line and ends
// with status 6; what it wrote is in its files.
TEST_F(X11SessionTest, LosingTheServerEndsTheEngineWithStatus6) {
  xtest::XServer server;
  ASSERT_TRUE(server.Start(1024, 768, false));
  std::string display = server.Name();
  Session session("lost", {"DISPLAY=" + display, "KW_DISPLAY=x11"});
  ASSERT_TRUE(session.WaitForLine("ready: 1")) << session.Errors();
  server.Stop();
  EXPECT_EQ(session.WaitForEnd(), 6);
  EXPECT_EQ(session.Errors(), "kwrun: the connection to the X display \"" + display + "\" was lost\n");
  EXPECT_EQ(session.Trace(), Lines{"ready: 1"});
}

// Asked for by name, a display that does not answer ends the engine at once with status 6;
// found only through DISPLAY, it is said in one line and the application runs headless; a
// display of an unknown kind is refused.
TEST_F(X11SessionTest, AMissingServerEndsTheEngineOnlyWhenAskedForByName) {
  struct Case {
    const char* name;
    std::vector<std::string> variables;
    int status;
    std::string error;
    Lines trace;
  } cases[] = {
      {"missing",
       {"DISPLAY=:999", "KW_DISPLAY=x11"},
       6,
       "kwrun: cannot open the X display \":999\": no X server answers\n",
       {}},
      {"fallback",
       {"DISPLAY=:999"},
       -1,
       "kwrun: cannot open the X display \":999\" (no X server answers); running without a display\n",
       {"ready: 1"}},
      {"unknown", {"KW_DISPLAY=wayland"}, 6, "kwrun: KW_DISPLAY must be headless or x11, not \"wayland\"\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(c.name, c.variables);
    if (c.status >= 0) {
      EXPECT_EQ(session.WaitForEnd(), c.status);
    } else {
      EXPECT_TRUE(session.WaitForLine("ready: 1"));
    }
    EXPECT_EQ(session.Errors(), c.error);
    EXPECT_EQ(session.Trace(), c.trace);
  }
}

}  // namespace
