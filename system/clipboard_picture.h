// Pictures as the clipboard's device-independent bitmaps (CF_DIB): a packed header, colour
// table and rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/runtime_layout.h"

// A new Picture over a bitmap section made from a packed bitmap (one reference, for the caller);
// nil when the bytes are not a bitmap this engine draws.
RuntimeObject* PictureFromPackedBitmap(const uint8_t* bytes, size_t size);

// The packed bitmap of what a picture shows: a 40-byte header and bottom-up rows of 32 bits per
// pixel. Empty for nil, for a picture without an image, and for an image of no pixels.
std::vector<uint8_t> PackedBitmapOfPicture(RuntimeObject* picture);
