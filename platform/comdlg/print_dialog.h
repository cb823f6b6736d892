// The print dialog window (print_dialog_window.cpp), between PrintDlgA, which reads the
// caller's structure and hands the settings back in movable blocks, and the dialog, which lets
// the person choose the printer, the pages, the copies and the orientation.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

struct PrintDialogRequest {
  HWND owner = nullptr;
  DWORD flags = 0;
  int fromPage = 0, toPage = 0, minPage = 0, maxPage = 0;
  int copies = 1;
  bool landscape = false;
};

struct PrintChoice {
  int printer = 0;   // among InstalledPrinters()
  int copies = 1;
  int fromPage = 0;  // 0: all pages; otherwise the range fromPage..toPage
  int toPage = 0;
  bool selection = false;
  bool collate = false;
  bool landscape = false;
};

// Whether the dialog offers a page range: the minimum and maximum pages differ and
// PD_NOPAGENUMS is clear.
bool OffersPageRange(const PrintDialogRequest& request);

// Shows the dialog until the person prints (true) or cancels (false).
bool RunPrintDialog(const PrintDialogRequest& request, PrintChoice* choice);

}  // namespace kwplatform
