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

// Checks the header at info, whose information (header, masks, colour table) may take up to
// available bytes, and gives it with plain-layout masks as BI_RGB, and the offset from info
// where its colour table starts.
bool ReadInfoHeader(const uint8_t* info, size_t available, BITMAPINFOHEADER* header, size_t* tableOffset) {
  if (available < sizeof *header) return false;
  memcpy(header, info, sizeof *header);
  if (header->biSize < sizeof *header || header->biSize > available) return false;
  const int bits = header->biBitCount;
  if (header->biPlanes != 1 ||
      !(bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
    return false;
  *tableOffset = header->biSize;
  if (header->biCompression == BI_BITFIELDS) {
    // The masks follow a 40-byte header, and are part of the larger headers: at offset 40 either way.
    if (!StandardBitFields(*header, info + sizeof *header, available - sizeof *header)) return false;
    if (header->biSize == sizeof *header) *tableOffset += 12;
    header->biCompression = BI_RGB;
  } else if (header->biCompression != BI_RGB) {
    return false;
  }
  const int64_t width = header->biWidth;
  const int64_t height = header->biHeight < 0 ? -static_cast<int64_t>(header->biHeight) : header->biHeight;
  return width > 0 && height > 0 && width * height <= MaximumBitmapPixels;
}

// Whether the rows of the header's size fit in available bytes.
bool RowsFit(const BITMAPINFOHEADER& header, uint64_t available) {
  const int64_t height = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
  const int64_t bytesPerRow = (static_cast<int64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
  return static_cast<uint64_t>(bytesPerRow * height) <= available;
}

}  // namespace

bool ParseBitmapFile(const uint8_t* bytes, size_t size, BitmapFileLayout* layout) {
  if (bytes == nullptr || size < FileHeaderSize + sizeof(BITMAPINFOHEADER)) return false;
  if (bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint32_t pixelOffset = Little32(bytes + 10);
  if (pixelOffset > size || pixelOffset < FileHeaderSize + sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  size_t tableOffset;
  if (!ReadInfoHeader(bytes + FileHeaderSize, pixelOffset - FileHeaderSize, &header, &tableOffset)) return false;
  const int bits = header.biBitCount;
  if (bits <= 8) {
    // The table the platform reads after the header must lie before the pixels.
    const uint64_t most = uint64_t{1} << bits;
    const uint64_t entries = header.biClrUsed != 0 && header.biClrUsed < most ? header.biClrUsed : most;
    if (FileHeaderSize + header.biSize + entries * sizeof(RGBQUAD) > pixelOffset) return false;
  }
  if (!RowsFit(header, size - pixelOffset)) return false;
  layout->header = header;
  layout->info = reinterpret_cast<const BITMAPINFO*>(bytes + FileHeaderSize);
  layout->infoSize = pixelOffset - FileHeaderSize;
  layout->pixels = bytes + pixelOffset;
  return true;
}

bool ParsePackedBitmap(const uint8_t* bytes, size_t size, PackedBitmapLayout* layout) {
  BITMAPINFOHEADER header;
  size_t tableOffset;
  if (bytes == nullptr || !ReadInfoHeader(bytes, size, &header, &tableOffset)) return false;
  const int bits = header.biBitCount;
  const uint64_t full = bits <= 8 ? uint64_t{1} << bits : 0;
  const uint64_t entries = header.biClrUsed != 0 ? header.biClrUsed : full;
  const uint64_t pixelOffset = tableOffset + entries * sizeof(RGBQUAD);
  if (pixelOffset > size || !RowsFit(header, size - pixelOffset)) return false;
  header.biSize = sizeof header;
  header.biClrUsed = static_cast<DWORD>(entries < full ? entries : full);
  layout->header = header;
  layout->colourTable = bytes + tableOffset;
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

HBITMAP BitmapFromPackedBytes(const uint8_t* bytes, size_t size) {
  PackedBitmapLayout layout;
  if (!ParsePackedBitmap(bytes, size, &layout)) return nullptr;
  // The header and its table, copied out so that the platform reads an aligned structure in the
  // form this reader checked.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + layout.header.biClrUsed * sizeof(RGBQUAD));
  memcpy(info.data(), &layout.header, sizeof layout.header);
  memcpy(info.data() + sizeof layout.header, layout.colourTable, info.size() - sizeof layout.header);
  const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
  // The section is selected into a memory context compatible with the screen and the rows are
  // copied into it one to one.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(memory, bitmapInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (section != nullptr) {
    HGDIOBJ previous = SelectObject(memory, section);
    const int width = layout.header.biWidth;
    const int height = layout.header.biHeight < 0 ? -layout.header.biHeight : layout.header.biHeight;
    StretchDIBits(memory, 0, 0, width, height, 0, 0, width, height, layout.pixels, bitmapInfo, DIB_RGB_COLORS, SRCCOPY);
    SelectObject(memory, previous);
  }
  DeleteDC(memory);
  return section;
}

HBITMAP LoadBitmapFile(const char* path) {
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return nullptr;
  HBITMAP bitmap = nullptr;
  const LONG size = _llseek(file, 0, FILE_END);
  if (size > 0 && size <= MaximumFileSize && _llseek(file, 0, FILE_BEGIN) == 0) {
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    if (bytes && _hread(file, bytes.get(), size) == size)
      bitmap = BitmapFromFileBytes(bytes.get(), static_cast<size_t>(size));
  }
  _lclose(file);
  return bitmap;
}
