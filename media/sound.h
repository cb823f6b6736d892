// Sound: plays the sound file it refers to through the system, without waiting.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// Fields after the object header: the project item's stored word, then the folder item of the
// file it plays (nil when it refers to none). No engine service makes a Sound from a file;
// whatever makes one stores the folder item here, with a reference of its own.
struct SoundObject {
  RuntimeObject header;
  uint32_t word;
  RuntimeObject* file;
};

#if defined(__i386__)
static_assert(sizeof(SoundObject) == 32);
#endif

void RegisterSoundClass();

extern "C" void soundPlay(RuntimeObject* sound);
