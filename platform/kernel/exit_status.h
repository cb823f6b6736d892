// The engine's process exit statuses: 0 for a normal end, a distinct non-zero status for each way
// a run can fail, so that scripts and desktops can tell them apart. kwrun --help and the README
// list them.
#pragma once

namespace kwplatform {

// A script that cannot be read, or has a syntax error, is refused before anything runs, as an
// argument kwrun does not take (ExitUsage).
enum ExitStatus : int {
  ExitNormal = 0,              // the application ended, or quit
  ExitUsage = 2,               // kwrun was called with options or arguments it does not take
  ExitLoadFailure = 3,         // the program could not be found, read, loaded or linked
  ExitUnhandledException = 4,  // an exception no handler caught ended the application
  ExitOutOfMemory = 5,         // the engine ran out of memory
  ExitDisplayFailure = 6,      // the display asked for could not be opened, or was lost
  ExitScriptFailed = 7,        // a step of the script given with --script failed, or the
                               // application ended before the script did
};

}  // namespace kwplatform
