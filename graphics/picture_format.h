// The pixel layouts of pictures: bytes per row, the colour tables of the indexed depths, top-down
// DIB sections made with them, and the transparency mask that makes white see-through.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// Rows are padded to a multiple of 4 bytes.
int32_t PictureBytesPerRow(int32_t width, int depth);

// A top-down DIB section of the depth with the picture colour table of that depth (1: white,
// black; 2: white, light grey, grey, black; 4: sixteen greys from white; 8: the 6 x 6 x 6 cube,
// then black; none above 8), or with the black-and-white table of a mask. Null when the size or
// depth cannot be made.
HBITMAP MakePictureSection(int32_t width, int32_t height, int depth, uint8_t** bits);
HBITMAP MakeMaskSection(int32_t width, int32_t height, uint8_t** bits);

// Whether drawing at a depth may make white see-through.
bool DepthHasMask(int depth);

// Marks the white pixels of a top-down image in a mask (bit set: see-through) and makes them
// black in copy, which may be the pixels themselves. Every depth that DepthHasMask accepts.
void BuildWhiteMask(int depth, int32_t width, int32_t height, const uint8_t* pixels, uint8_t* copy,
                    int32_t bytesPerRow, uint8_t* mask, int32_t maskBytesPerRow);
