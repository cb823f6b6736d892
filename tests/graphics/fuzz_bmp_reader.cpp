// Arbitrary bytes as a ".bmp" file, as a packed bitmap (the clipboard's form) and as a picture
// stored in the application image: each is refused or drawn, never read outside its bytes.
#include <cstddef>
#include <cstdint>

#include "graphics/bmp_reader.h"
#include "graphics/described_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (HBITMAP bitmap = BitmapFromFileBytes(data, size)) {
    BITMAP description;
    GetObjectA(bitmap, sizeof description, &description);
    DeleteObject(bitmap);
  }
  if (HBITMAP section = BitmapFromPackedBytes(data, size)) DeleteObject(section);
  // The stored picture draws into a small 32-bit target through the same code pictures use.
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(dc, target);
  auto* image = new DescribedImage(data, static_cast<uint32_t>(size));
  image->DrawWhole(dc, PortRect{0, 0, 8, 8}, true);
  image->DrawWhole(dc, PortRect{0, 0, 8, 8}, false);
  image->Release();
  SelectObject(dc, previous);
  DeleteObject(target);
  DeleteDC(dc);
  return 0;
}
