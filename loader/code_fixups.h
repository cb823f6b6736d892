// The code fixup stream: records that link chains of call sites to services, library routines
// and (later) plug-in members, and add the data base to data references in code.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"
#include "loader/application_image.h"
#include "loader/image_format.h"

// One record of the code fixup stream.
struct CodeFixupRecord {
  uint8_t kind;      // ChainRecord or DataReferenceRecord
  uint32_t start;    // stream offset of the kind byte
  uint32_t word;     // chain head, or the code offset of a data reference
  const char* name;  // chains: the name, nameLength bytes, not terminated
  uint32_t nameLength;
};

enum class CodeFixupRead { Record, End, Truncated };

// Reads the next record from position, skipping bytes of other kinds; Truncated (record.start
// set) when a record runs past the end of the stream.
CodeFixupRead ReadCodeFixupRecord(const uint8_t* stream, uint32_t length, uint32_t& position, CodeFixupRecord& record);

// Calls visit(site) for each site of a chain in the code, reading each site's link before the
// visit may overwrite it. False when a site lies outside the code, does not follow a call
// opcode, or the chain does not end.
template <class Visit>
bool WalkCallChain(const uint8_t* code, uint32_t codeSize, uint32_t head, Visit visit) {
  // A chain can hold at most one site per 5-byte call instruction; a longer walk is a loop.
  uint32_t sitesLeft = codeSize / 5 + 1;
  for (uint32_t site = head; site != 0;) {
    if (codeSize < 5 || site < 1 || site > codeSize - 4 || sitesLeft-- == 0) return false;
    if (code[site - 1] != image_format::NearCallOpcode) return false;
    uint32_t next = static_cast<uint32_t>(code[site]) | (code[site + 1] << 8) | (code[site + 2] << 16) |
                    (static_cast<uint32_t>(code[site + 3]) << 24);
    visit(site);
    site = next;
  }
  return true;
}

// Links every site of a chain (operands of near calls holding the offset of the next site, 0
// ending the chain) to the target. False when a site lies outside the code, does not follow a
// call opcode, or the chain does not end.
bool LinkCallChain(ApplicationImage& image, uint32_t head, uint32_t target);

// How library routines are found; the loader uses LoadLibraryA and GetProcAddress.
struct LibraryResolver {
  HMODULE (*load)(const char* name);
  void* (*find)(HMODULE module, const char* routine);
};
const LibraryResolver& SystemLibraryResolver();

// Walks the stream over the image's code block. On failure the message out holds the text
// (one reference for the caller) and linking stopped at the failing record.
bool ApplyCodeFixups(ApplicationImage& image, const uint8_t* stream, uint32_t length, RuntimeString** message,
                     const LibraryResolver& libraries = SystemLibraryResolver());
