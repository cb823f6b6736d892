// The picture, RGB surface and picture-drawing services that application code calls.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

extern "C" {
RuntimeObject* newPicture(int32_t width, int32_t height, int32_t depth);
int32_t pictureWidthGetter(RuntimeObject* picture, int32_t parameter);
int32_t pictureHeightGetter(RuntimeObject* picture, int32_t parameter);
RuntimeObject* pictureGraphicsGetter(RuntimeObject* picture, int32_t parameter);
int32_t pictureTransparentGetter(RuntimeObject* picture, int32_t parameter);
void pictureTransparentSetter(RuntimeObject* picture, int32_t parameter, int32_t transparent);
int32_t pictureImageCountGetter(RuntimeObject* picture, int32_t parameter);
RuntimeObject* pictureIndexedImage(RuntimeObject* picture, int32_t index);
// Gives nil unless the picture holds 32-bit pixels. Otherwise the surface keeps a lock on the
// picture.
RuntimeObject* pictureRGBSurfaceGetter(RuntimeObject* picture, int32_t parameter);
// Outside the surface, the getter gives 0 and the setter does nothing. The getter drops the fourth
// byte of the pixel.
int32_t rgbSurfaceGetPixel(RuntimeObject* surface, int32_t x, int32_t y);
void rgbSurfaceSetPixel(RuntimeObject* surface, int32_t x, int32_t y, int32_t color);
// Any argument equal to -10000 counts as omitted. An omitted width or height makes the destination
// the picture's size, and an omitted source size takes the destination's size.
void RuntimeGraphicsDrawPicture(RuntimeObject* graphics, RuntimeObject* picture, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                                int32_t sourceHeight);
RuntimeObject* FolderItemOpenImage(RuntimeObject* item);
}
