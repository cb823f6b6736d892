// Who owns an X window: WM_CLASS from the application's name, _NET_WM_PID, and the
// application's icon as _NET_WM_ICON, so that task bars and window switchers show the program.
// They are read when the first window appears: the program the engine runs as (kwrun
// PROGRAM.exe) is known only once start-up has read it, after the display was opened.
// The program's headers before Xlib's, whose macros (None) they do not survive.
#include "platform/kernel/program_module.h"
#include "platform/user/application_icon.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "platform/display/x11_state.h"

namespace kwplatform {

namespace {

X11Display& x = TheX11Display();

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The engine's own executable, when it runs an application appended to itself or its
// development files. Under an emulator the executable is the emulator: the engine is its
// first argument.
std::string EngineName() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string name = FileNameOf(length > 0 ? std::string(path, static_cast<size_t>(length)) : "");
  if (name.find("qemu") != std::string::npos) {
    name.clear();
    if (FILE* file = fopen("/proc/self/cmdline", "rb")) {
      std::string line;
      for (int character; (character = fgetc(file)) != EOF;) line.push_back(static_cast<char>(character));
      fclose(file);
      size_t second = line.find('\0');
      if (second != std::string::npos && second + 1 < line.size()) name = FileNameOf(line.c_str() + second + 1);
    }
  }
  return name;
}

// The application's name: the Windows program it runs as, without its ".exe" (as a person
// would type it), else the engine's executable.
std::string ApplicationName() {
  std::string name;
  if (const ProgramModule* program = CurrentProgram()) {
    name = FileNameOf(program->hostPath);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
      std::string extension = name.substr(dot);
      for (char& character : extension) character = static_cast<char>(tolower(static_cast<unsigned char>(character)));
      if (extension == ".exe") name.erase(dot);
    }
  } else {
    name = EngineName();
  }
  return name.empty() ? "kwrun" : name;
}

// _NET_WM_ICON: every image of the icon, each as its width, its height and its 0xAARRGGBB
// pixels from the top row, one CARDINAL (a long for Xlib) apiece.
std::vector<long> IconProperty() {
  std::vector<long> data;
  for (const IconImage& image : ApplicationIcons()) {
    data.push_back(image.width);
    data.push_back(image.height);
    for (uint32_t pixel : image.pixels) data.push_back(static_cast<long>(pixel));
  }
  return data;
}

struct Identity {
  std::string name;
  std::vector<long> icon;
};

const Identity& TheIdentity() {
  static const Identity identity = {ApplicationName(), IconProperty()};
  return identity;
}

}  // namespace

const std::string& X11ApplicationName() { return TheIdentity().name; }

void X11SetIdentity(::Window xid) {
  const Identity& identity = TheIdentity();
  // WM_CLASS: the instance as named, the class capitalised, as X programs do.
  std::string className = identity.name;
  className[0] = static_cast<char>(toupper(static_cast<unsigned char>(className[0])));
  XClassHint* classHint = XAllocClassHint();
  classHint->res_name = const_cast<char*>(identity.name.c_str());
  classHint->res_class = const_cast<char*>(className.c_str());
  XSetClassHint(x.display, xid, classHint);
  XFree(classHint);
  long pid = getpid();
  XChangeProperty(x.display, xid, x.atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  if (!identity.icon.empty())
    XChangeProperty(x.display, xid, x.atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(identity.icon.data()),
                    static_cast<int>(identity.icon.size()));
}

}  // namespace kwplatform
