// A program file that carries an application: a Windows executable whose "PICKLE"/101 resource
// locates the image appended to it, or one of this engine's own executables with an image
// appended (its locator is the record the image tool patches). Reading checks the whole path
// from the file's headers to the end of the image, so that a damaged file is refused with its
// reason before anything of it runs. Portable: the host build tests and fuzzes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/pe_image.h"

namespace kwplatform {

inline constexpr uint32_t LocatorSize = 8;
inline constexpr uint32_t NoProjectResources = 0xFFFFFFFF;

enum class ProgramFileKind {
  WindowsExecutable,  // a PE32 executable
  Engine,             // an executable of this engine (ELF), its locator the patched record
};

// The four blocks of the image, in file order.
struct ImageBlockSizes {
  uint32_t code = 0;
  uint32_t codeFixups = 0;
  uint32_t data = 0;
  uint32_t dataRelocations = 0;
};

struct ProgramFile {
  ProgramFileKind kind = ProgramFileKind::WindowsExecutable;
  PeImageInfo pe;              // WindowsExecutable only
  uint32_t locatorOffset = 0;  // file offset of the locator's 8 bytes
  uint32_t imageOffset = 0;
  uint32_t imageSize = 0;  // the four blocks with their length words
  ImageBlockSizes blocks;
  uint32_t resourceBlockOffset = NoProjectResources;
  uint32_t resourceCount = 0;
};

// The marker before an engine's locator record (LocatorResourceMarker). Callers pass it in: an
// engine takes it from its own record, so that its file holds the marker exactly once.
using LocatorMarker = std::span<const char, 16>;

// The offsets of the locator records (the 8 bytes behind each marker) in one of this engine's
// files; an engine has exactly one.
std::vector<uint32_t> FindEngineLocatorRecords(std::span<const uint8_t> file, LocatorMarker marker);

// The "PICKLE"/101 resource of a Windows executable (an "MZ" file): its file offset, or the
// reason it has no usable one.
std::string FindExecutableLocator(std::span<const uint8_t> file, PeImageInfo& pe, uint32_t& locatorOffset);

// Where an engine file keeps its locator's 8 bytes: the "PICKLE"/101 resource of a Windows
// executable, or the record behind the marker in one of this engine's executables. Empty
// reason on success, else why the file has no usable locator (the locator may still read "PICK").
std::string FindLocatorRecord(std::span<const uint8_t> file, LocatorMarker marker, ProgramFileKind& kind,
                              PeImageInfo& pe, uint32_t& locatorOffset);

// Reads and checks a program file. Returns an empty string when it carries an application, else
// the reason in a few words, to follow "FILE: ".
std::string ReadProgramFile(std::span<const uint8_t> file, LocatorMarker marker, ProgramFile& program);

}  // namespace kwplatform
