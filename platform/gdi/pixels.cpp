// Single pixels. A pixel written reads back exactly on 24- and 32-bit surfaces; a DIB section of
// fewer bits holds the nearest colour it can, which SetPixel returns.
#include "platform/gdi/coordinate_mapping.h"
#include "platform/gdi/raster.h"

using namespace kwplatform;

extern "C" {

// The colour written, or CLR_INVALID (as COLORREF −1) when the point is clipped away.
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color) {
  std::shared_ptr<DeviceContext> context = FindDeviceContext(dc);
  if (!context) return CLR_INVALID;
  const POINT device = LogicalToDevice(context->state, {x, y});
  const RasterTarget target(*context);
  uint32_t written;
  if (!target.WritePixel(device.x, device.y, PixelFromColorRef(color & 0x00FFFFFF)) ||
      !target.ReadPixel(device.x, device.y, &written))
    return CLR_INVALID;
  return ColorRefFromPixel(written);
}

BOOL WINAPI SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
  std::shared_ptr<DeviceContext> context = FindDeviceContext(dc);
  if (!context) return CLR_INVALID;
  const POINT device = LogicalToDevice(context->state, {x, y});
  uint32_t pixel;
  return RasterTarget(*context).ReadPixel(device.x, device.y, &pixel) ? ColorRefFromPixel(pixel) : CLR_INVALID;
}

}  // extern "C"
