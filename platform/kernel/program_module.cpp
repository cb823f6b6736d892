/*
 * Loads a host file as the process's program. RunAsProgram stats the path and reads the whole
 * file, then checks it with ReadProgramFile against the engine's own locator marker. It records
 * the file's absolute host path and its Windows path, and only then replaces the module-wide
 * program that CurrentProgram returns.
 */
#include "platform/kernel/program_module.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/kernel/embedded_resource.h"
#include "platform/kernel/paths.h"

namespace kwplatform {

namespace {

// Null until RunAsProgram succeeds; it owns the bytes that found resources point into.
std::unique_ptr<ProgramModule> program;

}  // namespace

bool ReadHostFile(const std::string& path, std::vector<uint8_t>& bytes) {
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  bytes.clear();
  uint8_t chunk[65536];
  ssize_t count;
  while ((count = read(descriptor, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + count);
  close(descriptor);
  return count == 0;
}

std::string RunAsProgram(const std::string& hostPath) {
  struct stat status;
  if (stat(hostPath.c_str(), &status) != 0) return strerror(errno);
  if (S_ISDIR(status.st_mode)) return "a folder without the development files";
  // Built apart and moved in at the end, so a refused file leaves the current program as it was.
  auto loaded = std::make_unique<ProgramModule>();
  if (!ReadHostFile(hostPath, loaded->bytes)) return strerror(errno);
  std::string reason = ReadProgramFile(loaded->bytes, EngineLocatorMarker(), loaded->file);
  if (!reason.empty()) return reason;
  // Absolute but not resolved: a program reached through a link sees the folder it was named in.
  std::error_code error;
  loaded->hostPath = std::filesystem::absolute(hostPath, error).lexically_normal().string();
  if (error) return error.message();
  loaded->windowsPath = WindowsPathFromHostPath(loaded->hostPath);
  program = std::move(loaded);
  return {};
}

const ProgramModule* CurrentProgram() { return program.get(); }

}  // namespace kwplatform
