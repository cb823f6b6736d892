// The layer's one printer: a page printer with a fixed resolution, paper size and unprintable
// margin, so that page geometry is the same on every machine. Its pages are captured (see
// print_jobs.h) instead of reaching paper.
#pragma once

#include <memory>
#include <vector>

#include "platform/win32.h"

namespace kwplatform {

inline constexpr char VirtualPrinterDriver[] = "winspool";
inline constexpr char VirtualPrinterName[] = "KW Virtual Printer";
inline constexpr char VirtualPrinterPort[] = "FILE:";

// Letter paper (8.5 x 11 inches) at 150 dots per inch, with an unprintable margin of 1/6 inch
// on every side: a page is 612 x 792 points, its printable area starts 12 points in.
struct PrinterGeometry {
  int dotsPerInch = 150;
  int physicalWidth = 1275;
  int physicalHeight = 1650;
  int offsetX = 25;
  int offsetY = 25;

  // The printable area, which device coordinates cover: (0, 0) is its top left.
  int PrintableWidth() const { return physicalWidth - 2 * offsetX; }
  int PrintableHeight() const { return physicalHeight - 2 * offsetY; }
};

// The printers the layer offers, the default one first: today the virtual printer alone.
struct PrinterNames {
  const char* device;
  const char* driver;
  const char* port;
};
std::vector<PrinterNames> InstalledPrinters();

// The geometry a device mode asks for: portrait, or landscape when its orientation says so.
PrinterGeometry PrinterGeometryFor(const DEVMODEA* mode);

// Whether a driver and device name (as CreateDCA takes them) name the virtual printer: the
// device name must be the printer's; the driver may be its driver or absent.
bool NamesVirtualPrinter(LPCSTR driver, LPCSTR device);

// The printer's default settings: letter, portrait, one copy.
void FillDefaultDevMode(DEVMODEA* mode);

// GetDeviceCaps of a printer context; 0 for what a printer does not report.
int PrinterDeviceCaps(const PrinterGeometry& geometry, int index);

struct PrintJob;

// What a printer or printer information context knows beyond the common state.
struct PrinterContext {
  PrinterGeometry geometry;
  std::shared_ptr<PrintJob> job;  // the open document (StartDocA to EndDoc), or null
  PrinterContext() = default;
  PrinterContext(const PrinterContext&) = delete;
  PrinterContext& operator=(const PrinterContext&) = delete;
  // A context deleted with its document open leaves the job aborted, never complete.
  ~PrinterContext();
};

}  // namespace kwplatform
