// ChooseColorA: the colour dialog lets the person choose (or the test interface's preset colour,
// a shortcut for tests, is taken without showing it). On a choice the colour goes to rgbResult
// and the custom colours, as the person left them, back into the caller's array; a cancel
// changes neither.
#include <algorithm>
#include <optional>

#include "platform/comdlg/color_dialog.h"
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
  if (Presets().Show({dialog->hwndOwner, static_cast<unsigned>(dialog->Flags), dialog->rgbResult}, &answer)) {
    if (!answer) return FALSE;
    dialog->rgbResult = *answer & 0x00FFFFFF;
    return TRUE;
  }
  kwplatform::ColorDialogRequest request;
  request.owner = dialog->hwndOwner;
  request.flags = dialog->Flags;
  request.initial = dialog->rgbResult;
  std::copy_n(dialog->lpCustColors, request.custom.size(), request.custom.begin());
  kwplatform::ColorChoice choice;
  if (!kwplatform::RunColorDialog(request, &choice)) return FALSE;
  dialog->rgbResult = choice.color;
  std::copy(choice.custom.begin(), choice.custom.end(), dialog->lpCustColors);
  return TRUE;
}

namespace kwtesting {

void PresetColorDialogAnswer(COLORREF color) { Presets().Preset(color); }
void PresetColorDialogCancel() { Presets().Preset(std::nullopt); }
std::vector<ColorDialogRecord> ColorDialogsShown() { return Presets().Shown(); }
void ClearColorDialogs() { Presets().Clear(); }

}  // namespace kwtesting
