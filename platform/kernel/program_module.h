// The program the process runs as. By default that is the engine's own executable; "kwrun
// PROGRAM" makes it PROGRAM, so that the application sees itself as that file: GetModuleFileNameA
// names it, FindResourceA finds its resources, the command line starts with it, and libraries
// are looked for in its folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/program_file.h"

namespace kwplatform {

struct ProgramModule {
  std::string hostPath;     // absolute
  std::string windowsPath;  // the host path through the drive mapping
  std::vector<uint8_t> bytes;
  ProgramFile file;
};

// Reads and checks the file (a host path) and makes it the process's program. Returns the
// reason when it carries no application (nothing is changed then), else an empty string.
std::string RunAsProgram(const std::string& hostPath);

// The program set by RunAsProgram, or null when the engine runs as itself.
const ProgramModule* CurrentProgram();

// Reads a whole host file; false when it cannot be read.
bool ReadHostFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace kwplatform
