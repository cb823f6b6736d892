// kwrun as installed: a small native program that starts the 32-bit engine with the same
// arguments. The engine lies beside it: ../lib/kwengine/kwrun from an installed launcher
// (/usr/bin/kwrun), ../kwrun in a build tree (build/product/native/kwrun). Where the kernel
// runs 32-bit programs (or hands them to an emulator registered with binfmt_misc), the engine is
// executed directly; where it refuses them, through qemu-i386-static. The engine's exit status is
// the launcher's, since the launcher becomes the engine.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int ExitLoadFailure = 3;  // as the engine's: the program could not be started

std::string LauncherFolder() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string launcher(path, static_cast<size_t>(length));
  return launcher.substr(0, launcher.rfind('/'));
}

std::string FindEngine() {
  const std::string folder = LauncherFolder();
  for (const char* relative : {"/../lib/kwengine/kwrun", "/../kwrun"}) {
    std::string candidate = folder + relative;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The emulator on the PATH, else in /usr/bin.
std::string FindEmulator() {
  const char* path = getenv("PATH");
  std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  folders += ":/usr/bin";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/qemu-i386-static";
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string engine = FindEngine();
  if (engine.empty()) {
    fprintf(stderr, "kwrun: the engine is not installed beside the launcher (%s/../lib/kwengine/kwrun)\n",
            LauncherFolder().c_str());
    return ExitLoadFailure;
  }
  std::vector<char*> arguments;
  arguments.push_back(const_cast<char*>(engine.c_str()));
  for (int index = 1; index < argc; index++) arguments.push_back(argv[index]);
  arguments.push_back(nullptr);
  execv(engine.c_str(), arguments.data());
  // ENOEXEC: this kernel does not run 32-bit programs. Any other failure is reported as it is.
  const int directError = errno;
  if (directError == ENOEXEC) {
    const std::string emulator = FindEmulator();
    if (emulator.empty()) {
      fprintf(stderr,
              "kwrun: this kernel does not run 32-bit programs, and qemu-i386-static (Debian package "
              "qemu-user-static) is not installed to run the engine %s\n",
              engine.c_str());
      return ExitLoadFailure;
    }
    arguments.insert(arguments.begin(), const_cast<char*>(emulator.c_str()));
    execv(emulator.c_str(), arguments.data());
    fprintf(stderr, "kwrun: %s: %s\n", emulator.c_str(), strerror(errno));
    return ExitLoadFailure;
  }
  fprintf(stderr, "kwrun: %s: %s\n", engine.c_str(), strerror(directError));
  return ExitLoadFailure;
}
