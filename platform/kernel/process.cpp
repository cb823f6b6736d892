// Process-wide kernel functions: the command line and the end of the process.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/process.h"
#include "platform/kernel/file_buffers.h"
#include "platform/win32.h"

namespace {
std::string commandLine;
std::vector<std::string> hostArguments;
kwplatform::ExitFilter exitFilter;
}  // namespace

namespace kwplatform {

namespace {

// Win32 quoting: arguments with spaces, tabs or quotes are enclosed in quotes, with quotes and
// the backslashes before them escaped so that the C runtime splits them back alike.
void AppendArgument(std::string& line, const std::string& argument) {
  if (!line.empty()) line += ' ';
  bool needsQuotes = argument.empty() || argument.find_first_of(" \t\"") != std::string::npos;
  if (!needsQuotes) {
    line += argument;
    return;
  }
  line += '"';
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      backslashes++;
      continue;
    }
    if (c == '"') backslashes = backslashes * 2 + 1;
    line.append(backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, '\\');
  line += '"';
}

}  // namespace

void SetCommandLineFromArguments(int argc, char** argv) {
  commandLine.clear();
  hostArguments.assign(argv, argv + argc);
  for (const std::string& argument : hostArguments) AppendArgument(commandLine, argument);
}

const std::vector<std::string>& HostArguments() { return hostArguments; }

void SetProgramCommandLine(const std::string& windowsPath, std::span<const std::string> arguments) {
  // The program's path is always quoted, as the shell starts a program it was asked to open.
  commandLine = '"' + windowsPath + '"';
  for (const std::string& argument : arguments) AppendArgument(commandLine, argument);
}

const char* CommandLineArguments() {
  // What WinMain receives: the command line after the program name and its separating blanks.
  const char* cursor = commandLine.c_str();
  bool quoted = false;
  for (; *cursor && (quoted || (*cursor != ' ' && *cursor != '\t')); cursor++)
    if (*cursor == '"') quoted = !quoted;
  while (*cursor == ' ' || *cursor == '\t') cursor++;
  return cursor;
}

void SetExitFilter(ExitFilter filter) { exitFilter = filter; }

}  // namespace kwplatform

extern "C" {

LPSTR WINAPI GetCommandLineA(void) { return commandLine.data(); }

void WINAPI ExitProcess(UINT exitCode) {
  // Taken first, so that a filter that ends the process itself is not asked again.
  if (kwplatform::ExitFilter filter = std::exchange(exitFilter, nullptr)) exitCode = filter(exitCode);
  // The C runtime's buffered output would be lost by a bare exit of all threads, and so would
  // the files' pending writes, which on Windows belong to the system once WriteFile returns.
  fflush(nullptr);
  kwplatform::WriteOutAllFileBuffers();
  _exit(static_cast<int>(exitCode));
}

}  // extern "C"
