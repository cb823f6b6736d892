// The Screen class and the screen services: the one screen of the display, as a new object each
// time it is asked for.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// Fields after the object header (44 bytes with it in the 32-bit engine).
struct ScreenObject {
  RuntimeObject header;
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
  int32_t depth;
};

#if defined(__i386__)
static_assert(sizeof(ScreenObject) == 44);
#endif

void RegisterScreenClass();

extern "C" {
int32_t getScreenCount();
RuntimeObject* getScreen(int32_t index);
int32_t screenLeftGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenTopGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenWidthGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenHeightGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenDepthGetter(RuntimeObject* screen, int32_t parameter);
}
