// Reading a PE32 file from untrusted bytes. Offsets are added in 64 bits, so no sum of 32-bit
// fields can wrap around and pass a bounds check.
#include "platform/kernel/pe_image.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/pe_format.h"

namespace kwplatform {

namespace {

using namespace pe;

// True when [start, start + size) lies within [0, limit).
bool Contains(uint64_t limit, uint64_t start, uint64_t size) { return start <= limit && size <= limit - start; }

// Copies sizeof(T) bytes at offset into value; when the range does not fit, it returns false and
// value is left as it was. The uint64_t offset lets callers add a 32-bit RVA to an index product
// without wrapping.
template <class T>
bool ReadAt(std::span<const uint8_t> bytes, uint64_t offset, T& value) {
  if (!Contains(bytes.size(), offset, sizeof(T))) return false;
  memcpy(&value, bytes.data() + offset, sizeof(T));
  return true;
}

// The NUL-terminated string at offset; false when it runs past the end of bytes.
bool ReadString(std::span<const uint8_t> bytes, uint64_t offset, std::string_view& text) {
  // Rejecting offset == size here keeps bytes.size() - offset at least 1 below, so the search
  // length cannot wrap.
  if (offset >= bytes.size()) return false;
  const char* start = reinterpret_cast<const char*>(bytes.data()) + offset;
  const void* end = memchr(start, 0, bytes.size() - offset);
  if (end == nullptr) return false;
  // The view excludes the terminator, so a zero byte at offset gives an empty view that still
  // counts as found; callers that need a name reject empty ones themselves.
  text = std::string_view(start, static_cast<const char*>(end) - start);
  return true;
}

// A directory whose RVA is 0 counts as absent even with a nonzero size, and so does an index at or
// past count, the clipped numberOfRvaAndSizes; both give {0, 0}. directories must hold at least
// count entries.
PeDirectory ReadDirectory(const DataDirectory* directories, uint32_t count, uint32_t index) {
  if (index >= count || directories[index].virtualAddress == 0) return {};
  return {directories[index].virtualAddress, directories[index].size};
}

// index is zero-based in the function table (an ordinal minus ordinalBase). An index out of range,
// an unreadable slot or a slot holding 0 gives the empty export.
PeExport ExportAtIndex(const PeImageInfo& info, std::span<const uint8_t> image, const ExportDirectory& directory,
                       uint32_t index) {
  uint32_t rva = 0;
  if (index >= directory.numberOfFunctions || !ReadAt(image, directory.addressOfFunctions + uint64_t{index} * 4, rva) ||
      rva == 0) {
    return {};
  }
  // An address inside the export directory is the text of a forwarder, not code.
  if (rva >= info.exports.rva && rva - info.exports.rva < info.exports.size) {
    // For example, with exports at 0x5000 and size 0x200, an rva of 0x5100 points at text such as
    // "LIB.Routine", which is returned with address 0.
    std::string_view forwarder;
    if (!ReadString(image, rva, forwarder)) return {};
    return {PeExport::Kind::Forwarder, 0, std::string(forwarder)};
  }
  // Code addresses must fall inside the image.
  if (rva >= info.sizeOfImage) return {};
  return {PeExport::Kind::Code, rva, {}};
}

// RVA 0 means the image exports nothing; otherwise the 40-byte directory must lie inside image.
bool ReadExportDirectory(const PeImageInfo& info, std::span<const uint8_t> image, ExportDirectory& directory) {
  return info.exports.rva != 0 && ReadAt(image, info.exports.rva, directory);
}

}  // namespace

// info is reset first, then checks run in order: DOS stub, PE signature, machine, optional-header
// magic, file kind, full optional header, directories, sizes, sections. On failure info may keep
// the fields filled before the failing check.
PeError ReadPeHeaders(std::span<const uint8_t> file, PeImageInfo& info, PeFileKind kind) {
  info = PeImageInfo{};
  uint16_t dosSignature = 0;
  uint32_t peOffset = 0, signature = 0;
  if (file.size() < DosHeaderSize || !ReadAt(file, 0, dosSignature) || dosSignature != DosSignature)
    return PeError::NotPortableExecutable;
  // This read cannot fail: the file holds at least 0x40 bytes and the 4-byte field ends at 0x40.
  ReadAt(file, DosNewHeaderOffsetField, peOffset);
  if (!ReadAt(file, peOffset, signature) || signature != PeSignature) return PeError::NotPortableExecutable;

  FileHeader fileHeader;
  uint64_t optionalOffset = uint64_t{peOffset} + sizeof(signature) + sizeof(FileHeader);
  uint16_t magic = 0;
  if (!ReadAt(file, uint64_t{peOffset} + sizeof(signature), fileHeader)) return PeError::Malformed;
  // AMD64 is tested before the i386 test so a 64-bit file gets its own error rather than NotI386.
  if (fileHeader.machine == MachineAmd64) return PeError::Is64Bit;
  if (fileHeader.machine != MachineI386) return PeError::NotI386;
  if (fileHeader.sizeOfOptionalHeader < sizeof(magic) || !ReadAt(file, optionalOffset, magic))
    return PeError::Malformed;
  if (magic == OptionalHeaderMagicPe32Plus) return PeError::Is64Bit;
  if (magic != OptionalHeaderMagicPe32) return PeError::NotI386;
  // Only the two bits matter. A DLL needs both; an executable needs the image bit without the DLL
  // bit. For example, characteristics 0x2102 mask to 0x2002 and pass as a DLL but fail as an
  // executable.
  const uint16_t flags = fileHeader.characteristics & (FileDll | FileExecutableImage);
  if (kind == PeFileKind::Dll && flags != (FileDll | FileExecutableImage)) return PeError::NotDll;
  if (kind == PeFileKind::Executable && flags != FileExecutableImage) return PeError::NotExecutable;

  OptionalHeader32 optional;
  // The declared optional-header size must cover all 96 fixed bytes, not just the magic read
  // above.
  if (fileHeader.sizeOfOptionalHeader < sizeof(optional) || !ReadAt(file, optionalOffset, optional))
    return PeError::Malformed;
  DataDirectory directories[DirectoryCount] = {};
  // Directories past 16 are ignored. The kept ones must fit in the declared size: 16 directories
  // need 96 + 16 * 8 = 224 bytes.
  uint32_t directoryCount = std::min(optional.numberOfRvaAndSizes, DirectoryCount);
  if (sizeof(optional) + directoryCount * sizeof(DataDirectory) > fileHeader.sizeOfOptionalHeader)
    return PeError::Malformed;
  for (uint32_t index = 0; index < directoryCount; index++) {
    if (!ReadAt(file, optionalOffset + sizeof(optional) + index * sizeof(DataDirectory), directories[index]))
      return PeError::Malformed;
  }

  info.imageBase = optional.imageBase;
  info.sizeOfImage = optional.sizeOfImage;
  info.sizeOfHeaders = optional.sizeOfHeaders;
  info.entryPointRva = optional.addressOfEntryPoint;
  info.characteristics = fileHeader.characteristics;
  // The headers must fit in both the file and the image, because LayOutPeImage copies
  // sizeOfHeaders bytes from one to the other. The entry point must lie inside the image.
  if (info.sizeOfImage == 0 || info.sizeOfImage > MaximumPeImageSize || info.sizeOfHeaders > info.sizeOfImage ||
      info.sizeOfHeaders > file.size() || info.entryPointRva >= info.sizeOfImage) {
    return PeError::Malformed;
  }

  info.exports = ReadDirectory(directories, directoryCount, DirectoryExport);
  info.imports = ReadDirectory(directories, directoryCount, DirectoryImport);
  info.relocations = ReadDirectory(directories, directoryCount, DirectoryBaseRelocation);
  info.tls = ReadDirectory(directories, directoryCount, DirectoryTls);
  info.resources = ReadDirectory(directories, directoryCount, DirectoryResource);
  info.runtimeHeader = ReadDirectory(directories, directoryCount, DirectoryRuntimeHeader);
  // An absent directory is {0, 0}, which Contains accepts.
  for (const PeDirectory& directory :
       {info.exports, info.imports, info.relocations, info.tls, info.resources, info.runtimeHeader}) {
    if (!Contains(info.sizeOfImage, directory.rva, directory.size)) return PeError::Malformed;
  }

  // The section table starts after the optional header's declared size, which may be larger than
  // the bytes read above.
  uint64_t sectionTable = optionalOffset + fileHeader.sizeOfOptionalHeader;
  for (uint32_t index = 0; index < fileHeader.numberOfSections; index++) {
    SectionHeader header;
    if (!ReadAt(file, sectionTable + uint64_t{index} * sizeof(header), header)) return PeError::Malformed;
    // A virtual size of 0 means the section is as large as its file data.
    uint32_t virtualSize = header.virtualSize ? header.virtualSize : header.sizeOfRawData;
    // Raw data is often padded to the file alignment. With a virtual size of 0x1000 and 0x1200 raw
    // bytes, only 0x1000 bytes are copied.
    uint32_t copiedSize = std::min(header.sizeOfRawData, virtualSize);
    // The raw range is checked only when something is copied, so a section with no file data may
    // hold any pointerToRawData.
    if (!Contains(info.sizeOfImage, header.virtualAddress, virtualSize) ||
        (copiedSize > 0 && !Contains(file.size(), header.pointerToRawData, copiedSize))) {
      return PeError::Malformed;
    }
    info.sections.push_back({header.virtualAddress, header.pointerToRawData, copiedSize});
  }
  return PeError::None;
}

// Finds the first section whose copied bytes cover all of [rva, rva + size). Header bytes and the
// uncopied tail of a section give false.
bool PeFileOffset(const PeImageInfo& info, uint32_t rva, uint32_t size, uint32_t& fileOffset) {
  for (const PeSection& section : info.sections) {
    if (rva >= section.rva && Contains(section.copiedSize, uint64_t{rva} - section.rva, size)) {
      fileOffset = section.fileOffset + (rva - section.rva);
      return true;
    }
  }
  return false;
}

// Expects info from ReadPeHeaders on this same file, whose checks keep every copy in range. An
// image shorter than sizeOfImage is left untouched. Bytes that no section covers are not written.
void LayOutPeImage(std::span<const uint8_t> file, const PeImageInfo& info, std::span<uint8_t> image) {
  if (image.size() < info.sizeOfImage) return;
  memcpy(image.data(), file.data(), info.sizeOfHeaders);
  for (const PeSection& section : info.sections)
    memcpy(image.data() + section.rva, file.data() + section.fileOffset, section.copiedSize);
}

// Example: imageBase 0x10000000 and newBase 0x00400000 give delta 0xF0400000, so a word 0x10001234
// becomes 0x00401234 modulo 2^32.
PeError RelocatePeImage(const PeImageInfo& info, std::span<uint8_t> image, uint32_t newBase) {
  uint32_t delta = newBase - info.imageBase;  // modulo 2^32, as the fixed-up words wrap
  // A file without relocations can still be placed at its own base, where delta is 0.
  if (delta != 0 && (info.characteristics & FileRelocationsStripped)) return PeError::NotRelocatable;
  // Blocks follow each other to the end of the directory; a tail shorter than a block header
  // is padding.
  uint64_t offset = info.relocations.rva;
  uint64_t end = offset + info.relocations.size;
  // An absent directory has size 0, so no block is read. offset never passes end, because each
  // block's size is checked against end - offset.
  while (end - offset >= sizeof(BaseRelocationBlock)) {
    BaseRelocationBlock block;
    if (!ReadAt(image, offset, block)) return PeError::Malformed;
    // The lower bound makes each block advance offset; a sizeOfBlock of 0 would repeat the same
    // block forever.
    if (block.sizeOfBlock < sizeof(block) || block.sizeOfBlock > end - offset) return PeError::Malformed;
    // An odd trailing byte is ignored: a sizeOfBlock of 13 gives (13 - 8) / 2 = 2 entries.
    uint32_t entryCount = (block.sizeOfBlock - sizeof(block)) / sizeof(uint16_t);
    for (uint32_t index = 0; index < entryCount; index++) {
      uint16_t entry;
      if (!ReadAt(image, offset + sizeof(block) + index * sizeof(entry), entry)) return PeError::Malformed;
      uint16_t type = entry >> 12;
      if (type == RelocationAbsolute) continue;
      if (type != RelocationHighLow) return PeError::UnsupportedRelocation;
      // For example, entry 0x3A10 is type 3 (HighLow) with offset 0xA10 in the block's page.
      uint64_t target = uint64_t{block.pageRva} + (entry & 0x0FFF);
      uint32_t word;
      if (!ReadAt(image, target, word)) return PeError::Malformed;
      WritePeWord(image, static_cast<uint32_t>(target), word + delta);
    }
    offset += block.sizeOfBlock;
  }
  return PeError::None;
}

// Reads by RVA from the laid-out image. On Malformed, libraries keeps what was read before the
// failure.
PeError ReadPeImports(const PeImageInfo& info, std::span<const uint8_t> image,
                      std::vector<PeImportedLibrary>& libraries) {
  libraries.clear();
  if (info.imports.rva == 0) return PeError::None;
  // The descriptors run to an empty one; the directory's size is not trusted to count them.
  for (uint64_t offset = info.imports.rva;; offset += sizeof(ImportDescriptor)) {
    ImportDescriptor descriptor;
    if (!ReadAt(image, offset, descriptor)) return PeError::Malformed;
    // Only a descriptor with both fields zero ends the list. One with a name but no address table
    // is malformed.
    if (descriptor.name == 0 && descriptor.firstThunk == 0) return PeError::None;
    std::string_view name;
    if (descriptor.firstThunk == 0 || !ReadString(image, descriptor.name, name) || name.empty())
      return PeError::Malformed;
    PeImportedLibrary& library = libraries.emplace_back();
    library.name = name;
    // Without a separate lookup table, the address table's own entries are read as lookup entries.
    uint32_t lookupTable = descriptor.originalFirstThunk ? descriptor.originalFirstThunk : descriptor.firstThunk;
    for (uint64_t index = 0;; index++) {
      uint32_t entry;
      uint64_t slot = descriptor.firstThunk + index * 4;
      // Each slot must also lie inside the image, since it is where the resolved address is later
      // written.
      if (!ReadAt(image, lookupTable + index * 4, entry) || !Contains(image.size(), slot, 4)) return PeError::Malformed;
      if (entry == 0) break;
      PeImport& import = library.imports.emplace_back();
      import.slotRva = static_cast<uint32_t>(slot);
      import.ordinal = 0;
      if (entry & ImportByOrdinalFlag) {
        import.ordinal = static_cast<uint16_t>(entry);
        continue;
      }
      // Skip the 16-bit hint: names are looked up in full.
      std::string_view routine;
      // entry is the RVA of the hint, so the name starts 2 bytes after it.
      if (!ReadString(image, uint64_t{entry} + 2, routine) || routine.empty()) return PeError::Malformed;
      import.name = routine;
    }
  }
}

// A write out of range is silently dropped.
void WritePeWord(std::span<uint8_t> image, uint32_t rva, uint32_t value) {
  if (Contains(image.size(), rva, sizeof(value))) memcpy(image.data() + rva, &value, sizeof(value));
}

// Ordinals are biased: with ordinalBase 1, ordinal 5 reads function slot 4. An ordinal below the
// base finds nothing.
PeExport FindPeExportByOrdinal(const PeImageInfo& info, std::span<const uint8_t> image, uint32_t ordinal) {
  ExportDirectory directory;
  if (!ReadExportDirectory(info, image, directory) || ordinal < directory.ordinalBase) return {};
  return ExportAtIndex(info, image, directory, ordinal - directory.ordinalBase);
}

PeExport FindPeExportByName(const PeImageInfo& info, std::span<const uint8_t> image, std::string_view name) {
  ExportDirectory directory;
  if (!ReadExportDirectory(info, image, directory)) return {};
  // A linear scan rather than a binary search: it also finds names in a table that is not
  // sorted, and tables are short.
  for (uint64_t index = 0; index < directory.numberOfNames; index++) {
    uint32_t nameRva;
    uint16_t functionIndex;
    std::string_view candidate;
    // An unreadable name-table or ordinal-table entry ends the search with nothing, while an
    // unreadable name string only skips that entry.
    if (!ReadAt(image, directory.addressOfNames + index * 4, nameRva) ||
        !ReadAt(image, directory.addressOfNameOrdinals + index * 2, functionIndex)) {
      return {};
    }
    // The ordinal table holds unbiased indexes, so functionIndex is passed on without subtracting
    // ordinalBase.
    if (ReadString(image, nameRva, candidate) && candidate == name)
      return ExportAtIndex(info, image, directory, functionIndex);
  }
  return {};
}

// For example, "MY.LIB.#12" gives library "MY.LIB", an empty routine and ordinal 12, while
// "NTDLL.RtlAllocateHeap" gives a name with ordinal 0. On false the outputs may be partly written.
bool SplitPeForwarder(std::string_view forwarder, std::string& library, std::string& routine, uint16_t& ordinal) {
  // Library names may hold dots of their own; routine names do not.
  size_t dot = forwarder.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == forwarder.size()) return false;
  library = forwarder.substr(0, dot);
  routine = forwarder.substr(dot + 1);
  ordinal = 0;
  if (routine[0] != '#') return true;
  uint32_t value = 0;
  for (char digit : std::string_view(routine).substr(1)) {
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + (digit - '0');
    // Checking after each digit stops the value before it can overflow 32 bits.
    if (value > 0xFFFF) return false;
  }
  // "#" with no digits and "#0" are rejected, since ordinal 0 means a name.
  if (routine.size() == 1 || value == 0) return false;
  routine.clear();
  ordinal = static_cast<uint16_t>(value);
  return true;
}

// The TLS directory holds virtual addresses, so base must be the base the image's addresses refer
// to (after relocation, the new one). Subtraction is modulo 2^32, so an address below base wraps
// and fails the bounds checks.
PeError ReadPeTls(const PeImageInfo& info, std::span<const uint8_t> image, uint32_t base, PeTls& tls) {
  tls = PeTls{};
  if (info.tls.rva == 0) return PeError::None;
  TlsDirectory32 directory;
  if (!ReadAt(image, info.tls.rva, directory)) return PeError::Malformed;
  if (directory.addressOfIndex != 0) {
    tls.indexRva = directory.addressOfIndex - base;
    if (!Contains(image.size(), tls.indexRva, 4)) return PeError::Malformed;
  }
  if (directory.addressOfCallBacks == 0) return PeError::None;
  uint32_t arrayRva = directory.addressOfCallBacks - base;
  // The callback array runs to a zero entry, and every callback must land inside the image.
  for (uint64_t index = 0;; index++) {
    uint32_t address;
    if (!ReadAt(image, arrayRva + index * 4, address)) return PeError::Malformed;
    if (address == 0) return PeError::None;
    uint32_t rva = address - base;
    if (rva >= image.size()) return PeError::Malformed;
    tls.callbackRvas.push_back(rva);
  }
}

}  // namespace kwplatform
