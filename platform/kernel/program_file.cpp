/*
 * Finds and checks the application image that a program file carries. ReadProgramFile tells an
 * "MZ" file from an ELF file by its first bytes. It then finds the 8-byte locator, either through
 * the PE resource directory or by searching for the marker. From the locator it reads the image
 * offset and the resource block offset, then walks the four length-prefixed image blocks and the
 * resource block, checking each against the file's size. Each step returns an empty string on
 * success or a short reason; the first reason ends the read and leaves ProgramFile partly filled.
 */
#include "platform/kernel/program_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/kernel/pe_format.h"
#include "platform/kernel/pe_resources.h"

namespace kwplatform {

namespace {

// The integer id, under the "PICKLE" type, that names the locator resource.
constexpr uint16_t LocatorResourceId = 101;

uint32_t ReadLittleEndian(std::span<const uint8_t> bytes, uint64_t offset) {
  // The top byte is widened before its shift: shifted as a promoted int, a byte of 0x80 or more
  // would reach the sign bit.
  return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
         (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

uint32_t ReadBigEndian(std::span<const uint8_t> bytes, uint64_t offset) {
  // Most significant byte first; the resource block's count is stored this way, unlike the locator
  // words and block lengths.
  return (static_cast<uint32_t>(bytes[offset]) << 24) | (bytes[offset + 1] << 16) | (bytes[offset + 2] << 8) |
         bytes[offset + 3];
}

bool StartsWith(std::span<const uint8_t> bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// What an "MZ" file is when it has no valid PE32 executable inside, in words for the user.
std::string DescribeOtherMzFile(std::span<const uint8_t> file, PeError error) {
  switch (error) {
    case PeError::Is64Bit:
      return "a 64-bit Windows program; applications are 32-bit programs";
    case PeError::NotI386:
      return "a Windows program for another processor; applications are 32-bit x86 programs";
    case PeError::NotExecutable:
      return "a Windows library (DLL), not a program";
    case PeError::NotPortableExecutable: {
      // The DOS header's new-header offset names a 16-bit Windows ("NE") or OS/2 ("LE", "LX")
      // header in later formats; anything else is a plain DOS program.
      uint32_t newHeader = file.size() >= pe::DosHeaderSize ? ReadLittleEndian(file, pe::DosNewHeaderOffsetField) : 0;
      // Both signature bytes must lie in the file; an "MZ" file has at least 2 bytes, so the
      // subtraction cannot wrap.
      if (newHeader >= pe::DosHeaderSize && newHeader <= file.size() - 2) {
        std::string_view signature(reinterpret_cast<const char*>(file.data()) + newHeader, 2);
        if (signature == "NE") return "a 16-bit Windows program, which this engine cannot run";
        if (signature == "LE" || signature == "LX")
          return "an OS/2 or DOS-extended program, which this engine cannot run";
      }
      return "a DOS program, which this engine cannot run";
    }
    default:
      return "a damaged Windows executable (its headers point outside the file)";
  }
}

// Exactly one marker must appear in the file, and all 8 locator bytes right after it must lie
// inside the file.
std::string FindEngineRecord(std::span<const uint8_t> file, LocatorMarker marker, uint32_t& locatorOffset) {
  std::vector<uint32_t> records = FindEngineLocatorRecords(file, marker);
  if (records.empty()) return "not a Windows executable, nor an engine with an application";
  if (records.size() > 1) return "an engine file with more than one locator record";
  if (file.size() - records.front() < LocatorSize) return "a damaged engine file (its locator record is cut off)";
  locatorOffset = records.front();
  return {};
}

}  // namespace

std::vector<uint32_t> FindEngineLocatorRecords(std::span<const uint8_t> file, LocatorMarker marker) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(marker.data());
  std::vector<uint32_t> records;
  // The search resumes one byte past each match, so overlapping occurrences are counted too. Each
  // record offset is the match start plus the 16 marker bytes: a marker at 1000 gives 1016.
  for (auto at = file.begin(); (at = std::search(at, file.end(), bytes, bytes + marker.size())) != file.end(); ++at)
    records.push_back(static_cast<uint32_t>(at - file.begin() + marker.size()));
  return records;
}

std::string FindExecutableLocator(std::span<const uint8_t> file, PeImageInfo& pe, uint32_t& locatorOffset) {
  PeError error = ReadPeHeaders(file, pe, PeFileKind::Executable);
  if (error != PeError::None) return DescribeOtherMzFile(file, error);
  // A nonzero runtime header directory marks a managed assembly, which is refused before any
  // resource lookup.
  if (pe.runtimeHeader.rva != 0) return "a .NET assembly, not a program this engine runs";
  PeResource locator;
  switch (FindPeResource(file, pe, PeResourceKey::Name("PICKLE"), PeResourceKey::Id(LocatorResourceId), locator)) {
    case PeResourceLookup::Found:
      break;
    case PeResourceLookup::Missing:
      return "a Windows program without an application (it has no \"PICKLE\"/101 locator resource)";
    case PeResourceLookup::Malformed:
      return "a damaged Windows executable (its resource directory points outside the file)";
  }
  // The locator's two 32-bit words must fit inside the resource itself.
  if (locator.size < LocatorSize) return "a damaged Windows executable (its locator resource is shorter than 8 bytes)";
  locatorOffset = locator.fileOffset;
  return {};
}

namespace {

// The four blocks from the image offset: each length word and its bytes must lie in the file.
std::string ReadImageBlocks(std::span<const uint8_t> file, ProgramFile& program) {
  uint64_t position = program.imageOffset;
  uint32_t* sizes[] = {&program.blocks.code, &program.blocks.codeFixups, &program.blocks.data,
                       &program.blocks.dataRelocations};
  const char* names[] = {"code block", "code fixup stream", "data block", "data relocation stream"};
  for (int index = 0; index < 4; index++) {
    // Each check compares against what remains rather than adding to position, so no sum
    // overflows. Example: an image at 100 with block sizes 10, 0, 6 and 2 ends at 100 + 4·4 + 18 =
    // 134, so imageSize is 34.
    if (file.size() - position < 4)
      return std::string("a damaged program file (the application image is truncated before its ") + names[index] + ")";
    *sizes[index] = ReadLittleEndian(file, position);
    position += 4;
    if (*sizes[index] > file.size() - position)
      return std::string("a damaged program file (the application image is truncated: its ") + names[index] +
             " needs " + std::to_string(*sizes[index]) + " bytes, " + std::to_string(file.size() - position) +
             " remain)";
    position += *sizes[index];
  }
  program.imageSize = static_cast<uint32_t>(position - program.imageOffset);
  return {};
}

std::string ReadResourceBlock(std::span<const uint8_t> file, ProgramFile& program) {
  // The reserved offset means the program has no project resources, and resourceCount stays 0.
  if (program.resourceBlockOffset == NoProjectResources) return {};
  uint64_t block = program.resourceBlockOffset;
  if (block >= file.size())
    return "a damaged program file (the locator's resource block offset " + std::to_string(block) +
           " lies outside the file)";
  if (file.size() - block < 4) return "a damaged program file (the project resource block is truncated)";
  program.resourceCount = ReadBigEndian(file, block);
  // Each entry after the count takes 4 bytes. With 20 bytes from the block on, (20 − 4) / 4 = 4
  // entries fit, so a count of 5 is refused.
  if (program.resourceCount > (file.size() - block - 4) / 4)
    return "a damaged program file (the project resource block is truncated)";
  return {};
}

}  // namespace

std::string FindLocatorRecord(std::span<const uint8_t> file, LocatorMarker marker, ProgramFileKind& kind,
                              PeImageInfo& pe, uint32_t& locatorOffset) {
  // The kind is set before the locator search, so it is reported even when the search fails.
  if (StartsWith(file, "MZ")) {
    kind = ProgramFileKind::WindowsExecutable;
    return FindExecutableLocator(file, pe, locatorOffset);
  }
  if (StartsWith(file,
                 "\x7F"
                 "ELF")) {
    kind = ProgramFileKind::Engine;
    return FindEngineRecord(file, marker, locatorOffset);
  }
  return "not a Windows executable";
}

std::string ReadProgramFile(std::span<const uint8_t> file, LocatorMarker marker, ProgramFile& program) {
  // Reset first, so that no field from an earlier read survives into this one.
  program = ProgramFile{};
  // Offsets are 32-bit words: a larger file cannot be addressed by its locator.
  if (file.size() > 0xFFFFFFFFu) return "a program file larger than 4 GiB";
  std::string reason = FindLocatorRecord(file, marker, program.kind, program.pe, program.locatorOffset);
  if (!reason.empty()) return reason;
  // An unpatched locator still reads "PICK". The 4-byte compare stays in bounds because both
  // locator paths checked that 8 bytes are present.
  if (memcmp(file.data() + program.locatorOffset, "PICK", 4) == 0)
    return "an engine without an application (its locator still reads \"PICK\")";
  program.imageOffset = ReadLittleEndian(file, program.locatorOffset);
  // Widened so that the offset plus 4 is summed in 64 bits.
  program.resourceBlockOffset = ReadLittleEndian(file, uint64_t{program.locatorOffset} + 4);
  // Offset 0 is the start of the file, its own header, so it counts as no application.
  if (program.imageOffset == 0) return "an engine without an application (its locator's image offset is 0)";
  if (program.imageOffset >= file.size())
    return "a damaged program file (the locator's image offset " + std::to_string(program.imageOffset) +
           " lies outside the file of " + std::to_string(file.size()) + " bytes)";
  // The resource block is checked only after all four image blocks have been read cleanly.
  reason = ReadImageBlocks(file, program);
  return reason.empty() ? ReadResourceBlock(file, program) : reason;
}

}  // namespace kwplatform
