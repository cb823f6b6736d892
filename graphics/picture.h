// The Picture class: the language's image object over a PictureImage, made empty in memory,
// loaded from a file or built from a picture stored in the application image.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

class PictureImage;

// Fields after the object header, in this order (36 bytes with it in the 32-bit engine).
struct PictureObject {
  RuntimeObject header;
  int32_t transparent;     // non-zero: white is see-through when drawn
  PictureImage* image;     // one reference held
  RuntimeObject* graphics;  // the cached Graphics object, made on first request
};

#if defined(__i386__)
static_assert(sizeof(PictureObject) == 36);
#endif

inline PictureObject* AsPicture(RuntimeObject* object) { return reinterpret_cast<PictureObject*>(object); }

// Defines "Picture" and "RGBSurface" with their members, and builds the images of the pictures
// stored in the application image at start-up.
void RegisterPictureClasses();

// A new Picture (one reference, for the caller) that takes the caller's reference to image;
// nil when image is null.
RuntimeObject* NewPicture(PictureImage* image);

// The picture's image, or null for nil or a picture without one.
PictureImage* PictureImageOf(RuntimeObject* picture);

// Loads image number index (1 for the first) of a file at a Windows path: ".bmp" files through
// the engine's reader. Nil when the file cannot be read as a picture.
RuntimeObject* LoadPictureFile(const char* path, int32_t index);
