/*
 * Answers the virtual printer's questions for the GDI layer: the page geometry a device mode asks
 * for, the one printer it lists and whether a driver and device name match it, its default
 * DEVMODEA, and the GetDeviceCaps values for a context. PrinterGeometryFor produces the
 * PrinterGeometry that PrinterDeviceCaps reads, and FillDefaultDevMode takes its resolution from a
 * default-constructed geometry.
 */
#include "platform/gdi/virtual_printer.h"

#include <strings.h>

#include <cstring>
#include <utility>

#include "platform/gdi/print_jobs.h"

namespace kwplatform {

PrinterGeometry PrinterGeometryFor(const DEVMODEA* mode) {
  PrinterGeometry geometry;
  // A mode whose dmSize ends before dmColor is too short to be trusted for dmOrientation, so it
  // stays portrait, as does a mode without the DM_ORIENTATION flag.
  if (mode && mode->dmSize >= offsetof(DEVMODEA, dmColor) && (mode->dmFields & DM_ORIENTATION) &&
      mode->dmOrientation == DMORIENT_LANDSCAPE) {
    // Landscape turns the page: 1275 x 1650 dots becomes 1650 x 1275. The offsets are swapped too,
    // so that unequal margins would follow the paper.
    std::swap(geometry.physicalWidth, geometry.physicalHeight);
    std::swap(geometry.offsetX, geometry.offsetY);
  }
  return geometry;
}

std::vector<PrinterNames> InstalledPrinters() { return {{VirtualPrinterName, VirtualPrinterDriver, VirtualPrinterPort}}; }

bool NamesVirtualPrinter(LPCSTR driver, LPCSTR device) {
  if (device == nullptr || strcasecmp(device, VirtualPrinterName) != 0) return false;
  // Both names compare without regard to case; a null or empty driver is accepted.
  return driver == nullptr || *driver == 0 || strcasecmp(driver, VirtualPrinterDriver) == 0;
}

void FillDefaultDevMode(DEVMODEA* mode) {
  // Zeroing first leaves every unset field at 0. Copying at most size - 1 bytes keeps the last
  // byte of dmDeviceName zero, so the name stays terminated.
  memset(mode, 0, sizeof(DEVMODEA));
  strncpy(reinterpret_cast<char*>(mode->dmDeviceName), VirtualPrinterName, sizeof(mode->dmDeviceName) - 1);
  mode->dmSpecVersion = DM_SPECVERSION;
  mode->dmSize = sizeof(DEVMODEA);
  mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION;
  mode->dmOrientation = DMORIENT_PORTRAIT;
  mode->dmPaperSize = DMPAPER_LETTER;
  mode->dmCopies = 1;
  const PrinterGeometry geometry;
  mode->dmPrintQuality = static_cast<short>(geometry.dotsPerInch);
  mode->dmYResolution = static_cast<short>(geometry.dotsPerInch);
}

int PrinterDeviceCaps(const PrinterGeometry& geometry, int index) {
  // Millimetres of a length in dots, rounded.
  auto millimetres = [&](int dots) { return (dots * 254 + geometry.dotsPerInch * 5) / (geometry.dotsPerInch * 10); };
  switch (index) {
    case HORZRES:
      return geometry.PrintableWidth();
    case VERTRES:
      return geometry.PrintableHeight();
    case HORZSIZE:
      return millimetres(geometry.PrintableWidth());
    case VERTSIZE:
      return millimetres(geometry.PrintableHeight());
    case LOGPIXELSX:
    case LOGPIXELSY:
      return geometry.dotsPerInch;
    case PHYSICALWIDTH:
      return geometry.physicalWidth;
    case PHYSICALHEIGHT:
      return geometry.physicalHeight;
    case PHYSICALOFFSETX:
      return geometry.offsetX;
    case PHYSICALOFFSETY:
      return geometry.offsetY;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      // -1 is what GetDeviceCaps reports for a device of more than 8 bits per pixel.
      return -1;
    case TECHNOLOGY:
      return DT_RASPRINTER;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
  }
  // Any index the switch does not list gives 0.
  return 0;
}

PrinterContext::~PrinterContext() {
  // Only a context that still holds a job aborts it.
  if (job) AbortPrintJob(*job);
}

}  // namespace kwplatform
