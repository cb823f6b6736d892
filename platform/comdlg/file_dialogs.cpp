// GetOpenFileNameA and GetSaveFileNameA: the caller's structure is read into a request, the
// dialog lets the person choose (or the test interface's preset answer, a shortcut for tests,
// is taken without showing it), and the choice is written back as Win32 does: the path (or for
// several files the folder and the names), the offsets of the name and the extension, the
// filter chosen, the name alone, the read-only check.
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "platform/comdlg/dialog_error.h"
#include "platform/comdlg/dialog_presets.h"
#include "platform/comdlg/file_dialog.h"
#include "platform/comdlg/folder_listing.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

using kwplatform::FileDialogChoice;
using kwplatform::FileDialogRequest;
using kwplatform::SetDialogError;

constexpr DWORD kSmallestStructSize = 76;  // OPENFILENAME_SIZE_VERSION_400A

kwplatform::DialogPresets<std::string, kwtesting::FileDialogRecord>& Presets() {
  static kwplatform::DialogPresets<std::string, kwtesting::FileDialogRecord> presets;
  return presets;
}

// The folder the last choice was made in: where the next dialog without a folder of its own
// opens, as Windows' dialogs reopen where the person last was. The layer does not change the
// process's current folder for it (as if OFN_NOCHANGEDIR were always given).
std::mutex lastFolderLock;
std::string lastFolder;

std::string CurrentFolder() {
  char buffer[1024];
  DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string("C:\\");
}

// The first existing folder among the ones the caller and the last choice suggest.
std::string InitialFolder(const OPENFILENAMEA& dialog, const std::string& fileFolder) {
  std::string current = CurrentFolder();
  std::vector<std::string> candidates;
  if (dialog.lpstrInitialDir && *dialog.lpstrInitialDir)
    candidates.push_back(kwplatform::AbsolutePath(current, dialog.lpstrInitialDir));
  if (!fileFolder.empty()) candidates.push_back(fileFolder);
  {
    std::lock_guard<std::mutex> guard(lastFolderLock);
    candidates.push_back(lastFolder);
  }
  candidates.push_back(current);
  for (const std::string& candidate : candidates)
    if (!candidate.empty() && kwplatform::FolderExists(candidate)) return candidate;
  return "C:\\";
}

FileDialogRequest RequestFrom(const OPENFILENAMEA& dialog, bool save) {
  FileDialogRequest request;
  request.save = save;
  request.owner = dialog.hwndOwner;
  request.flags = dialog.Flags;
  request.title = dialog.lpstrTitle && *dialog.lpstrTitle ? dialog.lpstrTitle : save ? "Save As" : "Open";
  for (const char* entry = dialog.lpstrFilter; entry && *entry;) {
    std::string name = entry;
    entry += name.size() + 1;
    std::string pattern = entry;
    entry += pattern.size() + 1;
    request.filters.emplace_back(name, pattern);
  }
  // nFilterIndex counts from 1; 0 (the caller's custom filter) and numbers past the end show the
  // first filter.
  if (dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= request.filters.size())
    request.filterIndex = static_cast<int>(dialog.nFilterIndex) - 1;
  if (dialog.lpstrDefExt) {
    request.defaultExtension = dialog.lpstrDefExt;
    if (!request.defaultExtension.empty() && request.defaultExtension[0] == '.') request.defaultExtension.erase(0, 1);
  }
  // The file buffer's text is the first name shown; a folder before it is where the dialog opens.
  std::string given;
  if (dialog.lpstrFile && dialog.nMaxFile > 0) given.assign(dialog.lpstrFile, strnlen(dialog.lpstrFile, dialog.nMaxFile));
  size_t nameStart = kwplatform::NameOffset(given);
  std::string fileFolder = nameStart > 0 ? kwplatform::AbsolutePath(CurrentFolder(), given.substr(0, nameStart)) : "";
  request.fileName = given.substr(nameStart);
  request.folder = InitialFolder(dialog, fileFolder);
  return request;
}

kwtesting::FileDialogRecord RecordOf(const FileDialogRequest& request) {
  return {request.save, request.owner, request.filters, request.defaultExtension, static_cast<unsigned>(request.flags)};
}

// A preset answer is checked as the dialog would check a typed path, without asking anyone.
bool ChoiceFromPreset(const FileDialogRequest& request, const std::string& answer, FileDialogChoice* choice) {
  kwplatform::PathCheck check = kwplatform::CheckChosenPath(request, request.folder, answer);
  if (check.outcome != kwplatform::PathCheck::Outcome::Accepted) return false;
  std::string folder = check.path.substr(0, kwplatform::NameOffset(check.path));
  if (folder.size() > 3) folder.pop_back();
  *choice = {folder, {check.path.substr(kwplatform::NameOffset(check.path))}, request.filterIndex, false};
  return true;
}

// Writes the choice into the caller's buffers; false, with FNERR_BUFFERTOOSMALL and the size
// needed in the buffer's first two bytes, when the file buffer is too small.
BOOL WriteResult(LPOPENFILENAMEA dialog, const FileDialogRequest& request, const FileDialogChoice& choice) {
  std::string result;
  WORD nameOffset;
  WORD extensionOffset = 0;
  if (choice.names.size() == 1) {
    result = kwplatform::JoinPath(choice.folder, choice.names[0]);
    nameOffset = static_cast<WORD>(kwplatform::NameOffset(result));
    size_t dot = result.find_last_of('.');
    extensionOffset = static_cast<WORD>(dot != std::string::npos && dot >= nameOffset ? dot + 1 : result.size());
  } else {
    // Several files: the folder, then the names, separated by zeros (Explorer style, with a
    // second zero at the end) or by spaces (the older style).
    const char separator = (request.flags & OFN_EXPLORER) ? '\0' : ' ';
    result = choice.folder;
    nameOffset = static_cast<WORD>(result.size() + 1);
    for (const std::string& name : choice.names) result += separator + name;
    if (separator == '\0') result += '\0';
  }
  if (dialog->nMaxFile < result.size() + 1) {
    if (dialog->nMaxFile >= 2) {
      const auto needed = static_cast<WORD>(std::min<size_t>(result.size() + 1, 0xFFFF));
      memcpy(dialog->lpstrFile, &needed, sizeof needed);
    }
    SetDialogError(FNERR_BUFFERTOOSMALL);
    return FALSE;
  }
  memcpy(dialog->lpstrFile, result.c_str(), result.size() + 1);
  dialog->nFileOffset = nameOffset;
  dialog->nFileExtension = extensionOffset;
  if (!request.filters.empty()) dialog->nFilterIndex = static_cast<DWORD>(choice.filterIndex + 1);
  if (!request.save && !(request.flags & OFN_HIDEREADONLY)) {
    if (choice.readOnly)
      dialog->Flags |= OFN_READONLY;
    else
      dialog->Flags &= ~OFN_READONLY;
  }
  // The extension differs from the default one the caller gave.
  dialog->Flags &= ~OFN_EXTENSIONDIFFERENT;
  if (choice.names.size() == 1 && !request.defaultExtension.empty() &&
      lstrcmpiA(result.c_str() + extensionOffset, request.defaultExtension.c_str()) != 0)
    dialog->Flags |= OFN_EXTENSIONDIFFERENT;
  if (dialog->lpstrFileTitle && dialog->nMaxFileTitle > 0) {
    const std::string& title = choice.names[0];
    size_t count = std::min<size_t>(title.size(), dialog->nMaxFileTitle - 1);
    memcpy(dialog->lpstrFileTitle, title.data(), count);
    dialog->lpstrFileTitle[count] = 0;
  }
  std::lock_guard<std::mutex> guard(lastFolderLock);
  lastFolder = choice.folder;
  return TRUE;
}

BOOL Show(LPOPENFILENAMEA dialog, bool save) {
  SetDialogError(0);
  if (dialog == nullptr || dialog->lStructSize < kSmallestStructSize) {
    SetDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // Without a file buffer there is nowhere to answer.
  if (dialog->lpstrFile == nullptr || dialog->nMaxFile == 0) {
    SetDialogError(CDERR_INITIALIZATION);
    return FALSE;
  }
  FileDialogRequest request = RequestFrom(*dialog, save);
  std::optional<std::string> answer;
  FileDialogChoice choice;
  if (Presets().Show(RecordOf(request), &answer)) {
    if (!answer || !ChoiceFromPreset(request, *answer, &choice)) return FALSE;
  } else if (!kwplatform::RunFileDialog(request, &choice)) {
    return FALSE;
  }
  return WriteResult(dialog, request, choice);
}

}  // namespace

extern "C" {

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn) { return Show(lpofn, false); }

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn) { return Show(lpofn, true); }

}  // extern "C"

namespace kwtesting {

void PresetFileDialogAnswer(const std::string& path) { Presets().Preset(path); }
void PresetFileDialogCancel() { Presets().Preset(std::nullopt); }
std::vector<FileDialogRecord> FileDialogsShown() { return Presets().Shown(); }
void ClearFileDialogs() { Presets().Clear(); }

}  // namespace kwtesting
