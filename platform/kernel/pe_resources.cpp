// Walking a PE resource tree from untrusted bytes. The tree has exactly three levels, so a
// damaged offset can send the walk elsewhere but never round in a loop; every read is checked
// against the directory's bounds.
#include "platform/kernel/pe_resources.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/pe_format.h"

namespace kwplatform {

namespace {

using namespace pe;

template <class T>
bool ReadAt(std::span<const uint8_t> bytes, uint64_t offset, T& value) {
  if (offset > bytes.size() || sizeof(T) > bytes.size() - offset) return false;
  memcpy(&value, bytes.data() + offset, sizeof(T));
  return true;
}

// The resource directory as the file holds it; empty when the file has none or it does not lie
// within one section's file data.
std::span<const uint8_t> ResourceTree(std::span<const uint8_t> file, const PeImageInfo& info) {
  uint32_t offset = 0;
  if (info.resources.rva == 0 || !PeFileOffset(info, info.resources.rva, info.resources.size, offset)) return {};
  return file.subspan(offset, info.resources.size);
}

char FoldCase(uint16_t c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// Whether the entry's name is the key: its id, or its counted UTF-16 string.
bool NameMatches(std::span<const uint8_t> tree, uint32_t name, const PeResourceKey& key) {
  if (!(name & ResourceNameIsString)) return key.name.empty() && name == key.id;
  if (key.name.empty()) return false;
  uint64_t at = name & ~ResourceNameIsString;
  uint16_t length = 0;
  if (!ReadAt(tree, at, length) || length != key.name.size()) return false;
  for (uint16_t index = 0; index < length; index++) {
    uint16_t c = 0;
    if (!ReadAt(tree, at + 2 + index * 2u, c) || c > 0x7F) return false;
    if (FoldCase(c) != FoldCase(static_cast<unsigned char>(key.name[index]))) return false;
  }
  return true;
}

struct DirectoryEntries {
  uint64_t first = 0;  // offset of the first entry
  uint32_t count = 0;
};

bool ReadDirectory(std::span<const uint8_t> tree, uint32_t offset, DirectoryEntries& entries) {
  ResourceDirectory directory;
  if (!ReadAt(tree, offset, directory)) return false;
  entries.first = uint64_t{offset} + sizeof(directory);
  entries.count = uint32_t{directory.numberOfNamedEntries} + directory.numberOfIdEntries;
  return entries.count * uint64_t{sizeof(ResourceDirectoryEntry)} <=
         tree.size() - std::min<uint64_t>(entries.first, tree.size());
}

// The subdirectory of the entry matching key (any entry when key is null).
PeResourceLookup FindSubdirectory(std::span<const uint8_t> tree, uint32_t directory, const PeResourceKey* key,
                                  ResourceDirectoryEntry& found) {
  DirectoryEntries entries;
  if (!ReadDirectory(tree, directory, entries)) return PeResourceLookup::Malformed;
  for (uint32_t index = 0; index < entries.count; index++) {
    ResourceDirectoryEntry entry;
    if (!ReadAt(tree, entries.first + uint64_t{index} * sizeof(entry), entry)) return PeResourceLookup::Malformed;
    if (key == nullptr || NameMatches(tree, entry.name, *key)) {
      found = entry;
      return PeResourceLookup::Found;
    }
  }
  return PeResourceLookup::Missing;
}

}  // namespace

PeResourceLookup FindPeResource(std::span<const uint8_t> file, const PeImageInfo& info, const PeResourceKey& type,
                                const PeResourceKey& name, PeResource& found) {
  std::span<const uint8_t> tree = ResourceTree(file, info);
  if (info.resources.rva == 0) return PeResourceLookup::Missing;
  if (tree.empty()) return PeResourceLookup::Malformed;
  ResourceDirectoryEntry entry{0, ResourceTargetIsDirectory};
  // Type, then name, then the first language; the first two lead to directories, the last to
  // the data entry.
  const PeResourceKey* keys[] = {&type, &name, nullptr};
  for (const PeResourceKey* key : keys) {
    if (!(entry.target & ResourceTargetIsDirectory)) return PeResourceLookup::Malformed;
    PeResourceLookup lookup = FindSubdirectory(tree, entry.target & ~ResourceTargetIsDirectory, key, entry);
    if (lookup != PeResourceLookup::Found) return lookup;
  }
  ResourceDataEntry data;
  if ((entry.target & ResourceTargetIsDirectory) || !ReadAt(tree, entry.target, data))
    return PeResourceLookup::Malformed;
  uint32_t offset = 0;
  if (!PeFileOffset(info, data.dataRva, data.size, offset)) return PeResourceLookup::Malformed;
  found = {offset, data.size};
  return PeResourceLookup::Found;
}

std::vector<uint16_t> PeResourceIds(std::span<const uint8_t> file, const PeImageInfo& info, const PeResourceKey& type) {
  std::vector<uint16_t> ids;
  std::span<const uint8_t> tree = ResourceTree(file, info);
  ResourceDirectoryEntry typeEntry;
  DirectoryEntries names;
  if (tree.empty() || FindSubdirectory(tree, 0, &type, typeEntry) != PeResourceLookup::Found ||
      !(typeEntry.target & ResourceTargetIsDirectory) ||
      !ReadDirectory(tree, typeEntry.target & ~ResourceTargetIsDirectory, names)) {
    return ids;
  }
  for (uint32_t index = 0; index < names.count; index++) {
    ResourceDirectoryEntry entry;
    if (!ReadAt(tree, names.first + uint64_t{index} * sizeof(entry), entry)) return {};
    if (!(entry.name & ResourceNameIsString) && entry.name <= 0xFFFF) ids.push_back(static_cast<uint16_t>(entry.name));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace kwplatform
