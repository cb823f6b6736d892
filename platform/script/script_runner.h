// Scripted runs: a script (platform/script/script.h) drives the application of this process
// through the test interface's input path, one step each time the application is idle, so the
// application cannot tell a script from a person.
#pragma once

#include <string>

namespace kwscript {

// Reads the script at path and makes it run on the calling thread (the application's) from
// the idle handler of its message loops. Each step is echoed on standard error as
// "NAME:LINE: step"; a step that fails or times out ends the process with ExitScriptFailed and
// "kwrun: NAME:LINE: step: reason". A normal end of the application before the last step has
// run ends with ExitScriptFailed as well. When the last step has run and the application is
// still running a while later, it is asked to quit (WM_QUIT), and if it still runs a while after
// that, the process ends normally: a scripted run is a run without a person, on any display.
// False, with the reason on standard error, when the file cannot be read or a line is not a
// step.
bool StartScript(const std::string& path);

}  // namespace kwscript
