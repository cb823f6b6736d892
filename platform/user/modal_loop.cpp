// The loop of a modal dialog: the owner is disabled, the dialog shown and activated, and the
// thread's messages run through the dialog's keyboard interface until EndDialog; timers,
// painting and the messages of other windows keep flowing meanwhile.
#include <cstdio>

#include "platform/user/dialog.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

// The windows the dialog disables while it is up: its owner's top-level window, or for a
// task-modal dialog every enabled top-level window of the thread.
std::vector<HWND> WindowsToDisable(HWND dialog, const ModalOptions& options) {
  std::vector<HWND> windows;
  if (options.taskModal) {
    for (HWND top : TopLevelWindows()) {
      std::shared_ptr<Window> record = LookUpOwnWindow(top);
      if (record && top != dialog && IsEnabled(*record)) windows.push_back(top);
    }
    return windows;
  }
  std::shared_ptr<Window> owner = TopLevelOf(options.owner);
  if (owner && owner->queue->OwnedByCurrentThread() && IsEnabled(*owner)) windows.push_back(owner->handle);
  return windows;
}

}  // namespace

INT_PTR RunModalDialog(HWND dialog, const ModalOptions& options) {
  if (!IsDialog(dialog)) return options.unanswered;
  std::vector<HWND> disabled = WindowsToDisable(dialog, options);
  for (HWND window : disabled) EnableWindow(window, FALSE);
  ShowWindow(dialog, SW_SHOW);
  SetActiveWindow(dialog);

  INT_PTR result = options.unanswered;
  while (!DialogEnded(dialog, &result)) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!MessageCanStillArrive()) {
        if (!options.note.empty()) {
          fprintf(stderr, "%s\n", options.note.c_str());
          fflush(stderr);
        }
        EndDialogWith(dialog, options.unanswered);
        continue;
      }
      GetMessageA(&message, nullptr, 0, 0);
    }
    if (message.message == WM_QUIT) {
      // The quit request ends the dialog and goes on to the loop outside.
      PostQuitMessage(static_cast<int>(message.wParam));
      EndDialogWith(dialog, options.unanswered);
      continue;
    }
    if (!IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  // The owner is enabled before the dialog goes, so that activation passes back to it.
  for (HWND window : disabled)
    if (IsWindow(window)) EnableWindow(window, TRUE);
  bool wasActive = GetActiveWindow() == dialog;
  if (IsWindow(dialog)) DestroyWindow(dialog);
  std::shared_ptr<Window> owner = TopLevelOf(options.owner);
  if (wasActive && owner && owner->queue->OwnedByCurrentThread() && IsVisible(*owner) && IsEnabled(*owner))
    SetActiveWindow(owner->handle);
  return result;
}

}  // namespace kwplatform
