// An application image for fuzzers: the input becomes the data block at a fixed address, so that
// the words of a seed can hold real addresses into it, beside a code block at another fixed
// address. The rest of each mapping is poisoned, so that any read past the input is caught.
#pragma once

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/image_reader.h"

namespace fuzzimage {

constexpr uintptr_t DataAddress = 0x10000000;
constexpr uintptr_t CodeAddress = 0x20000000;
constexpr size_t MappingSize = 1 << 20;
constexpr uint32_t CodeSize = 4096;

inline uint8_t* MapFixed(uintptr_t address) {
  void* mapped = mmap(reinterpret_cast<void*>(address), MappingSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  return mapped == MAP_FAILED ? nullptr : static_cast<uint8_t*>(mapped);
}

// The image whose data block holds the bytes; false when they do not fit or the blocks could not
// be mapped.
inline bool PlaceImage(const uint8_t* bytes, size_t size, ImageMemory* image) {
  static uint8_t* data = MapFixed(DataAddress);
  static uint8_t* code = MapFixed(CodeAddress);
  if (data == nullptr || code == nullptr || size > MappingSize) return false;
  ASAN_UNPOISON_MEMORY_REGION(data, MappingSize);
  if (size > 0) memcpy(data, bytes, size);
  ASAN_POISON_MEMORY_REGION(data + size, MappingSize - size);
  *image = ImageMemory{data, static_cast<uint32_t>(size), code, CodeSize};
  return true;
}

}  // namespace fuzzimage
