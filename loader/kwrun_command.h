// The command line of the engine when it carries no application of its own ("kwrun"):
//
//   kwrun [--help | --version | --services | --info PROGRAM]
//   kwrun [--script FILE] [--] [PROGRAM [ARGUMENT...]]
//
// Returns the process's exit status (platform/kernel/exit_status.h).
#pragma once

#include <string>
#include <vector>

// arguments: the host's argument vector, program name first.
int RunKwrunCommand(const std::vector<std::string>& arguments);

// The text of kwrun --help.
const char* KwrunHelpText();
