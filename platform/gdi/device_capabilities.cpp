// GetDeviceCaps, and the contexts that CreateDCA and CreateICA make: the display's and the
// virtual printer's. Every display context reports the screen: 32-bit colour at 96 pixels per
// logical inch; printer contexts report the printer's page.
#include <strings.h>

#include "platform/display/screen.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/virtual_printer.h"

namespace kwplatform {

namespace {

constexpr int PixelsPerInch = 96;

int Millimetres(int pixels) { return (pixels * 254 + PixelsPerInch * 5) / (PixelsPerInch * 10); }

bool IsDisplay(LPCSTR driver, LPCSTR device) {
  return (driver && strcasecmp(driver, "DISPLAY") == 0) || (!driver && device && strcasecmp(device, "DISPLAY") == 0);
}

// A context of the virtual printer with the geometry the device mode asks for.
HDC NewPrinterContext(DeviceContextKind kind, const DEVMODEA* mode) {
  auto context = std::make_shared<DeviceContext>();
  context->kind = kind;
  context->printer = std::make_shared<PrinterContext>();
  context->printer->geometry = PrinterGeometryFor(mode);
  return AddDeviceContext(std::move(context));
}

}  // namespace

}  // namespace kwplatform

using namespace kwplatform;

extern "C" {

int WINAPI GetDeviceCaps(HDC dc, int index) {
  std::shared_ptr<DeviceContext> context = FindDeviceContext(dc);
  if (!context) return 0;
  if (context->printer) return PrinterDeviceCaps(context->printer->geometry, index);
  const ScreenSize screen = ScreenDimensions();
  switch (index) {
    case HORZRES:
      return screen.width;
    case VERTRES:
      return screen.height;
    case HORZSIZE:
      return Millimetres(screen.width);
    case VERTSIZE:
      return Millimetres(screen.height);
    case LOGPIXELSX:
    case LOGPIXELSY:
      return PixelsPerInch;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;  // more than a palette holds
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
  }
  return 0;  // palettes, printer page sizes and offsets: none on a display
}

// The display context draws on the screen the window system composes, as GetDC(0) does, but
// belongs to its caller until DeleteDC. A printer context draws on the page between StartPage
// and EndPage; the output port is not used (pages are captured).
HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode) {
  (void)port;
  if (NamesVirtualPrinter(driver, device)) return NewPrinterContext(DeviceContextKind::Printer, mode);
  if (!IsDisplay(driver, device)) return nullptr;
  HDC dc = GetDC(nullptr);
  std::shared_ptr<DeviceContext> context = FindDeviceContext(dc);
  if (!context) return nullptr;
  context->kind = DeviceContextKind::Display;
  context->window = nullptr;
  return dc;
}

HDC WINAPI CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode) {
  (void)port;
  if (NamesVirtualPrinter(driver, device)) return NewPrinterContext(DeviceContextKind::Information, mode);
  if (!IsDisplay(driver, device)) return nullptr;
  auto context = std::make_shared<DeviceContext>();
  context->kind = DeviceContextKind::Information;
  return AddDeviceContext(std::move(context));
}

}  // extern "C"
