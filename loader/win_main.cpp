// The engine's window-system entry point.
#include "core/memory_manager.h"
#include "loader/application_image.h"
#include "loader/kwrun_command.h"
#include "platform/kernel/exit_status.h"
#include "platform/kernel/process.h"
#include "platform/win32.h"
#include "ui/window_system.h"

namespace {

HINSTANCE engineInstance;

}  // namespace

HINSTANCE EngineInstance() { return engineInstance; }

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  engineInstance = instance;
  InitCommonControls();
  InitMemoryManager();
  InstallWindowSystem();
  // An engine that carries an application is that application: its command line is the
  // application's own. The bare engine is kwrun, with its options and a program to run.
  if (EngineCarriesApplication()) return LoadApplicationImage() ? kwplatform::ExitNormal : kwplatform::ExitLoadFailure;
  return RunKwrunCommand(kwplatform::HostArguments());
}
