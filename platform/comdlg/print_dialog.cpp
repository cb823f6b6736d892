// PrintDlgA. PD_RETURNDEFAULT hands out the default printer's settings without showing
// anything; otherwise the print dialog lets the person choose (or the test interface's preset
// answer, a shortcut for tests, is taken without showing it). Settings travel as movable global
// blocks: a DEVMODEA and a DEVNAMES with its three strings.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/comdlg/dialog_error.h"
#include "platform/comdlg/dialog_presets.h"
#include "platform/comdlg/print_dialog.h"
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

bool StoreDevNames(HGLOBAL* handle, const kwplatform::PrinterNames& printer) {
  std::string strings;
  DEVNAMES names{};
  const size_t header = sizeof(DEVNAMES);
  names.wDriverOffset = static_cast<WORD>(header + strings.size());
  strings += std::string(printer.driver) + '\0';
  names.wDeviceOffset = static_cast<WORD>(header + strings.size());
  strings += std::string(printer.device) + '\0';
  names.wOutputOffset = static_cast<WORD>(header + strings.size());
  strings += std::string(printer.port) + '\0';
  names.wDefault = printer.device == kwplatform::InstalledPrinters().front().device ? DN_DEFAULTPRN : 0;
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
bool Deliver(LPPRINTDLGA dialog, const DEVMODEA& mode, const kwplatform::PrinterNames& printer) {
  if (!StoreBlock(&dialog->hDevMode, &mode, sizeof(mode)) || !StoreDevNames(&dialog->hDevNames, printer)) {
    SetDialogError(CDERR_INITIALIZATION);
    return false;
  }
  if (dialog->Flags & PD_RETURNDC)
    dialog->hDC = CreateDCA(printer.driver, printer.device, printer.port, &mode);
  else if (dialog->Flags & PD_RETURNIC)
    dialog->hDC = CreateICA(printer.driver, printer.device, printer.port, &mode);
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
  return Deliver(dialog, mode, kwplatform::InstalledPrinters().front());
}

// A preset answer, as the dialog would have taken it.
kwplatform::PrintChoice ChoiceFromPreset(const kwplatform::PrintDialogRequest& request,
                                         const kwtesting::PrintDialogAnswer& answer) {
  kwplatform::PrintChoice choice;
  choice.copies = std::clamp(answer.copies, 1, 9999);
  choice.landscape = answer.landscape;
  choice.collate = (request.flags & PD_COLLATE) != 0;
  if (kwplatform::OffersPageRange(request) && answer.fromPage > 0) {
    choice.fromPage = std::clamp(answer.fromPage, request.minPage, request.maxPage);
    choice.toPage = std::clamp(answer.toPage, choice.fromPage, request.maxPage);
  }
  return choice;
}

BOOL Show(LPPRINTDLGA dialog) {
  const DEVMODEA given = SettingsFrom(dialog->hDevMode);
  kwplatform::PrintDialogRequest request;
  request.owner = dialog->hwndOwner;
  request.flags = dialog->Flags;
  request.fromPage = dialog->nFromPage;
  request.toPage = dialog->nToPage;
  request.minPage = dialog->nMinPage;
  request.maxPage = dialog->nMaxPage;
  // The copies of the settings given, else the structure's.
  const bool givenCopies = dialog->hDevMode != nullptr && (given.dmFields & DM_COPIES) && given.dmCopies > 0;
  request.copies = std::max(1, givenCopies ? static_cast<int>(given.dmCopies) : static_cast<int>(dialog->nCopies));
  request.landscape = given.dmOrientation == DMORIENT_LANDSCAPE;

  std::optional<kwtesting::PrintDialogAnswer> answer;
  kwplatform::PrintChoice choice;
  if (Presets().Show({dialog->hwndOwner, static_cast<unsigned>(dialog->Flags), dialog->nFromPage, dialog->nToPage,
                      dialog->nMinPage, dialog->nMaxPage, dialog->nCopies,
                      dialog->hDevMode != nullptr && dialog->hDevNames != nullptr},
                     &answer)) {
    if (!answer) return FALSE;
    choice = ChoiceFromPreset(request, *answer);
  } else if (!kwplatform::RunPrintDialog(request, &choice)) {
    return FALSE;
  }
  std::vector<kwplatform::PrinterNames> printers = kwplatform::InstalledPrinters();
  const kwplatform::PrinterNames& printer = printers[static_cast<size_t>(choice.printer) < printers.size() ? choice.printer : 0];
  DEVMODEA mode = given;
  mode.dmCopies = static_cast<short>(choice.copies);
  mode.dmOrientation = choice.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (!Deliver(dialog, mode, printer)) return FALSE;
  dialog->nCopies = static_cast<WORD>(choice.copies);
  dialog->Flags &= ~(PD_PAGENUMS | PD_SELECTION | PD_COLLATE);
  if (choice.fromPage > 0) {
    dialog->Flags |= PD_PAGENUMS;
    dialog->nFromPage = static_cast<WORD>(choice.fromPage);
    dialog->nToPage = static_cast<WORD>(choice.toPage);
  }
  if (choice.selection) dialog->Flags |= PD_SELECTION;
  if (choice.collate) dialog->Flags |= PD_COLLATE;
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
