// Window description blocks as the image holds them: the 32-bit length, then packed integers and
// packed strings. For the window tests and the window fuzzer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace windowtest {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class BlockWriter {
 public:
  BlockWriter& Integer(int32_t value) {
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    uint8_t first = (value < 0 ? 0x40 : 0) | (magnitude & 0x3F);
    magnitude >>= 6;
    bytes.push_back(first | (magnitude ? 0x80 : 0));
    while (magnitude) {
      uint8_t next = magnitude & 0x7F;
      magnitude >>= 7;
      bytes.push_back(next | (magnitude ? 0x80 : 0));
    }
    return *this;
  }
  BlockWriter& String(const std::string& text) {
    Integer(static_cast<int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  // The pairs, without their count.
  BlockWriter& Properties(const Pairs& pairs) {
    for (const auto& [name, value] : pairs) String(name).String(value);
    return *this;
  }
  // The block with its length in front.
  std::vector<uint8_t> Block() const {
    std::vector<uint8_t> block(4);
    auto length = static_cast<uint32_t>(bytes.size());
    memcpy(block.data(), &length, 4);
    block.insert(block.end(), bytes.begin(), bytes.end());
    return block;
  }
  std::vector<uint8_t> bytes;
};

}  // namespace windowtest
