// The "PrinterSetup" class: a printer's settings kept as two global memory handles (device mode
// and device names), the page setup dialog and the printer's page information; and the services
// that open a printer Graphics object, with or without the print dialog.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"
#include "platform/win32.h"

struct PrinterSetupObject {
  RuntimeObject header;
  HGLOBAL deviceMode;  // none until a dialog or a default lookup fills it
  HGLOBAL deviceNames;
};

#if defined(__i386__)
static_assert(sizeof(PrinterSetupObject) == 32);
#endif

ClassRecord* PrinterSetupClass();
void RegisterPrinterSetupClass();

extern "C" {
RuntimeObject* RuntimeOpenPrinter(RuntimeObject* setup);
RuntimeObject* RuntimeOpenPrinterDialog(RuntimeObject* setup);
bool printerSetupPageSetup(RuntimeObject* setup);
int32_t printerSetupInfoGetter(RuntimeObject* setup, int32_t selector);
RuntimeString* printerSetupStringGetter(RuntimeObject* setup, int32_t parameter);
void printerSetupStringSetter(RuntimeObject* setup, int32_t parameter, RuntimeString* value);
}
