/*
 * Implements the kwrun command: it reads options up to the first argument that is not one, then
 * runs an application image. --help, --version, --services and --info print and return at once
 * without loading anything, while --script only records a file that is started before the program
 * runs. The program is then either the development files of the current folder, a folder of
 * development files, or an executable that kwplatform::RunAsProgram makes current. Each path sets
 * the development folder or the application's command line before RunImage loads, links and enters
 * the image, and the result becomes the exit status.
 */
#include "loader/kwrun_command.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "loader/application_image.h"
#include "loader/program_report.h"
#include "loader/service_table.h"
#include "platform/kernel/exit_status.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/process.h"
#include "platform/kernel/program_module.h"
#include "platform/script/script_runner.h"

#ifndef KW_VERSION
// Printed by --version when the build supplies no version.
#define KW_VERSION "unknown"
#endif

namespace {

// Every usage mistake prints one line on standard error and ends with ExitUsage.
int UsageError(const std::string& problem) {
  fprintf(stderr, "kwrun: %s (kwrun --help lists the options)\n", problem.c_str());
  return kwplatform::ExitUsage;
}

// The message is prefixed with the program as given, followed by the reason it could not run.
int LoadFailure(const std::string& program, const std::string& reason) {
  fprintf(stderr, "kwrun: %s: %s\n", program.c_str(), reason.c_str());
  return kwplatform::ExitLoadFailure;
}

// ExitNormal once the entry routine has returned, ExitLoadFailure when the image could not be read
// or linked.
int RunImage() { return LoadApplicationImage() ? kwplatform::ExitNormal : kwplatform::ExitLoadFailure; }

// A path that does not exist is not a folder, so it goes on to RunAsProgram, which reports why it
// cannot run.
bool IsFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A folder of development files: the engine runs them as itself, reading them from there.
int RunDevelopmentFolder(const std::string& folder, std::span<const std::string> arguments) {
  // On failure this overload of absolute gives an empty path instead of throwing, and the checks
  // below then report the first file as missing.
  std::error_code error;
  std::string absolute = std::filesystem::absolute(folder, error).lexically_normal().string();
  // Only the four image files are required; data3.dat holds the project resources and is opened
  // only when one is first asked for.
  for (const char* name : {"code1.dat", "code2.dat", "data1.dat", "data2.dat"}) {
    struct stat status;
    if (stat((absolute + "/" + name).c_str(), &status) != 0)
      return LoadFailure(folder, std::string("a folder without the development files (no ") + name + ")");
  }
  // The loader opens its files through Windows paths, so the host path is converted first;
  // SetDevelopmentFolder adds the trailing backslash.
  SetDevelopmentFolder(kwplatform::WindowsPathFromHostPath(absolute).c_str());
  char engine[512];
  DWORD length = GetModuleFileNameA(nullptr, engine, sizeof engine);
  // The engine's own path serves as the program name, with "kwrun" used when it cannot be read in
  // full.
  kwplatform::SetProgramCommandLine(length > 0 && length < sizeof engine ? engine : "kwrun", arguments);
  return RunImage();
}

// RunAsProgram returns an empty string on success and a reason otherwise.
int RunProgram(const std::string& program, std::span<const std::string> arguments) {
  if (IsFolder(program)) return RunDevelopmentFolder(program, arguments);
  std::string reason = kwplatform::RunAsProgram(program);
  if (!reason.empty()) return LoadFailure(program, reason);
  // The application sees the program's Windows path as its own name, followed by the arguments.
  kwplatform::SetProgramCommandLine(kwplatform::CurrentProgram()->windowsPath, arguments);
  return RunImage();
}

}  // namespace

const char* KwrunHelpText() {
  return "Usage: kwrun [OPTION]... PROGRAM [ARGUMENT...]\n"
         "Runs an application. PROGRAM is a Windows executable that carries one (found through its\n"
         "\"PICKLE\"/101 locator resource), one of this engine's executables with an application\n"
         "appended, or a folder of development files (code1.dat, data1.dat, code2.dat, data2.dat and\n"
         "data3.dat). Without PROGRAM the development files of the current folder run. The\n"
         "application sees PROGRAM's Windows path (Z: is the host's root) as its own, and the\n"
         "ARGUMENTs on its command line.\n"
         "\n"
         "Options:\n"
         "  --info PROGRAM  describe PROGRAM without running it: its version resource and icon, the\n"
         "                  locator, the image and its blocks, the project resources, the call sites\n"
         "                  and names it links, the plug-ins it carries, and the services this engine\n"
         "                  lacks\n"
         "  --script FILE   drive the application with the steps of FILE, as a person would (the\n"
         "                  README describes the steps); each step is echoed on standard error\n"
         "  --services      list every service of the engine, implemented or missing\n"
         "  --version       print the engine's version\n"
         "  --help          print this help\n"
         "  --              end of the options: PROGRAM follows, even when it begins with \"-\"\n"
         "\n"
         "Environment:\n"
         "  KW_DRIVE_C         the host folder behind drive C: (default ~/.kwengine/drive_c)\n"
         "  KW_ANSI_CODE_PAGE  the ANSI code page: 1252 (default) or 932 (Japanese)\n"
         "  KW_SCREEN_SIZE     the screen of the headless display (default 1024x768)\n"
         "  KW_DISPLAY         headless or x11 (default: x11 when DISPLAY answers, else headless)\n"
         "  KW_DESKTOP         WIDTHxHEIGHT: the whole screen in one X window\n"
         "  KW_SCALE           an integer: each pixel shown as a square of that many X pixels\n"
         "  KW_PRINT_FOLDER    where printed documents go as PDF files (default: the documents\n"
         "                     folder, $XDG_DOCUMENTS_DIR or ~/Documents)\n"
         "  KW_PRINTER         a CUPS printer that printed documents are sent to with lp\n"
         "  KW_SERIAL_PORTS    host devices behind the ports, e.g. COM1=/dev/ttyUSB0;COM2=/dev/pts/4\n"
         "  KW_OPENER          the program that opens documents and web addresses (default xdg-open)\n"
         "\n"
         "Exit status:\n"
         "  0  the application ended normally, or quit\n"
         "  2  kwrun was called with an option or argument it does not take\n"
         "  3  the program could not be found, read, loaded or linked\n"
         "  4  an exception that no handler caught ended the application\n"
         "  5  the engine ran out of memory\n"
         "  6  the display could not be opened, or was lost\n"
         "  7  a step of the script failed, or the application ended before the script did\n"
         "     (a script that cannot be read or has a syntax error is status 2)\n";
}

// arguments[0] is the command's own name, so options start at index 1. Parsing stops at the first
// argument that is not an option, and everything after it goes to the application. Example: in
// "kwrun --script s.txt app.exe -x", s.txt is the script, app.exe is the program and "-x" is its
// only argument.
int RunKwrunCommand(const std::vector<std::string>& arguments) {
  size_t index = 1;
  std::string script;
  for (; index < arguments.size(); index++) {
    const std::string& option = arguments[index];
    if (option == "--") {
      index++;
      break;
    }
    // A lone "-" is shorter than 2 characters, so it is taken as PROGRAM.
    if (option.size() < 2 || option[0] != '-') break;
    if (option == "--help" || option == "-h") {
      fputs(KwrunHelpText(), stdout);
      return kwplatform::ExitNormal;
    }
    if (option == "--version") {
      printf("kwrun %s\n", KW_VERSION);
      return kwplatform::ExitNormal;
    }
    if (option == "--services") {
      WriteServiceReport(stdout);
      return kwplatform::ExitNormal;
    }
    if (option == "--info") {
      // --info must be followed by exactly one argument and nothing else.
      if (index + 2 != arguments.size()) return UsageError("--info takes one PROGRAM");
      return WriteProgramReport(arguments[index + 1], stdout);
    }
    if (option == "--script") {
      // Both a second --script and a --script with no FILE after it are usage errors.
      if (index + 1 == arguments.size() || !script.empty()) return UsageError("--script takes one FILE");
      script = arguments[++index];
      continue;
    }
    return UsageError("unknown option " + option);
  }
  // The script is read in full before anything runs, so that a mistake in it starts nothing.
  if (!script.empty() && !kwscript::StartScript(script)) return kwplatform::ExitUsage;
  // Reached when the arguments ran out, including when "--" was the last one.
  if (index == arguments.size()) {
    // The development files of the current folder; without them the command was incomplete.
    struct stat status;
    if (stat("code1.dat", &status) != 0) return UsageError("no PROGRAM given, and no development files here");
    // Only code1.dat is checked here; the loader reads the others, and a failure there gives
    // ExitLoadFailure.
    return RunImage();
  }
  // subspan(index + 1) passes every argument after PROGRAM on unparsed.
  return RunProgram(arguments[index], std::span<const std::string>(arguments).subspan(index + 1));
}
