/*
 * Keeps the last common-dialog failure code in an atomic, written by SetDialogError and read by
 * CommDlgExtendedError.
 */
#include "platform/comdlg/dialog_error.h"

#include <atomic>

namespace {
std::atomic<DWORD> lastDialogError{0};
}

namespace kwplatform {

void SetDialogError(DWORD code) { lastDialogError.store(code); }

}  // namespace kwplatform

extern "C" DWORD WINAPI CommDlgExtendedError(void) { return lastDialogError.load(); }
