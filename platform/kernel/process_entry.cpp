// The process entry of the engine executable: record the command line, choose the display, run
// WinMain and end the process with its result. Ending through ExitProcess ends every thread with it at once, as
// Windows does when WinMain returns: application threads still running are not waited for, and
// nothing of the process is torn down underneath them.
#include "platform/display/display_driver.h"
#include "platform/kernel/module.h"
#include "platform/kernel/process.h"
#include "platform/win32.h"

int main(int argc, char** argv) {
  kwplatform::SetCommandLineFromArguments(argc, argv);
  kwplatform::ChooseDisplay();
  ExitProcess(static_cast<UINT>(WinMain(kwplatform::EngineModuleHandle(), nullptr,
                                        const_cast<LPSTR>(kwplatform::CommandLineArguments()), SW_SHOWDEFAULT)));
}
