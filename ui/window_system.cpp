#include "ui/window_system.h"

#include "core/memory_manager.h"
#include "core/runtime_message_box.h"
#include "graphics/drawing_port.h"
#include "loader/main_loop.h"
#include "loader/startup.h"
#include "ui/keyboard_pass.h"
#include "ui/mdi_frame.h"
#include "ui/menu_commands.h"
#include "ui/mouse_tracking.h"
#include "ui/pane_state.h"
#include "ui/window_lifecycle.h"
#include "ui/window_registry.h"
#include "ui/window_view.h"

namespace {

bool PaneHasCapture() { return CapturePane() != nullptr; }

void IdleFocusedPane() {
  if (Pane* pane = FocusedPane()) pane->Idle();
}

// A queued drop: the control it names hears DropObject, else the window. Files dropped from the
// desktop are queued by the window that receives them (window_drops.cpp).
void DeliverDrop(RuntimeObject* window, RuntimeObject* control, RuntimeObject* dropped) {
  RaiseObjectEvent(control ? control : window, "DropObject", dropped);
}

}  // namespace

void InstallWindowSystem() {
  StartupHooks& startup = TheStartupHooks();
  startup.registerWindowClasses = RegisterPaneWindowClasses;
  startup.createMdiFrame = CreateMdiFrame;
  MainLoopHooks& loop = TheMainLoopHooks();
  loop.paneHasCapture = PaneHasCapture;
  loop.idleFocusedPane = IdleFocusedPane;
  loop.deliverDrop = DeliverDrop;
  loop.synchroniseWindows = SynchroniseWindows;
  loop.anyLanguageWindow = AnyLanguageWindow;
  loop.askWindowsToClose = AskWindowsToClose;
  loop.closeAllWindows = CloseAllWindows;
  loop.mdiClientWindow = MdiClientWindow;
  InstallMenus();
  loop.trackMouse = TrackMouse;
  loop.keyboardPass = KeyboardPass;
  SetMessageBoxOwnerProvider(DefaultOwnerWindow);
  // The out-of-memory message box must not find the port's context still borrowed.
  SetOutOfMemoryHook(RetireCurrentPort);
}
