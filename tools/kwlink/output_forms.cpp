/*
 * Turns a linked image into its two output forms: a production file, which copies the engine,
 * patches its locator record and appends the resource block and the serialized image, and a
 * development folder of separate .dat files. EncodeImage first packs the image into four blocks
 * (code, code fixups, data, data relocations), and SerializeImage lays them out with length
 * prefixes. BuildResourceBlock makes the optional resource block that both forms take. The
 * locator's two words receive the image offset and the resource block offset. FindLocator refuses
 * a record that no longer begins with "PICK", so an engine that already carries an application is
 * not patched a second time.
 */
#include "tools/kwlink/output_forms.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/kernel/embedded_resource.h"
#include "platform/kernel/program_file.h"
#include "tools/kwlink/byte_order.h"
#include "tools/kwlink/files.h"
#include "tools/kwlink/image_streams.h"
#include "tools/kwlink/link_error.h"

namespace kwlink {
namespace {

using kwplatform::LocatorSize;

// The offset of the locator record's 8 bytes in the engine: the "PICKLE"/101 resource of a
// Windows executable, or the record behind the marker in one of this engine's own executables.
size_t FindLocator(const std::string& engineName, std::span<const uint8_t> engine) {
  uint32_t found = 0;
  // An engine starting with "MZ" is searched as a Windows executable through its resource; any
  // other engine must hold exactly one record behind the marker, so zero or several records are
  // refused.
  if (engine.size() >= 2 && engine[0] == 'M' && engine[1] == 'Z') {
    kwplatform::PeImageInfo pe;
    std::string reason = kwplatform::FindExecutableLocator(engine, pe, found);
    if (!reason.empty()) throw LinkError(engineName + ": " + reason);
  } else {
    std::vector<uint32_t> records = kwplatform::FindEngineLocatorRecords(engine, kwplatform::LocatorResourceMarker);
    if (records.size() != 1)
      throw LinkError(engineName + ": holds " + std::to_string(records.size()) + " locator records instead of one");
    found = records.front();
  }
  // The 8 bytes must fit before the end of the engine and must still begin with "PICK"; once
  // patched, the record holds the two offsets there instead.
  if (engine.size() - found < LocatorSize || memcmp(engine.data() + found, "PICK", 4) != 0)
    throw LinkError(engineName + ": the locator record is already patched (the engine carries an application)");
  return found;
}

}  // namespace

ImageBlocks EncodeImage(const LinkedImage& image) {
  return {image.code, EncodeCodeFixups(image.chains, image.dataReferences), image.data,
          EncodeDataRelocations(image.dataRelocations, static_cast<uint32_t>(image.data.size()))};
}

std::vector<uint8_t> SerializeImage(const ImageBlocks& blocks) {
  std::vector<uint8_t> bytes;
  // Each block is written as its 32-bit size and then its bytes, always in this order; for
  // example, a 10-byte code block takes 14 bytes.
  for (const auto* block : {&blocks.code, &blocks.codeFixups, &blocks.data, &blocks.dataRelocations}) {
    AppendU32(bytes, static_cast<uint32_t>(block->size()));
    bytes.insert(bytes.end(), block->begin(), block->end());
  }
  return bytes;
}

std::vector<uint8_t> BuildResourceBlock(std::span<const std::vector<uint8_t>> resources) {
  std::vector<uint8_t> block;
  // No resources give an empty block, which both writers read as "no resource block".
  if (resources.empty()) return block;
  // Layout: a big-endian count, then one big-endian start offset per resource counted from the
  // first resource's byte, then the resources back to back. For sizes 5 and 3 the header is 2, 0,
  // 5, followed by 8 bytes.
  AppendU32BigEndian(block, static_cast<uint32_t>(resources.size()));
  uint64_t offset = 0;
  for (const auto& resource : resources) {
    AppendU32BigEndian(block, static_cast<uint32_t>(offset));
    offset += resource.size();
  }
  // The sum is kept in 64 bits; any offset truncated in the loop implies a total above the limit,
  // so a block with a wrong entry is never returned.
  if (offset > UINT32_MAX) throw LinkError("the project resources exceed 4 GiB");
  for (const auto& resource : resources) block.insert(block.end(), resource.begin(), resource.end());
  return block;
}

std::vector<uint8_t> BuildProductionFile(const std::string& engineName, std::span<const uint8_t> engine,
                                         std::span<const uint8_t> resourceBlock, const ImageBlocks& blocks) {
  // The locator is found first, so an unusable engine fails before any serializing.
  const size_t locator = FindLocator(engineName, engine);
  const std::vector<uint8_t> image = SerializeImage(blocks);
  // The image follows the engine and the resource block. A 1000-byte engine with a 200-byte block
  // puts the image at 1200, the first locator word; the second word is 1000, or NoProjectResources
  // when there is no block.
  const uint64_t imageOffset = uint64_t{engine.size()} + resourceBlock.size();
  // Both locator words are 32-bit, so the whole file must stay addressable by them.
  if (imageOffset + image.size() > UINT32_MAX) throw LinkError("the application file would exceed 4 GiB");

  std::vector<uint8_t> file(engine.begin(), engine.end());
  WriteU32(file, locator, static_cast<uint32_t>(imageOffset));
  WriteU32(file, locator + 4,
           resourceBlock.empty() ? kwplatform::NoProjectResources : static_cast<uint32_t>(engine.size()));
  file.insert(file.end(), resourceBlock.begin(), resourceBlock.end());
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

void WriteProductionForm(const std::string& enginePath, const std::string& outputPath,
                         std::span<const uint8_t> resourceBlock, const ImageBlocks& blocks) {
  const std::vector<uint8_t> engine = ReadWholeFile(enginePath);
  const std::vector<uint8_t> file = BuildProductionFile(enginePath, engine, resourceBlock, blocks);
  // The output takes the engine's permissions, so an executable engine yields an executable
  // application.
  WriteWholeFile(outputPath, file, std::filesystem::status(enginePath).permissions());
}

void WriteDevelopmentForm(const std::string& directory, std::span<const uint8_t> resourceBlock,
                          const ImageBlocks& blocks) {
  const std::filesystem::path folder(directory);
  std::error_code error;
  // create_directories reports no error for a folder that already exists.
  std::filesystem::create_directories(folder, error);
  if (error) throw LinkError(directory + ": cannot be created");
  WriteWholeFile(folder / "code1.dat", blocks.code);
  WriteWholeFile(folder / "data1.dat", blocks.data);
  WriteWholeFile(folder / "code2.dat", blocks.codeFixups);
  WriteWholeFile(folder / "data2.dat", blocks.dataRelocations);
  // Without resources, a data3.dat left from an earlier link is removed; the error, including a
  // missing file, is ignored.
  if (!resourceBlock.empty())
    WriteWholeFile(folder / "data3.dat", resourceBlock);
  else
    std::filesystem::remove(folder / "data3.dat", error);
}

}  // namespace kwlink
