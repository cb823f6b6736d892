// The resources of a PE32 file: the tree of types, names and languages in its resource
// directory, read from the file's bytes. Portable and bounds-checked like the rest of the PE
// reader, so the host build tests and fuzzes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/pe_image.h"

namespace kwplatform {

// A resource type or name: an integer id, or a string compared without regard to ASCII case,
// as FindResourceA compares them.
struct PeResourceKey {
  uint16_t id = 0;
  std::string name;  // used when not empty

  static PeResourceKey Id(uint16_t id) { return {id, {}}; }
  static PeResourceKey Name(std::string name) { return {0, std::move(name)}; }
};

enum class PeResourceLookup { Found, Missing, Malformed };

// Where a resource's bytes lie in the file.
struct PeResource {
  uint32_t fileOffset = 0;
  uint32_t size = 0;
};

// The resource of this type and name in the first language the file lists for it.
PeResourceLookup FindPeResource(std::span<const uint8_t> file, const PeImageInfo& info, const PeResourceKey& type,
                                const PeResourceKey& name, PeResource& found);

// The integer ids under which resources of a type are stored, ascending; string names are left
// out. Empty when there are none or the tree is damaged.
std::vector<uint16_t> PeResourceIds(std::span<const uint8_t> file, const PeImageInfo& info, const PeResourceKey& type);

// The bytes of a resource found in file (always within it).
inline std::span<const uint8_t> PeResourceBytes(std::span<const uint8_t> file, const PeResource& resource) {
  return file.subspan(resource.fileOffset, resource.size);
}

}  // namespace kwplatform
