#include "graphics/bmp_reader.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr size_t FileHeaderSize = 14;
// Files larger than this are not pictures this engine loads.
constexpr long MaximumFileSize = 512L << 20;

uint32_t Little32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Bit-field masks equal to the plain layout of their depth: such a file reads as BI_RGB.
bool StandardBitFields(const BITMAPINFOHEADER& header, const uint8_t* masks, size_t available) {
  if (available < 12) return false;
  const uint32_t red = Little32(masks), green = Little32(masks + 4), blue = Little32(masks + 8);
  if (header.biBitCount == 16) return red == 0x7C00 && green == 0x03E0 && blue == 0x001F;
  if (header.biBitCount == 32) return red == 0xFF0000 && green == 0xFF00 && blue == 0xFF;
  return false;
}

}  // namespace

bool ParseBitmapFile(const uint8_t* bytes, size_t size, BitmapFileLayout* layout) {
  if (bytes == nullptr || size < FileHeaderSize + sizeof(BITMAPINFOHEADER)) return false;
  if (bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint32_t pixelOffset = Little32(bytes + 10);
  if (pixelOffset > size || pixelOffset < FileHeaderSize + sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  memcpy(&header, bytes + FileHeaderSize, sizeof header);
  if (header.biSize < sizeof header || header.biSize > pixelOffset - FileHeaderSize) return false;
  const int bits = header.biBitCount;
  if (header.biPlanes != 1 || !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
    return false;
  const size_t afterHeader = FileHeaderSize + header.biSize;
  if (header.biCompression == BI_BITFIELDS) {
    // The masks follow a 40-byte header, and are part of the larger headers.
    const size_t masks = header.biSize == sizeof header ? afterHeader : FileHeaderSize + sizeof header;
    if (!StandardBitFields(header, bytes + masks, pixelOffset - masks)) return false;
    header.biCompression = BI_RGB;
  } else if (header.biCompression != BI_RGB) {
    return false;
  }
  const int64_t width = header.biWidth;
  const int64_t height = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
  if (width <= 0 || height <= 0 || width * height > MaximumBitmapPixels) return false;
  if (bits <= 8) {
    // The table the platform reads after the header must lie before the pixels.
    const uint64_t most = uint64_t{1} << bits;
    const uint64_t entries = header.biClrUsed != 0 && header.biClrUsed < most ? header.biClrUsed : most;
    if (afterHeader + entries * sizeof(RGBQUAD) > pixelOffset) return false;
  }
  const int64_t bytesPerRow = (width * bits + 31) / 32 * 4;
  if (bytesPerRow * height > static_cast<int64_t>(size - pixelOffset)) return false;
  layout->header = header;
  layout->info = reinterpret_cast<const BITMAPINFO*>(bytes + FileHeaderSize);
  layout->infoSize = pixelOffset - FileHeaderSize;
  layout->pixels = bytes + pixelOffset;
  return true;
}

HBITMAP BitmapFromFileBytes(const uint8_t* bytes, size_t size) {
  BitmapFileLayout layout;
  if (!ParseBitmapFile(bytes, size, &layout)) return nullptr;
  // The header and table are copied out so that the platform reads an aligned structure with
  // the header's compression as this reader understood it.
  std::vector<uint8_t> info(layout.infoSize);
  memcpy(info.data(), layout.info, layout.infoSize);
  memcpy(info.data(), &layout.header, sizeof layout.header);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &layout.header, CBM_INIT, layout.pixels,
                                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HBITMAP LoadBitmapFile(const char* path) {
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return nullptr;
  HBITMAP bitmap = nullptr;
  const LONG size = _llseek(file, 0, FILE_END);
  if (size > 0 && size <= MaximumFileSize && _llseek(file, 0, FILE_BEGIN) == 0) {
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    if (bytes && _hread(file, bytes.get(), size) == size) bitmap = BitmapFromFileBytes(bytes.get(), static_cast<size_t>(size));
  }
  _lclose(file);
  return bitmap;
}
