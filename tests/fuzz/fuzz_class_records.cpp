// Feeds the class definition record reader arbitrary data blocks (placed as fixed_image.h says).
//
// Input: the data block; its first word is the offset of the record to read.
#include <cstdint>
#include <cstring>

#include "core/image_classes.h"
#include "tests/fuzz/fixed_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  ImageMemory image;
  if (size < 4 || !fuzzimage::PlaceImage(input, size, &image)) return 0;
  uint32_t recordOffset;
  memcpy(&recordOffset, input, 4);
  ClassDefinition definition;
  const char* problem = nullptr;
  ReadClassDefinition(image, static_cast<uint32_t>(fuzzimage::DataAddress) + recordOffset, &definition, &problem);
  return 0;
}
