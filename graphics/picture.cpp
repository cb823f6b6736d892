// Picture objects: the class, making pictures, their properties, and loading files.
#include "graphics/picture.h"

#include <cstring>
#include <string>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "files/folder_item.h"
#include "graphics/bitmap_image.h"
#include "graphics/bmp_reader.h"
#include "graphics/described_image.h"
#include "graphics/graphics_services.h"
#include "graphics/memory_image.h"
#include "graphics/picture_services.h"
#include "graphics/rgb_surface.h"
#include "loader/startup.h"
#include "media/quicktime_client.h"

namespace {

ClassRecord* pictureClass;

// Drops the picture's image reference and its cached Graphics reference; the Graphics object
// itself lives on while the application still holds it.
void FinalisePicture(RuntimeObject* object, ClassRecord*) {
  PictureObject* picture = AsPicture(object);
  if (picture->image) picture->image->Release();
  picture->image = nullptr;
  RuntimeObject* graphics = picture->graphics;
  picture->graphics = nullptr;
  RuntimeUnlockObject(graphics);
}

// A picture item of the application image: its image is built over the stored data.
void BuildStoredPictureImage(RuntimeObject* picture, const uint8_t* data, uint32_t available) {
  // Installed as the start-up hook by RegisterPictureClasses; a null picture is ignored.
  if (picture == nullptr) return;
  AsPicture(picture)->image = new DescribedImage(data, available);
}

bool HasBitmapExtension(const char* path) {
  const size_t length = strlen(path);
  // Compares the last four characters case-folded, so "PHOTO.BMP" matches and a name shorter than
  // four characters never does.
  return length >= 4 && CStringCompareFolded(path + length - 4, ".bmp") == 0;
}

// Depths a memory picture is made at; anything else makes a 32-bit picture.
int SupportedDepth(int32_t depth) {
  // For example 24 becomes 32 and 8 stays 8.
  switch (depth) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
      return depth;
  }
  return 32;
}

}  // namespace

void RegisterPictureClasses() {
  // The hook and the RGBSurface registration run on every call, before the early return; the class
  // is looked up by name first and defined only when absent, so repeated calls reuse one record.
  TheStartupHooks().buildPictureImage = BuildStoredPictureImage;
  RegisterRGBSurfaceClass();
  if (pictureClass) return;
  pictureClass = FindClassByName("Picture");
  if (pictureClass) return;
  pictureClass = DefineBuiltInClass("Picture", nullptr, sizeof(PictureObject), nullptr, FinalisePicture);
  const struct {
    const char* name;
    void* getter;
    void* setter;
  } properties[] = {
      {"Width", CodeAddress(&pictureWidthGetter), nullptr},
      {"Height", CodeAddress(&pictureHeightGetter), nullptr},
      {"Graphics", CodeAddress(&pictureGraphicsGetter), nullptr},
      {"Transparent", CodeAddress(&pictureTransparentGetter), CodeAddress(&pictureTransparentSetter)},
      {"RGBSurface", CodeAddress(&pictureRGBSurfaceGetter), nullptr},
      {"ImageCount", CodeAddress(&pictureImageCountGetter), nullptr},
  };
  // Only Transparent has a setter; the other properties are read-only.
  for (const auto& property : properties)
    AddProperty(pictureClass, property.name, nullptr, property.getter, property.setter, 0);
  AddMethod(pictureClass, "IndexedImage", CodeAddress(&pictureIndexedImage));
}

RuntimeObject* NewPicture(PictureImage* image) {
  if (image == nullptr) return nullptr;
  // Registers lazily, so pictures can be made before any explicit registration.
  RegisterPictureClasses();
  RuntimeObject* object = NewInstance(pictureClass);
  AsPicture(object)->image = image;
  return object;
}

PictureImage* PictureImageOf(RuntimeObject* picture) { return picture ? AsPicture(picture)->image : nullptr; }

// A bitmap file gives nil for an index above 1 and its image otherwise, including index 0; a null
// image from the reader also gives nil through NewPicture.
RuntimeObject* LoadPictureFile(const char* path, int32_t index) {
  if (path == nullptr) return nullptr;
  // Windows bitmaps load directly and hold one image each.
  if (HasBitmapExtension(path)) return index > 1 ? nullptr : NewPicture(BitmapImage::Create(LoadBitmapFile(path)));
  // Every other format needs the QuickTime client library, at least version 2.5. Importing
  // through it is not driven by this engine, so even with it present no picture results.
  if (!QuickTimeAvailable(QuickTimeMinimumVersion)) return nullptr;
  return nullptr;
}

extern "C" {

RuntimeObject* newPicture(int32_t width, int32_t height, int32_t depth) {
  // A bitmap that cannot be made gives nil; a request for depth 24 makes a 32-bit picture.
  return NewPicture(MemoryImage::Create(width, height, SupportedDepth(depth)));
}

int32_t pictureWidthGetter(RuntimeObject* picture, int32_t) {
  // A nil picture or one with no image reports 0.
  int32_t width = 0, height = 0;
  if (PictureImage* image = PictureImageOf(picture)) image->Size(&width, &height);
  return width;
}

int32_t pictureHeightGetter(RuntimeObject* picture, int32_t) {
  int32_t width = 0, height = 0;
  if (PictureImage* image = PictureImageOf(picture)) image->Size(&width, &height);
  return height;
}

// The picture's own Graphics object, made on first request over a port into its image; nil for
// images that cannot be drawn into.
RuntimeObject* pictureGraphicsGetter(RuntimeObject* picture, int32_t) {
  PictureImage* image = PictureImageOf(picture);
  if (image == nullptr) return nullptr;
  PictureObject* fields = AsPicture(picture);
  // Made once and cached; the slot keeps the reference from NewGraphicsObject until
  // FinalisePicture, and the lock gives the caller a second one.
  if (fields->graphics == nullptr) {
    DrawingPort* port = image->MakePort();
    // When the image cannot make a port, nothing is cached and the next request tries again.
    if (port == nullptr) return nullptr;
    fields->graphics = NewGraphicsObject(port);
  }
  RuntimeLockObject(fields->graphics);
  return fields->graphics;
}

int32_t pictureTransparentGetter(RuntimeObject* picture, int32_t) {
  return picture ? AsPicture(picture)->transparent : 0;
}

void pictureTransparentSetter(RuntimeObject* picture, int32_t, int32_t transparent) {
  if (picture) AsPicture(picture)->transparent = transparent;
}

int32_t pictureImageCountGetter(RuntimeObject* picture, int32_t) {
  PictureImage* image = PictureImageOf(picture);
  std::string path;
  // The count starts at 1 for images that report no multi-image file.
  int32_t count = 1;
  if (image) image->MultiImage(&path, &count);
  return count;
}

RuntimeObject* pictureIndexedImage(RuntimeObject* picture, int32_t index) {
  PictureImage* image = PictureImageOf(picture);
  if (image == nullptr) return nullptr;
  std::string path;
  int32_t count = 1;
  // Multi-image pictures reload the requested image from their file; any other picture, whatever
  // the index, gets a new Picture sharing the same image, with a reference added for it so that
  // each picture releases its own.
  if (image->MultiImage(&path, &count)) return LoadPictureFile(path.c_str(), index);
  image->AddReference();
  return NewPicture(image);
}

RuntimeObject* FolderItemOpenImage(RuntimeObject* item) {
  if (item == nullptr) return nullptr;
  RuntimeString* path = FolderItemPath(item);
  // The path is copied with its explicit length so LoadPictureFile gets a terminated string; the
  // first image is always loaded.
  const std::string text(StringCText(path), static_cast<size_t>(StringLength(path)));
  return LoadPictureFile(text.c_str(), 1);
}

}  // extern "C"
