/*
 * Finds the program the process runs as, but only when it is a Windows executable, and picks the
 * group icon whose id comes first in its resource list. ApplicationIcons reads that group's
 * directory, looks up each listed icon resource by id and decodes it. Entries that are missing or
 * fail to decode are skipped. ApplicationIcon chooses one decoded image for a requested size.
 * Every call reads the resources again, since nothing is cached.
 */
#include "platform/user/application_icon.h"

#include <algorithm>

#include "platform/kernel/pe_format.h"
#include "platform/kernel/pe_resources.h"
#include "platform/kernel/program_module.h"

namespace kwplatform {

namespace {

// The lowest group icon id of the program, 0 when it has none.
uint16_t LowestGroup(const ProgramModule& program) {
  std::vector<uint16_t> ids =
      PeResourceIds(program.bytes, program.file.pe, PeResourceKey::Id(pe::ResourceTypeGroupIcon));
  return ids.empty() ? 0 : ids.front();
}

const ProgramModule* ProgramWithIcons() {
  const ProgramModule* program = CurrentProgram();
  return program && program->file.kind == ProgramFileKind::WindowsExecutable ? program : nullptr;
}

}  // namespace

uint16_t ApplicationIconGroup() {
  const ProgramModule* program = ProgramWithIcons();
  return program ? LowestGroup(*program) : 0;
}

std::vector<IconImage> ApplicationIcons() {
  std::vector<IconImage> images;
  const ProgramModule* program = ProgramWithIcons();
  uint16_t group = program ? LowestGroup(*program) : 0;
  // A zero group also covers a null program, and the short-circuit on group == 0 keeps program
  // from being dereferenced then.
  PeResource groupResource;
  if (group == 0 || FindPeResource(program->bytes, program->file.pe, PeResourceKey::Id(pe::ResourceTypeGroupIcon),
                                   PeResourceKey::Id(group), groupResource) != PeResourceLookup::Found)
    return images;
  for (const IconGroupEntry& entry : ReadIconGroup(PeResourceBytes(program->bytes, groupResource))) {
    PeResource icon;
    IconImage image;
    if (FindPeResource(program->bytes, program->file.pe, PeResourceKey::Id(pe::ResourceTypeIcon),
                       PeResourceKey::Id(entry.id), icon) == PeResourceLookup::Found &&
        DecodeIconImage(PeResourceBytes(program->bytes, icon), image))
      images.push_back(std::move(image));
  }
  return images;
}

IconImage ApplicationIcon(int size) {
  std::vector<IconImage> images = ApplicationIcons();
  const IconImage* best = nullptr;
  for (const IconImage& image : images) {
    int side = std::max(image.width, image.height);
    if (best == nullptr) {
      best = &image;
      continue;
    }
    int bestSide = std::max(best->width, best->height);
    // Exact first, then the smallest that is at least the size, then the largest smaller one.
    bool better = bestSide == size ? false
                  : side == size   ? true
                  : side >= size   ? (bestSide < size || side < bestSide)
                                   : (bestSide < size && side > bestSide);
    if (better) best = &image;
  }
  // best points into the local vector, so the image is copied out before that vector is destroyed.
  return best ? *best : IconImage{};
}

}  // namespace kwplatform
