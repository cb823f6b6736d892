// The version resource of a PE file (VS_VERSIONINFO): the fixed file and product versions and
// the strings of its string tables, as a file's properties show them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kwplatform {

struct PeVersionInfo {
  std::string fileVersion;                                   // "1.2.3.4" from the fixed part; empty without one
  std::string productVersion;                                // likewise
  std::vector<std::pair<std::string, std::string>> strings;  // name and value in UTF-8, in file order
};

// Reads the resource's bytes; false when they are not a version resource. Damaged children end
// the reading but keep what came before.
bool ReadPeVersionInfo(std::span<const uint8_t> resource, PeVersionInfo& info);

}  // namespace kwplatform
