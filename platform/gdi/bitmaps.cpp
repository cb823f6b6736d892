// Device-dependent bitmaps and DIB sections. A device bitmap is 32 bits per pixel. A DIB section
// keeps its pixels in memory the application addresses directly, in the layout of its depth (1,
// 2, 4, 8, 16, 24 or 32 bits per pixel), and GDI draws on that same memory (see Surface).
#include <cstring>
#include <new>

#include "platform/gdi/device_context.h"

namespace kwplatform {

namespace {

// Larger bitmaps are refused rather than risking the 32-bit address space.
constexpr long long MaximumPixels = 1LL << 26;

bool AcceptableSize(long long width, long long height) {
  return width > 0 && height > 0 && width * height <= MaximumPixels;
}

HBITMAP AddBitmap(BitmapObject bitmap) {
  GdiObject object;
  object.value = std::move(bitmap);
  return static_cast<HBITMAP>(AddGdiObject(std::move(object)));
}

// The layout a BITMAPINFO describes: size, depth, row order and colour table.
struct DibFormat {
  long long width = 0;
  long long height = 0;
  bool topDown = false;
  int bitsPerPixel = 0;
  long long bytesPerRow = 0;
  std::vector<uint32_t> colorTable;  // pixels 0x00RRGGBB
};

bool SupportedDepth(int bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// False for what this layer cannot draw: compressed or bit-field formats, palette-index colour
// tables, sizes beyond MaximumPixels.
bool ReadDibFormat(const BITMAPINFOHEADER& header, const BITMAPINFO* info, UINT usage, DibFormat* format) {
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biCompression != BI_RGB ||
      !SupportedDepth(header.biBitCount))
    return false;
  format->width = header.biWidth;
  format->topDown = header.biHeight < 0;
  format->height = format->topDown ? -static_cast<long long>(header.biHeight) : header.biHeight;
  if (!AcceptableSize(format->width, format->height)) return false;
  format->bitsPerPixel = header.biBitCount;
  format->bytesPerRow = (format->width * format->bitsPerPixel + 31) / 32 * 4;
  if (format->bitsPerPixel > 8) return true;
  if (usage != DIB_RGB_COLORS || info == nullptr) return false;
  const size_t most = size_t{1} << format->bitsPerPixel;
  const size_t count = header.biClrUsed != 0 && header.biClrUsed < most ? header.biClrUsed : most;
  const auto* table = reinterpret_cast<const uint8_t*>(info) + header.biSize;
  for (size_t index = 0; index < count; index++) {
    RGBQUAD entry;
    memcpy(&entry, table + index * sizeof(RGBQUAD), sizeof entry);
    format->colorTable.push_back(static_cast<uint32_t>(entry.rgbRed) << 16 | entry.rgbGreen << 8 | entry.rgbBlue);
  }
  return true;
}

// A surface over packed rows at bits in the format's layout (the first row in memory is the
// bottom one unless the format is top-down).
void ViewRows(const DibFormat& format, uint8_t* bits, Surface* surface) {
  surface->width = static_cast<int>(format.width);
  surface->height = static_cast<int>(format.height);
  surface->bitsPerPixel = format.bitsPerPixel;
  surface->colorTable = format.colorTable;
  const long step = static_cast<long>(format.bytesPerRow);
  uint8_t* first = format.topDown ? bits : bits + (format.height - 1) * step;
  if (format.bitsPerPixel == 32) {
    surface->rowZero = reinterpret_cast<uint32_t*>(first);
    surface->rowStep = format.topDown ? step / 4 : -step / 4;
  } else {
    surface->byteRowZero = first;
    surface->byteRowStep = format.topDown ? step : -step;
  }
}

}  // namespace

}  // namespace kwplatform

using namespace kwplatform;

extern "C" {

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!FindDeviceContext(dc) || width < 0 || height < 0) return nullptr;
  // A zero size makes the smallest bitmap, as Win32 does.
  if (width == 0 || height == 0) width = height = 1;
  if (!AcceptableSize(width, height)) return nullptr;
  BitmapObject bitmap;
  try {
    bitmap.surface = Surface::Make(width, height, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return AddBitmap(std::move(bitmap));
}

HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, VOID** bits, HANDLE section, DWORD offset) {
  (void)dc;  // the format comes from the header alone
  (void)offset;
  if (bits) *bits = nullptr;
  DibFormat format;
  if (!info || usage > DIB_PAL_COLORS || section != nullptr || !ReadDibFormat(info->bmiHeader, info, usage, &format))
    return nullptr;

  BitmapObject bitmap;
  bitmap.isDibSection = true;
  bitmap.bitsPerPixel = format.bitsPerPixel;
  bitmap.bytesPerRow = static_cast<int>(format.bytesPerRow);
  bitmap.dibHeader = info->bmiHeader;
  bitmap.dibHeader.biSize = sizeof(BITMAPINFOHEADER);
  bitmap.dibHeader.biSizeImage = static_cast<DWORD>(format.bytesPerRow * format.height);
  const size_t words = static_cast<size_t>(format.bytesPerRow * format.height / 4);
  bitmap.dibBits.reset(new (std::nothrow) uint32_t[words]);
  if (!bitmap.dibBits) return nullptr;
  memset(bitmap.dibBits.get(), 0, words * sizeof(uint32_t));
  auto surface = std::make_shared<Surface>();
  ViewRows(format, reinterpret_cast<uint8_t*>(bitmap.dibBits.get()), surface.get());
  bitmap.surface = std::move(surface);
  void* pixels = bitmap.dibBits.get();
  HBITMAP handle = AddBitmap(std::move(bitmap));
  if (handle && bits) *bits = pixels;
  return handle;
}

// A 32-bit device bitmap of the header's size, filled from packed DIB bits when CBM_INIT asks
// for it. The caller vouches that bits hold the rows the header describes.
HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const VOID* bits,
                              const BITMAPINFO* info, UINT usage) {
  if (dc != nullptr && !FindDeviceContext(dc)) return nullptr;
  if (header == nullptr) return nullptr;
  const bool fill = (init & CBM_INIT) != 0;
  if (fill && (bits == nullptr || info == nullptr)) return nullptr;
  DibFormat format;
  if (!ReadDibFormat(*header, fill ? info : nullptr, fill ? usage : DIB_RGB_COLORS, &format)) {
    // Without initial bits only the size matters: the depth may be one this layer cannot draw.
    if (fill) return nullptr;
    format.width = header->biWidth;
    format.height = header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
    if (!AcceptableSize(format.width, format.height)) return nullptr;
  }
  BitmapObject bitmap;
  try {
    bitmap.surface = Surface::Make(static_cast<int>(format.width), static_cast<int>(format.height), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (fill) {
    Surface view;
    ViewRows(format, static_cast<uint8_t*>(const_cast<VOID*>(bits)), &view);
    Surface& target = *bitmap.surface;
    for (int y = 0; y < target.height; y++) {
      if (format.bitsPerPixel == 32) {
        // The caller's rows need not be word-aligned.
        memcpy(target.Row(y), view.Row(y), static_cast<size_t>(target.width) * 4);
        for (int x = 0; x < target.width; x++) target.Row(y)[x] &= 0x00FFFFFF;
        continue;
      }
      for (int x = 0; x < target.width; x++) target.Row(y)[x] = view.Read(x, y);
    }
  }
  return AddBitmap(std::move(bitmap));
}

}  // extern "C"
