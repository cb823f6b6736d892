/*
 * Links the application's code block in place by walking the code fixup stream one record at a
 * time. Data reference records add the data block's address to a word in the code. Chain records
 * give a name and the head of a chain of call sites, and those sites are patched to call the named
 * target. A "!X" name is bound now through the library resolver, a name starting with only "!"
 * goes on the image's pending list for a later step, and any other name is looked up in the
 * engine's service table. The first failing record stops linking and leaves one message for the
 * caller.
 */
#include "loader/code_fixups.h"

#include <cstdio>
#include <cstring>

#include "core/memory_manager.h"
#include "core/runtime_string.h"
#include "loader/image_format.h"
#include "loader/service_table.h"

namespace {

using image_format::ChainRecord;
using image_format::DataReferenceRecord;

// Truncates to 32 bits, because the code stores every address as a 4-byte word.
uint32_t AddressOf(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

// memcpy reads the 4 bytes in host byte order at any alignment, which matters because stream and
// code words need not be aligned.
uint32_t ReadWord(const uint8_t* bytes) {
  uint32_t value;
  memcpy(&value, bytes, 4);
  return value;
}

// The message carries one reference that the caller releases; the offset is printed in decimal.
RuntimeString* DamagedImage(const char* what, uint32_t offset) {
  char detail[96];
  snprintf(detail, sizeof detail, "%s at offset %u", what, static_cast<unsigned>(offset));
  return StringJoin({"The application could not be loaded because its image is damaged (", detail, ")."});
}

HMODULE LoadWithSystem(const char* name) { return LoadLibraryA(name); }

void* FindWithSystem(HMODULE module, const char* routine) {
  return reinterpret_cast<void*>(GetProcAddress(module, routine));
}

// Names are compared with case folded, so differently cased spellings of one library share a node
// and a single load. A node whose load failed is still returned, so every later routine of that
// library fails the same way without trying the load again.
LoadedLibrary* FindOrAddLibrary(ApplicationImage& image, RuntimeString* name, const LibraryResolver& libraries) {
  for (LoadedLibrary* library = image.libraries; library; library = library->next)
    if (StringEqualsFolded(library->name, name)) return library;
  // The node is added before the library is loaded and stays even when loading fails.
  auto* library = static_cast<LoadedLibrary*>(SmallAlloc(sizeof(LoadedLibrary)));
  library->name = StringRetain(name);
  library->module = nullptr;
  library->next = image.libraries;
  image.libraries = library;
  library->module = libraries.load(StringCText(name));
  return library;
}

// "!X" names: the text after the two characters is library + "!" + routine; without a "!",
// the library is empty and the routine is the whole text.
bool BindLibraryRoutine(ApplicationImage& image, const char* text, uint32_t length, uint32_t head,
                        RuntimeString** message, const LibraryResolver& libraries) {
  // Only the first "!" splits the text. Example: "abc.dll!Go" with length 10 has its separator at
  // index 7, which gives library "abc.dll" (7 bytes) and routine "Go" (10 - 7 - 1 = 2 bytes).
  const char* separator = static_cast<const char*>(memchr(text, '!', length));
  RuntimeString* libraryName = separator ? StringFromBytes(text, static_cast<int32_t>(separator - text)) : nullptr;
  RuntimeString* routine = separator ? StringFromBytes(separator + 1, static_cast<int32_t>(text + length - separator - 1))
                                     : StringFromBytes(text, static_cast<int32_t>(length));
  bool bound = false;
  // The notice that would show each library binding before it is made is not shown: it only
  // delays the start with boxes the user can do nothing about.
  LoadedLibrary* library = FindOrAddLibrary(image, libraryName, libraries);
  // The checks run in order (library loaded, routine found, chain linked), and only the first one
  // that fails sets the message.
  if (library->module == nullptr) {
    *message = StringJoin({"The application could not be loaded because a necessary shared library ",
                         StringCText(libraryName), " could not be found."});
  } else if (void* address = libraries.find(library->module, StringCText(routine)); address == nullptr) {
    *message = StringJoin({"The application could not be loaded because the routine ", StringCText(routine),
                         " could not be found in the shared library ", StringCText(libraryName), "."});
  } else if (!LinkCallChain(image, head, AddressOf(address))) {
    *message = DamagedImage("call chain", head);
  } else {
    bound = true;
  }
  // Both strings are released on every path; the library node took its own reference to the name.
  StringRelease(libraryName);
  StringRelease(routine);
  return bound;
}

}  // namespace

// A function-local static, so one resolver over the system routines is built on first use and then
// shared.
const LibraryResolver& SystemLibraryResolver() {
  static const LibraryResolver resolver{LoadWithSystem, FindWithSystem};
  return resolver;
}

// Bytes of any other kind are skipped one at a time, so End is returned only once position reaches
// length.
CodeFixupRead ReadCodeFixupRecord(const uint8_t* stream, uint32_t length, uint32_t& position, CodeFixupRecord& record) {
  while (position < length) {
    // start is set before anything is read, so a Truncated result can still name the record's
    // offset.
    record.start = position;
    record.kind = stream[position++];
    if (record.kind == DataReferenceRecord) {
      // Subtracting position from length, rather than adding 4 to position, cannot wrap.
      if (length - position < 4) return CodeFixupRead::Truncated;
      record.word = ReadWord(stream + position);
      record.name = nullptr;
      record.nameLength = 0;
      position += 4;
      return CodeFixupRead::Record;
    }
    if (record.kind != ChainRecord) continue;  // any other byte is skipped
    // A chain record needs 4 head bytes, 1 length byte and then the name, and the length byte is
    // read only after the first test passes. Example: with length 20 and position 10 after the
    // kind byte, a 6-byte name needs 11 bytes and is Truncated.
    if (length - position < 5 || length - position - 5 < stream[position + 4]) return CodeFixupRead::Truncated;
    record.word = ReadWord(stream + position);
    record.nameLength = stream[position + 4];
    record.name = reinterpret_cast<const char*>(stream + position + 5);
    position += 5 + record.nameLength;
    return CodeFixupRead::Record;
  }
  return CodeFixupRead::End;
}

// A near call's operand is relative to the end of its 5-byte instruction, which is site + 4
// because the opcode sits at site - 1. Example: code at 0x10000, site 0x20 and target 0x12000 give
// 0x12000 - 0x10024 = 0x1FDC. WalkCallChain reads each link before this overwrites it.
bool LinkCallChain(ApplicationImage& image, uint32_t head, uint32_t target) {
  return WalkCallChain(image.codeBase, image.codeSize, head, [&](uint32_t site) {
    uint32_t displacement = target - (AddressOf(image.codeBase) + site + 4);
    memcpy(image.codeBase + site, &displacement, 4);
  });
}

bool ApplyCodeFixups(ApplicationImage& image, const uint8_t* stream, uint32_t length, RuntimeString** message,
                     const LibraryResolver& libraries) {
  *message = nullptr;
  // Records take effect as they are read, so after a failure the records before it stay applied.
  uint32_t position = 0;
  CodeFixupRecord record;
  for (;;) {
    CodeFixupRead read = ReadCodeFixupRecord(stream, length, position, record);
    if (read == CodeFixupRead::End) return true;
    if (read == CodeFixupRead::Truncated) {
      *message = DamagedImage("truncated code fixup", record.start);
      return false;
    }
    if (record.kind == DataReferenceRecord) {
      uint32_t offset = record.word;
      // The codeSize test keeps codeSize - 4 from wrapping; with codeSize 100, offset 96 is the
      // last one accepted.
      if (image.codeSize < 4 || offset > image.codeSize - 4) {
        *message = DamagedImage("data reference outside the code", record.start);
        return false;
      }
      // The word holds an offset into the data block and becomes that byte's absolute address, in
      // 32-bit arithmetic.
      uint32_t value = ReadWord(image.codeBase + offset) + AddressOf(image.dataBase);
      memcpy(image.codeBase + offset, &value, 4);
      continue;
    }

    uint32_t head = record.word;
    uint32_t nameLength = record.nameLength;
    const char* name = record.name;
    // "!X" is tested first because those names also start with "!".
    if (nameLength >= 2 && name[0] == '!' && name[1] == 'X') {
      if (!BindLibraryRoutine(image, name + 2, nameLength - 2, head, message, libraries)) return false;
    } else if (nameLength >= 1 && name[0] == '!') {
      // This chain stays unlinked for now; the node keeps its head so a later step can link it.
      // Nodes are pushed to the front, so the list runs in reverse stream order.
      auto* binding = static_cast<PendingPluginBinding*>(SmallAlloc(sizeof(PendingPluginBinding)));
      binding->name = StringFromBytes(name + 1, static_cast<int32_t>(nameLength - 1));
      binding->chainHead = head;
      binding->next = image.pendingBindings;
      image.pendingBindings = binding;
    } else {
      // Copied into a string because names in the stream are not terminated.
      RuntimeString* serviceName = StringFromBytes(name, static_cast<int32_t>(nameLength));
      ServiceFunction service = FindService(StringCText(serviceName));
      // A name the table does not hold would leave its calls unlinked: a load failure.
      if (service == nullptr)
        *message = StringJoin({"The application could not be loaded because the service ", StringCText(serviceName),
                             " could not be found in this engine."});
      else if (!LinkCallChain(image, head, AddressOf(reinterpret_cast<void*>(service))))
        *message = DamagedImage("call chain", record.start);
      StringRelease(serviceName);
      // The service name has already been released on both paths.
      if (*message) return false;
    }
  }
}
