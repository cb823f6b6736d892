// Feeds arbitrary bytes to the program file reader, then to everything that reads a program's
// resources: the resource tree, the version resource, the group icons and their images.
#include <cstdint>
#include <span>

#include "platform/kernel/embedded_resource.h"
#include "platform/kernel/pe_format.h"
#include "platform/kernel/pe_resources.h"
#include "platform/kernel/pe_version_info.h"
#include "platform/kernel/program_file.h"
#include "platform/user/icon_images.h"

using namespace kwplatform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> file(data, size);
  ProgramFile program;
  ReadProgramFile(file, LocatorResourceMarker, program);
  // The resources are read from any executable, with or without an application.
  PeImageInfo info;
  if (ReadPeHeaders(file, info, PeFileKind::Executable) != PeError::None) return 0;
  PeResource resource;
  PeVersionInfo version;
  if (FindPeResource(file, info, PeResourceKey::Id(pe::ResourceTypeVersion), PeResourceKey::Id(1), resource) ==
      PeResourceLookup::Found)
    ReadPeVersionInfo(PeResourceBytes(file, resource), version);
  for (uint16_t group : PeResourceIds(file, info, PeResourceKey::Id(pe::ResourceTypeGroupIcon))) {
    if (FindPeResource(file, info, PeResourceKey::Id(pe::ResourceTypeGroupIcon), PeResourceKey::Id(group), resource) !=
        PeResourceLookup::Found)
      continue;
    for (const IconGroupEntry& entry : ReadIconGroup(PeResourceBytes(file, resource))) {
      PeResource icon;
      IconImage image;
      if (FindPeResource(file, info, PeResourceKey::Id(pe::ResourceTypeIcon), PeResourceKey::Id(entry.id), icon) ==
          PeResourceLookup::Found)
        DecodeIconImage(PeResourceBytes(file, icon), image);
    }
  }
  return 0;
}
