// The layer's side of the process: what its entry point records for the Win32 functions.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace kwplatform {

// Builds the Win32 command line from the host's argument vector, and keeps the vector.
void SetCommandLineFromArguments(int argc, char** argv);

// The host's argument vector as the process received it, program name first.
const std::vector<std::string>& HostArguments();

// The command line of a program that kwrun runs: its Windows path in quotes, then the
// arguments, each quoted as Win32 quotes them.
void SetProgramCommandLine(const std::string& windowsPath, std::span<const std::string> arguments);

// The command line after the program name, as WinMain receives it.
const char* CommandLineArguments();

// Called by ExitProcess, however the process ends, with the exit status; it gives the status
// the process ends with. A scripted run uses it to report a script the application did not
// finish. Null removes it.
using ExitFilter = unsigned (*)(unsigned status);
void SetExitFilter(ExitFilter filter);

}  // namespace kwplatform
