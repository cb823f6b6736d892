#include "graphics/printer_setup.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "graphics/graphics_object.h"
#include "graphics/printer_device.h"
#include "ui/window_registry.h"

namespace {

PrinterSetupObject* AsPrinterSetup(RuntimeObject* object) { return reinterpret_cast<PrinterSetupObject*>(object); }

// A printer's settings: the device mode and device names blocks.
struct PrinterSettings {
  HGLOBAL deviceMode = nullptr;
  HGLOBAL deviceNames = nullptr;
};

PrinterSettings SettingsOf(RuntimeObject* setup) {
  if (setup == nullptr) return {};
  return {AsPrinterSetup(setup)->deviceMode, AsPrinterSetup(setup)->deviceNames};
}

void FreeSettings(const PrinterSettings& settings) {
  if (settings.deviceMode) GlobalFree(settings.deviceMode);
  if (settings.deviceNames) GlobalFree(settings.deviceNames);
}

// Keeps new settings in the setup, freeing the handles they replace.
void StoreSettings(RuntimeObject* setup, const PrinterSettings& settings) {
  PrinterSetupObject* object = AsPrinterSetup(setup);
  if (object->deviceMode && object->deviceMode != settings.deviceMode) GlobalFree(object->deviceMode);
  if (object->deviceNames && object->deviceNames != settings.deviceNames) GlobalFree(object->deviceNames);
  object->deviceMode = settings.deviceMode;
  object->deviceNames = settings.deviceNames;
}

// The default printer's settings, asked of the print dialog without showing it.
PrinterSettings DefaultSettings() {
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.Flags = PD_RETURNDEFAULT;
  if (!PrintDlgA(&dialog)) return {};
  return {dialog.hDevMode, dialog.hDevNames};
}

// The setup's settings, filled with the default printer's when it has no device mode; owned
// tells that the caller must free them (no setup to keep them).
PrinterSettings UsableSettings(RuntimeObject* setup, bool* owned) {
  PrinterSettings settings = SettingsOf(setup);
  *owned = false;
  if (settings.deviceMode && settings.deviceNames) return settings;
  settings = DefaultSettings();
  if (setup)
    StoreSettings(setup, settings);
  else
    *owned = true;
  return settings;
}

// One of the strings of a device names block, checked to lie inside the block.
bool ReadName(const char* block, size_t size, WORD offset, std::string* name) {
  if (offset >= size) return false;
  const void* end = memchr(block + offset, 0, size - offset);
  if (end == nullptr) return false;
  name->assign(block + offset);
  return true;
}

// A printer context (or an information context) for the settings; null when they do not name
// a printer.
HDC ContextFor(const PrinterSettings& settings, bool informationOnly) {
  if (settings.deviceNames == nullptr) return nullptr;
  std::string driver, device, output;
  const size_t size = GlobalSize(settings.deviceNames);
  const auto* block = static_cast<const char*>(GlobalLock(settings.deviceNames));
  if (block == nullptr) return nullptr;
  bool named = false;
  if (size >= sizeof(DEVNAMES)) {
    DEVNAMES names;
    memcpy(&names, block, sizeof(names));
    named = ReadName(block, size, names.wDriverOffset, &driver) &&
            ReadName(block, size, names.wDeviceOffset, &device) && ReadName(block, size, names.wOutputOffset, &output);
  }
  GlobalUnlock(settings.deviceNames);
  if (!named) return nullptr;
  // The device mode is copied so that a short block is never read past its end.
  DEVMODEA mode{};
  const DEVMODEA* modePointer = nullptr;
  if (settings.deviceMode) {
    if (const void* bytes = GlobalLock(settings.deviceMode)) {
      memcpy(&mode, bytes, std::min<size_t>(GlobalSize(settings.deviceMode), sizeof(mode)));
      GlobalUnlock(settings.deviceMode);
      modePointer = &mode;
    }
  }
  return informationOnly ? CreateICA(driver.c_str(), device.c_str(), output.c_str(), modePointer)
                         : CreateDCA(driver.c_str(), device.c_str(), output.c_str(), modePointer);
}

// The print dialog over the setup's settings; on confirmation the chosen settings go back into
// the setup, or are freed without one.
bool ShowPrintDialog(RuntimeObject* setup, PRINTDLGA* dialog) {
  dialog->lStructSize = sizeof(PRINTDLGA);
  dialog->hwndOwner = DefaultOwnerWindow();
  dialog->nCopies = 1;
  PrinterSettings given = SettingsOf(setup);
  dialog->hDevMode = given.deviceMode;
  dialog->hDevNames = given.deviceNames;
  if (!PrintDlgA(dialog)) return false;
  const PrinterSettings chosen = {dialog->hDevMode, dialog->hDevNames};
  if (setup)
    StoreSettings(setup, chosen);
  else
    FreeSettings(chosen);
  return true;
}

void FinalisePrinterSetup(RuntimeObject* object, ClassRecord*) {
  FreeSettings(SettingsOf(object));
  AsPrinterSetup(object)->deviceMode = nullptr;
  AsPrinterSetup(object)->deviceNames = nullptr;
}

}  // namespace

ClassRecord* PrinterSetupClass() {
  if (ClassRecord* existing = FindClassByName("PrinterSetup")) return existing;
  ClassRecord* setup =
      DefineBuiltInClass("PrinterSetup", nullptr, sizeof(PrinterSetupObject), nullptr, FinalisePrinterSetup);
  const char* const information[] = {"VerticalResolution",
                                     "HorizontalResolution",
                                     "Left",
                                     "Top",
                                     "Width",
                                     "Height",
                                     "PageLeft",
                                     "PageTop",
                                     "PageWidth",
                                     "PageHeight"};
  for (uint32_t selector = 0; selector < 10; selector++)
    AddProperty(setup, information[selector], nullptr, CodeAddress(&printerSetupInfoGetter), nullptr, selector);
  AddProperty(setup, "SetupString", nullptr, CodeAddress(&printerSetupStringGetter),
              CodeAddress(&printerSetupStringSetter), 0);
  return setup;
}

void RegisterPrinterSetupClass() { PrinterSetupClass(); }

extern "C" {

RuntimeObject* RuntimeOpenPrinterDialog(RuntimeObject* setup) {
  PRINTDLGA dialog{};
  dialog.Flags = PD_RETURNDC | PD_NOSELECTION;
  if (!ShowPrintDialog(setup, &dialog)) return nullptr;
  RuntimeObject* graphics = OpenPrintJob(dialog.hDC);
  if (graphics == nullptr) return nullptr;
  GraphicsObject* printed = AsGraphics(graphics);
  printed->copies = dialog.nCopies;
  const bool range = (dialog.Flags & PD_PAGENUMS) != 0;
  printed->firstPage = range ? dialog.nFromPage : dialog.nMinPage;
  printed->lastPage = range ? dialog.nToPage : dialog.nMaxPage;
  return graphics;
}

RuntimeObject* RuntimeOpenPrinter(RuntimeObject* setup) {
  bool owned = false;
  PrinterSettings settings = UsableSettings(setup, &owned);
  HDC dc = ContextFor(settings, false);
  if (owned) FreeSettings(settings);
  return OpenPrintJob(dc);
}

bool printerSetupPageSetup(RuntimeObject* setup) {
  PRINTDLGA dialog{};
  dialog.Flags = PD_RETURNDC | PD_NOSELECTION;
  dialog.nMinPage = 1;
  dialog.nMaxPage = 65535;
  if (!ShowPrintDialog(setup, &dialog)) return false;
  // Only the settings are kept: the context the dialog made is not needed.
  if (dialog.hDC) DeleteDC(dialog.hDC);
  return true;
}

int32_t printerSetupInfoGetter(RuntimeObject* setup, int32_t selector) {
  bool owned = false;
  PrinterSettings settings = UsableSettings(setup, &owned);
  HDC information = ContextFor(settings, true);
  if (owned) FreeSettings(settings);
  if (information == nullptr) return 0;
  const int x = GetDeviceCaps(information, LOGPIXELSX);
  const int y = GetDeviceCaps(information, LOGPIXELSY);
  const int width = GetDeviceCaps(information, PHYSICALWIDTH);
  const int height = GetDeviceCaps(information, PHYSICALHEIGHT);
  const int offsetX = GetDeviceCaps(information, PHYSICALOFFSETX);
  const int offsetY = GetDeviceCaps(information, PHYSICALOFFSETY);
  DeleteDC(information);
  if (x <= 0 || y <= 0) return 0;
  switch (selector) {
    case 0:
      return y;
    case 1:
      return x;
    case 2:
      return offsetX * 72 / x;
    case 3:
      return offsetY * 72 / y;
    case 4:
      return (width - offsetX) * 72 / x;
    case 5:
      return (height - offsetY) * 72 / y;
    case 8:
      return width * 72 / x;
    case 9:
      return height * 72 / y;
  }
  return 0;  // PageLeft and PageTop are 0, and so is any other selector
}

// The setup string is always empty, and setting it changes nothing.
RuntimeString* printerSetupStringGetter(RuntimeObject*, int32_t) { return nullptr; }
void printerSetupStringSetter(RuntimeObject*, int32_t, RuntimeString*) {}

}  // extern "C"
