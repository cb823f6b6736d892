#include "graphics/printer_device.h"

#include "graphics/drawing_device.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_services.h"

namespace {

// The page of a printer context, in points; its next page ends the page and starts another.
class PrinterDevice : public DrawingDevice {
 public:
  PrinterDevice(HDC dc, int32_t width, int32_t height) : dc_(dc), width_(width), height_(height) {}

  void BeginDeviceDrawing() override {}
  void EndDeviceDrawing() override {}
  HDC BorrowDC(uint32_t* token) override {
    *token = 0;
    return dc_;
  }
  void ReturnDC(HDC, uint32_t) override {}
  int16_t DeviceLeft() const override { return 0; }
  int16_t DeviceTop() const override { return 0; }
  int32_t DeviceWidth() const override { return width_; }
  int32_t DeviceHeight() const override { return height_; }

  void NextPage() override {
    EndPage(dc_);
    StartPage(dc_);
  }

  // The job is complete once the document ends here.
  void DestroyDevice() override {
    EndPage(dc_);
    EndDoc(dc_);
    DeleteDC(dc_);
    delete this;
  }

 private:
  HDC dc_;
  int32_t width_;
  int32_t height_;
};

}  // namespace

RuntimeObject* OpenPrintJob(HDC dc) {
  if (dc == nullptr) return nullptr;
  const int dotsX = GetDeviceCaps(dc, LOGPIXELSX);
  const int dotsY = GetDeviceCaps(dc, LOGPIXELSY);
  const int physicalWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
  const int physicalHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
  // A context without a page (not a printer's) cannot print.
  if (dotsX <= 0 || dotsY <= 0 || physicalWidth <= 0 || physicalHeight <= 0) {
    DeleteDC(dc);
    return nullptr;
  }
  const int32_t width = physicalWidth * 72 / dotsX;
  const int32_t height = physicalHeight * 72 / dotsY;
  // The application draws in points: the page's points stretched over its dots.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, width, height, nullptr);
  SetViewportExtEx(dc, physicalWidth, physicalHeight, nullptr);
  SetTextAlign(dc, TA_BASELINE);
  DOCINFOA document = {sizeof(DOCINFOA), "Document", nullptr, nullptr, 0};
  StartDocA(dc, &document);
  StartPage(dc);
  return NewGraphicsObject(NewDrawingPort(new PrinterDevice(dc, width, height), true));
}
