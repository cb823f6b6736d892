// VS_VERSIONINFO is a tree of blocks, each {u16 length, u16 value length, u16 type, UTF-16 key,
// padding to 4 bytes, value, padding, children}. The root's value is the fixed file
// information; its child "StringFileInfo" holds string tables whose children are the strings.
#include "platform/kernel/pe_version_info.h"

#include <cstring>
#include <string_view>

namespace kwplatform {

namespace {

constexpr uint32_t FixedInfoSignature = 0xFEEF04BD;
constexpr uint32_t FixedInfoSize = 52;

struct Block {
  std::u16string key;
  uint32_t value = 0;        // offset of the value
  uint32_t valueLength = 0;  // in bytes
  uint32_t children = 0;     // offset of the first child
  uint32_t end = 0;          // offset just past the block
};

uint16_t Read16(std::span<const uint8_t> bytes, uint32_t offset) { return bytes[offset] | (bytes[offset + 1] << 8); }

uint32_t Read32(std::span<const uint8_t> bytes, uint32_t offset) {
  return Read16(bytes, offset) | (static_cast<uint32_t>(Read16(bytes, offset + 2)) << 16);
}

uint32_t Align4(uint32_t offset) { return (offset + 3) & ~3u; }

// The block at offset, which must lie within [offset, limit).
bool ReadBlock(std::span<const uint8_t> bytes, uint32_t offset, uint32_t limit, Block& block) {
  if (limit > bytes.size() || offset >= limit || limit - offset < 6) return false;
  uint16_t length = Read16(bytes, offset);
  uint16_t valueLength = Read16(bytes, offset + 2);
  uint16_t type = Read16(bytes, offset + 4);
  if (length < 6 || length > limit - offset) return false;
  block.end = offset + length;
  block.key.clear();
  uint32_t at = offset + 6;
  for (;; at += 2) {
    if (block.end - at < 2) return false;
    char16_t c = Read16(bytes, at);
    if (c == 0) break;
    block.key += c;
  }
  block.value = Align4(at + 2);
  // Text values count characters, terminator included; binary ones count bytes.
  block.valueLength = type == 1 ? valueLength * 2u : valueLength;
  if (block.value > block.end || block.valueLength > block.end - block.value) {
    // Some writers count the text in bytes already; keep what fits.
    if (block.value > block.end) return false;
    block.valueLength = block.end - block.value;
  }
  block.children = Align4(block.value + block.valueLength);
  return true;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (size_t index = 0; index < text.size(); index++) {
    char32_t c = text[index];
    if (c >= 0xD800 && c < 0xDC00 && index + 1 < text.size() && text[index + 1] >= 0xDC00 && text[index + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++index] - 0xDC00);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;
    AppendUtf8(out, c);
  }
  return out;
}

std::string TextValue(std::span<const uint8_t> bytes, const Block& block) {
  std::u16string text;
  for (uint32_t at = block.value; at + 2 <= block.value + block.valueLength; at += 2) {
    char16_t c = Read16(bytes, at);
    if (c == 0) break;
    text += c;
  }
  return Utf8(text);
}

std::string VersionText(uint32_t high, uint32_t low) {
  return std::to_string(high >> 16) + "." + std::to_string(high & 0xFFFF) + "." + std::to_string(low >> 16) + "." +
         std::to_string(low & 0xFFFF);
}

// Calls visit for each child block of parent until one is damaged.
template <class Visit>
void ForEachChild(std::span<const uint8_t> bytes, const Block& parent, Visit visit) {
  Block child;
  for (uint32_t at = parent.children; at < parent.end && ReadBlock(bytes, at, parent.end, child);
       at = Align4(child.end))
    visit(child);
}

}  // namespace

bool ReadPeVersionInfo(std::span<const uint8_t> resource, PeVersionInfo& info) {
  info = PeVersionInfo{};
  Block root;
  if (resource.size() > 0xFFFF) resource = resource.first(0xFFFF);
  if (!ReadBlock(resource, 0, static_cast<uint32_t>(resource.size()), root) || root.key != u"VS_VERSION_INFO")
    return false;
  if (root.valueLength >= FixedInfoSize && Read32(resource, root.value) == FixedInfoSignature) {
    info.fileVersion = VersionText(Read32(resource, root.value + 8), Read32(resource, root.value + 12));
    info.productVersion = VersionText(Read32(resource, root.value + 16), Read32(resource, root.value + 20));
  }
  ForEachChild(resource, root, [&](const Block& fileInfo) {
    if (fileInfo.key != u"StringFileInfo") return;
    ForEachChild(resource, fileInfo, [&](const Block& table) {
      ForEachChild(resource, table, [&](const Block& string) {
        info.strings.emplace_back(Utf8(string.key), TextValue(resource, string));
      });
    });
  });
  return true;
}

}  // namespace kwplatform
