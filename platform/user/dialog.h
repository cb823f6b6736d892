// The dialog manager: the dialog class "#32770" with its default procedure (DefDlgProcA), the
// keyboard interface of dialogs (IsDialogMessageA: Tab and the arrows through WS_TABSTOP and
// WS_GROUP, Enter for the default push button, Esc for IDCANCEL, access keys), and modal
// dialogs run in a loop of their own while their owner is disabled. Message boxes and the
// common dialogs are dialogs of this class built from the layer's controls.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace kwplatform {

constexpr const char* DialogClassName = "#32770";

// Registers the dialog class (and the standard controls); idempotent.
void RegisterDialogClass();

// Whether the window is a dialog: a live window of the dialog class.
bool IsDialog(HWND window);

// The font of the layer's dialogs and message boxes: 8-point "MS Sans Serif", kept for the
// process.
HFONT DialogFont();

// One control of a dialog built by CreateDialogWindow; the place is in the dialog's client
// coordinates. WS_CHILD and WS_VISIBLE are added to the style.
struct DialogItem {
  const char* className;
  std::string text;
  int id;
  RECT place;
  DWORD style = 0;
  DWORD exStyle = 0;
};

struct DialogDescription {
  std::string caption;
  int clientWidth = 0;
  int clientHeight = 0;
  HWND owner = nullptr;  // centred over it (its top-level window), else over the screen
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD exStyle = WS_EX_DLGMODALFRAME;
  std::vector<DialogItem> items;  // in tab order
  DLGPROC procedure = nullptr;
  LPARAM parameter = 0;  // WM_INITDIALOG's lParam
};

// Makes a hidden dialog: the window, its controls in the dialog font, then WM_INITDIALOG. When
// the procedure answers TRUE the first tab stop takes the focus once the dialog is shown.
// Null when the window cannot be made.
HWND CreateDialogWindow(const DialogDescription& description);

// The window rectangle of a window of the given size centred over another window (or the
// screen), kept on the screen.
RECT CenteredOver(HWND owner, int width, int height);

// Shows a dialog made by CreateDialogWindow and runs its loop until EndDialog; the dialog is
// destroyed before this returns its result. The owner (its top-level window), or with
// taskModal every top-level window of the thread, is disabled meanwhile and enabled again
// before the dialog goes, so that activation returns to it.
//
// A loop that nothing could ever end returns unanswered at once: when no message is waiting,
// the test interface's idle handler (if any) declined to act, the thread has no timer and no
// watched descriptor, and no other thread of the layer is running that could post. Standard
// error then says what the dialog did (note). This is what a headless run without a person or
// a test gets, instead of a hang.
struct ModalOptions {
  HWND owner = nullptr;
  bool taskModal = false;
  INT_PTR unanswered = IDCANCEL;
  std::string note;  // for standard error when nothing could answer
};
INT_PTR RunModalDialog(HWND dialog, const ModalOptions& options);

// A pointer the dialog's procedure keeps with the dialog (a dialog procedure's own state; the
// window's extra bytes hold only 32 bits).
void SetDialogData(HWND dialog, void* data);
void* DialogData(HWND dialog);

// From WM_INITDIALOG: the control that takes the focus when the dialog is shown (the procedure
// then answers FALSE).
void SetInitialFocus(HWND dialog, HWND control);

// Whether EndDialog was called for the dialog (or it is gone), and with which result.
bool DialogEnded(HWND dialog, INT_PTR* result);
void EndDialogWith(HWND dialog, INT_PTR result);

// The dialog's items in tab order (creation order).
std::vector<HWND> DialogItems(HWND dialog);

// Called when the focus moves: a push button that takes the focus inside a dialog shows itself
// as the default button, and the dialog's own default button shows so again when the focus
// goes to another kind of control.
void DialogFocusMoved(HWND previous, HWND next);

// Gives the focus to a control of a dialog as the keyboard does: an edit field's text is
// selected whole.
void FocusDialogItem(HWND dialog, HWND control);

// The dialog the window belongs to (itself, or the nearest dialog among its ancestors), or null.
HWND DialogOf(HWND window);

// The character after a text's single '&', lower case; 0 without one.
char AccessKeyOf(const std::string& text);

}  // namespace kwplatform
