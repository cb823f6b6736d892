// PrintDlgA, headless. PD_RETURNDEFAULT hands out the virtual printer's default settings
// without showing anything; otherwise the dialog takes the next answer the test interface
// preset, and is cancelled without one. Settings travel as movable global blocks: a DEVMODEA
// and a DEVNAMES with its three strings.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/comdlg/dialog_error.h"
#include "platform/comdlg/dialog_presets.h"
#include "platform/gdi/virtual_printer.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

using kwplatform::SetDialogError;

kwplatform::DialogPresets<kwtesting::PrintDialogAnswer, kwtesting::PrintDialogRecord>& Presets() {
  static kwplatform::DialogPresets<kwtesting::PrintDialogAnswer, kwtesting::PrintDialogRecord> presets;
  return presets;
}

// Fills a movable block with bytes, reusing the caller's block when there is one (its handle
// stays the same). False when memory runs out.
bool StoreBlock(HGLOBAL* handle, const void* bytes, size_t size) {
  HGLOBAL block = *handle ? GlobalReAlloc(*handle, size, GMEM_MOVEABLE) : GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return false;
  void* target = GlobalLock(block);
  if (target == nullptr) {
    if (*handle == nullptr) GlobalFree(block);
    return false;
  }
  memcpy(target, bytes, size);
  GlobalUnlock(block);
  *handle = block;
  return true;
}

bool StoreDevNames(HGLOBAL* handle) {
  std::string strings;
  DEVNAMES names{};
  const size_t header = sizeof(DEVNAMES);
  names.wDriverOffset = static_cast<WORD>(header + strings.size());
  strings += std::string(kwplatform::VirtualPrinterDriver) + '\0';
  names.wDeviceOffset = static_cast<WORD>(header + strings.size());
  strings += std::string(kwplatform::VirtualPrinterName) + '\0';
  names.wOutputOffset = static_cast<WORD>(header + strings.size());
  strings += std::string(kwplatform::VirtualPrinterPort) + '\0';
  names.wDefault = DN_DEFAULTPRN;
  std::string block(reinterpret_cast<const char*>(&names), header);
  block += strings;
  return StoreBlock(handle, block.data(), block.size());
}

// The settings the caller gave (orientation and copies), over the printer's defaults.
DEVMODEA SettingsFrom(HGLOBAL given) {
  DEVMODEA mode;
  kwplatform::FillDefaultDevMode(&mode);
  if (given == nullptr || GlobalSize(given) < sizeof(DEVMODEA)) return mode;
  if (const auto* old = static_cast<const DEVMODEA*>(GlobalLock(given))) {
    if (old->dmFields & DM_ORIENTATION) mode.dmOrientation = old->dmOrientation;
    if ((old->dmFields & DM_COPIES) && old->dmCopies > 0) mode.dmCopies = old->dmCopies;
    GlobalUnlock(given);
  }
  return mode;
}

// Stores the settings into the caller's handles and makes the context the flags ask for.
bool Deliver(LPPRINTDLGA dialog, const DEVMODEA& mode) {
  if (!StoreBlock(&dialog->hDevMode, &mode, sizeof(mode)) || !StoreDevNames(&dialog->hDevNames)) {
    SetDialogError(CDERR_INITIALIZATION);
    return false;
  }
  using kwplatform::VirtualPrinterDriver, kwplatform::VirtualPrinterName, kwplatform::VirtualPrinterPort;
  if (dialog->Flags & PD_RETURNDC)
    dialog->hDC = CreateDCA(VirtualPrinterDriver, VirtualPrinterName, VirtualPrinterPort, &mode);
  else if (dialog->Flags & PD_RETURNIC)
    dialog->hDC = CreateICA(VirtualPrinterDriver, VirtualPrinterName, VirtualPrinterPort, &mode);
  return true;
}

BOOL ReturnDefault(LPPRINTDLGA dialog) {
  // The default printer's settings come only into empty handles.
  if (dialog->hDevMode || dialog->hDevNames) {
    SetDialogError(PDERR_RETDEFFAILURE);
    return FALSE;
  }
  DEVMODEA mode;
  kwplatform::FillDefaultDevMode(&mode);
  return Deliver(dialog, mode);
}

BOOL Show(LPPRINTDLGA dialog) {
  std::optional<kwtesting::PrintDialogAnswer> answer;
  Presets().Show(
      {dialog->hwndOwner, static_cast<unsigned>(dialog->Flags), dialog->nFromPage, dialog->nToPage, dialog->nMinPage,
       dialog->nMaxPage, dialog->nCopies, dialog->hDevMode != nullptr && dialog->hDevNames != nullptr}, &answer);
  if (!answer) return FALSE;
  DEVMODEA mode = SettingsFrom(dialog->hDevMode);
  const int copies = std::clamp(answer->copies, 1, 9999);
  mode.dmCopies = static_cast<short>(copies);
  mode.dmOrientation = answer->landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (!Deliver(dialog, mode)) return FALSE;
  dialog->nCopies = static_cast<WORD>(copies);
  // The dialog offers a page range only between distinct minimum and maximum pages.
  const bool rangeOffered = dialog->nMinPage != dialog->nMaxPage && !(dialog->Flags & PD_NOPAGENUMS);
  dialog->Flags &= ~(PD_PAGENUMS | PD_SELECTION);
  if (rangeOffered && answer->fromPage > 0) {
    const int from =
        std::clamp(answer->fromPage, static_cast<int>(dialog->nMinPage), static_cast<int>(dialog->nMaxPage));
    const int to = std::clamp(answer->toPage, from, static_cast<int>(dialog->nMaxPage));
    dialog->Flags |= PD_PAGENUMS;
    dialog->nFromPage = static_cast<WORD>(from);
    dialog->nToPage = static_cast<WORD>(to);
  }
  return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI PrintDlgA(LPPRINTDLGA dialog) {
  SetDialogError(0);
  if (dialog == nullptr || dialog->lStructSize != sizeof(PRINTDLGA)) {
    SetDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  return (dialog->Flags & PD_RETURNDEFAULT) ? ReturnDefault(dialog) : Show(dialog);
}

namespace kwtesting {

void PresetPrintDialogAnswer(const PrintDialogAnswer& answer) { Presets().Preset(answer); }
void PresetPrintDialogCancel() { Presets().Preset(std::nullopt); }
std::vector<PrintDialogRecord> PrintDialogsShown() { return Presets().Shown(); }
void ClearPrintDialogs() { Presets().Clear(); }

}  // namespace kwtesting
