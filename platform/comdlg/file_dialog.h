// The open and save dialog window (file_dialog_window.cpp), between GetOpenFileNameA and
// GetSaveFileNameA, which read the caller's structure and write the result back, and the
// dialog, which lets the person choose.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"

namespace kwplatform {

struct FileDialogRequest {
  bool save = false;
  HWND owner = nullptr;
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;  // (name, patterns)
  int filterIndex = 0;                                       // from 0
  std::string folder;                                        // absolute, existing
  std::string fileName;                                      // the name field's first text
  std::string defaultExtension;
  DWORD flags = 0;
};

struct FileDialogChoice {
  std::string folder;
  std::vector<std::string> names;  // one, or several with OFN_ALLOWMULTISELECT
  int filterIndex = 0;
  bool readOnly = false;
};

// Shows the dialog until the person chooses (true) or cancels (false).
bool RunFileDialog(const FileDialogRequest& request, FileDialogChoice* choice);

// The checks of a chosen path that the dialog makes before it accepts it, answered without a
// person (the test interface's preset answers use them): the default extension added to a
// saved name without one, a path that must exist.
struct PathCheck {
  std::string path;  // with the default extension when it was added
  enum class Outcome { Accepted, FileMissing, FolderMissing, Invalid } outcome;
};
PathCheck CheckChosenPath(const FileDialogRequest& request, const std::string& folder, const std::string& typed);

}  // namespace kwplatform
