// GetOpenFileNameA and GetSaveFileNameA, headless: each dialog takes the next answer the test
// interface preset (a path, or cancel), and is cancelled without one.
#include <cstring>
#include <optional>
#include <string>

#include "platform/comdlg/dialog_error.h"
#include "platform/comdlg/dialog_presets.h"
#include "platform/kernel/paths.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

constexpr DWORD kSmallestStructSize = 76;  // OPENFILENAME_SIZE_VERSION_400A

kwplatform::DialogPresets<std::string, kwtesting::FileDialogRecord>& Presets() {
  static kwplatform::DialogPresets<std::string, kwtesting::FileDialogRecord> presets;
  return presets;
}

bool Exists(const std::string& path) {
  std::string host;
  return kwplatform::MapWindowsPath(path.c_str(), &host) && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

BOOL Show(LPOPENFILENAMEA dialog, bool save) {
  kwplatform::SetDialogError(0);
  if (dialog == nullptr || dialog->lStructSize < kSmallestStructSize) {
    kwplatform::SetDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  kwtesting::FileDialogRecord record{save,
                                     dialog->hwndOwner,
                                     {},
                                     dialog->lpstrDefExt ? dialog->lpstrDefExt : "",
                                     static_cast<unsigned>(dialog->Flags)};
  for (const char* entry = dialog->lpstrFilter; entry && *entry;) {
    std::string name = entry;
    entry += name.size() + 1;
    std::string pattern = entry;
    entry += pattern.size() + 1;
    record.filter.emplace_back(name, pattern);
  }
  std::optional<std::string> answer;
  Presets().Show(std::move(record), &answer);
  if (!answer) return FALSE;
  std::string path = *answer;
  size_t nameStart = path.find_last_of("\\/");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  // The save dialog adds the default extension to a name without one.
  if (save && dialog->lpstrDefExt && *dialog->lpstrDefExt && path.find('.', nameStart) == std::string::npos)
    path += std::string(".") + dialog->lpstrDefExt;
  // A path the dialog's flags forbid could not have been confirmed.
  if ((dialog->Flags & OFN_FILEMUSTEXIST) && !Exists(path)) return FALSE;
  if ((dialog->Flags & OFN_PATHMUSTEXIST) && nameStart > 0 && !Exists(path.substr(0, nameStart - 1))) return FALSE;
  if (dialog->lpstrFile == nullptr || dialog->nMaxFile < path.size() + 1) {
    if (dialog->lpstrFile && dialog->nMaxFile >= 2)
      *reinterpret_cast<WORD*>(dialog->lpstrFile) = static_cast<WORD>(path.size() + 1);
    kwplatform::SetDialogError(FNERR_BUFFERTOOSMALL);
    return FALSE;
  }
  memcpy(dialog->lpstrFile, path.c_str(), path.size() + 1);
  dialog->nFileOffset = static_cast<WORD>(nameStart);
  size_t dot = path.find_last_of('.');
  dialog->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= nameStart ? dot + 1 : path.size());
  return TRUE;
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
