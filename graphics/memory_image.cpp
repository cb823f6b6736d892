/*
 * Holds a picture as a top-down DIB section, filled white when made, that ports draw into through
 * a private device. One memory context is shared by count: AcquireDC creates it on the first call
 * and ReleaseDC deletes it on the last, so port borrows and internal draws can nest. Each port
 * borrow and return bumps a change count, and a transparent DrawPart rebuilds the mask only when
 * that count has moved since the last build.
 */
#include "graphics/memory_image.h"

#include "graphics/drawing_device.h"
#include "graphics/drawing_port.h"
#include "graphics/picture_format.h"

namespace {

// The device a picture's port draws on. Each port gets its own, holding a reference to the
// image, so that a Graphics object kept after its picture is gone still draws into live pixels.
class ImageDevice : public DrawingDevice {
 public:
  // The reference taken here is given back in DestroyDevice, which also deletes the device, so the
  // image outlives every port made over it.
  explicit ImageDevice(MemoryImage* image) : image_(image) { image_->AddReference(); }

  void BeginDeviceDrawing() override {}
  void EndDeviceDrawing() override {}
  // The token is always 0 and ReturnDC ignores it; each borrow needs a matching return, or the
  // shared context is never deleted.
  HDC BorrowDC(uint32_t* token) override {
    *token = 0;
    // Whatever the port draws from now on changes the pixels the mask was made from.
    image_->NoteChange();
    return image_->AcquireDC();
  }
  // Counting again on return means a mask built while the context was lent out is seen as stale
  // afterwards.
  void ReturnDC(HDC, uint32_t) override {
    image_->NoteChange();
    image_->ReleaseDC();
  }
  // The image is the whole device, so Graphics coordinates are pixel coordinates.
  int16_t DeviceLeft() const override { return 0; }
  int16_t DeviceTop() const override { return 0; }
  int32_t DeviceWidth() const override { return Extent().first; }
  int32_t DeviceHeight() const override { return Extent().second; }
  void DestroyDevice() override {
    image_->Release();
    delete this;
  }

 private:
  std::pair<int32_t, int32_t> Extent() const {
    int32_t width = 0, height = 0;
    image_->Size(&width, &height);
    return {width, height};
  }

  MemoryImage* image_;
};

}  // namespace

MemoryImage* MemoryImage::Create(int32_t width, int32_t height, int depth) {
  uint8_t* pixels = nullptr;
  HBITMAP bitmap = MakePictureSection(width, height, depth, &pixels);
  if (bitmap == nullptr) return nullptr;
  auto* image = new MemoryImage();
  image->width_ = width;
  image->height_ = height;
  image->depth_ = depth;
  image->bitmap_ = bitmap;
  image->pixels_ = pixels;
  image->bytesPerRow_ = PictureBytesPerRow(width, depth);
  // The acquire and release around the fill bring the user count back to 0, so no context is kept
  // until a port or a draw needs one.
  HDC dc = image->AcquireDC();
  const RECT all = {0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  image->ReleaseDC();
  return image;
}

MemoryImage::~MemoryImage() {
  if (dc_) {
    SelectObject(dc_, previousBitmap_);
    DeleteDC(dc_);
  }
  DeleteObject(bitmap_);
  if (mask_) DeleteObject(mask_);
  if (maskedCopy_) DeleteObject(maskedCopy_);
}

// Only a request at the image's own depth gets the live pixel memory; other depths go to the base
// class.
bool MemoryImage::PixelBuffer(int depth, uint8_t** pixels, int32_t* bytesPerRow) {
  if (depth != depth_) return PictureImage::PixelBuffer(depth, pixels, bytesPerRow);
  *pixels = pixels_;
  *bytesPerRow = bytesPerRow_;
  return true;
}

void MemoryImage::Size(int32_t* width, int32_t* height) const {
  *width = width_;
  *height = height_;
}

HDC MemoryImage::AcquireDC() {
  if (dcUsers_++ == 0) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    previousBitmap_ = SelectObject(dc_, bitmap_);
    // Text drawn into the image is placed with its baseline at the given y.
    SetTextAlign(dc_, TA_BASELINE);
  }
  return dc_;
}

void MemoryImage::ReleaseDC() {
  if (dcUsers_ == 0 || --dcUsers_ > 0) return;
  SelectObject(dc_, previousBitmap_);
  DeleteDC(dc_);
  dc_ = nullptr;
}

void MemoryImage::BuildMask() {
  if (mask_ && maskChanges_ == changes_) return;
  uint8_t* maskBits = nullptr;
  uint8_t* copyBits = nullptr;
  if (!mask_) mask_ = MakeMaskSection(width_, height_, &maskBits);
  if (!maskedCopy_) maskedCopy_ = MakePictureSection(width_, height_, depth_, &copyBits);
  // If either bitmap cannot be made, maskChanges_ is left as it was, so DrawPart falls back to an
  // opaque draw and a later call tries again.
  if (!mask_ || !maskedCopy_) return;
  DIBSECTION section;
  if (!maskBits && GetObjectA(mask_, sizeof section, &section)) maskBits = static_cast<uint8_t*>(section.dsBm.bmBits);
  if (!copyBits && GetObjectA(maskedCopy_, sizeof section, &section))
    copyBits = static_cast<uint8_t*>(section.dsBm.bmBits);
  BuildWhiteMask(depth_, width_, height_, pixels_, copyBits, bytesPerRow_, maskBits, PictureBytesPerRow(width_, 1));
  maskChanges_ = changes_;
}

void MemoryImage::DrawPart(HDC dc, PortRect source, PortRect destination, bool transparent) {
  const BlitRectangles area = BlitRectanglesOf(source, destination);
  if (transparent && DepthHasMask(depth_)) {
    BuildMask();
    if (mask_ && maskedCopy_) {
      DrawMasked(dc, mask_, maskedCopy_, area);
      return;
    }
  }
  HDC own = AcquireDC();
  DrawOpaque(dc, own, area);
  ReleaseDC();
}

DrawingPort* MemoryImage::MakePort() { return NewDrawingPort(new ImageDevice(this), true); }

void MemoryImage::SetMultiImage(const char* path, int32_t count) {
  path_ = path ? path : "";
  imageCount_ = count;
}

// With one image or none, false is returned and the outputs are left as they were.
bool MemoryImage::MultiImage(std::string* path, int32_t* count) const {
  if (imageCount_ <= 1) return false;
  *path = path_;
  *count = imageCount_;
  return true;
}
