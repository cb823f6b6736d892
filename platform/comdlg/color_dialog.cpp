// ChooseColorA, headless: each dialog takes the next colour the test interface preset, or is
// cancelled (also without a preset). The dialog needs the caller's 16 custom colours.
#include <optional>

#include "platform/comdlg/dialog_error.h"
#include "platform/comdlg/dialog_presets.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

kwplatform::DialogPresets<COLORREF, kwtesting::ColorDialogRecord>& Presets() {
  static kwplatform::DialogPresets<COLORREF, kwtesting::ColorDialogRecord> presets;
  return presets;
}

}  // namespace

extern "C" BOOL WINAPI ChooseColorA(LPCHOOSECOLORA dialog) {
  kwplatform::SetDialogError(0);
  if (dialog == nullptr || dialog->lStructSize != sizeof(CHOOSECOLORA)) {
    kwplatform::SetDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (dialog->lpCustColors == nullptr) {
    kwplatform::SetDialogError(CDERR_INITIALIZATION);
    return FALSE;
  }
  std::optional<COLORREF> answer;
  Presets().Show({dialog->hwndOwner, static_cast<unsigned>(dialog->Flags), dialog->rgbResult}, &answer);
  if (!answer) return FALSE;
  dialog->rgbResult = *answer & 0x00FFFFFF;
  return TRUE;
}

namespace kwtesting {

void PresetColorDialogAnswer(COLORREF color) { Presets().Preset(color); }
void PresetColorDialogCancel() { Presets().Preset(std::nullopt); }
std::vector<ColorDialogRecord> ColorDialogsShown() { return Presets().Shown(); }
void ClearColorDialogs() { Presets().Clear(); }
bool ColorSwatchPoint(HWND, int, POINT*) { return false; }

}  // namespace kwtesting
