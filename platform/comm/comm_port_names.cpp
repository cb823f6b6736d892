/*
 * Maps port names to numbers and numbers to host device paths. CommPortNumber strips an optional
 * "\\.\" prefix and a trailing colon, then PortNumberOf checks the bare "COMn"; CommPortHostDevice
 * runs the same PortNumberOf on each mapping key, so keys follow the same letter case and digit
 * rules as names.
 */
#include "platform/comm/comm_port_names.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace kwplatform {

namespace {

constexpr int HighestPort = 255;

// Only the text is folded to upper case, so the prefix must be given in upper case.
bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t index = 0; index < prefix.size(); index++)
    if (toupper(static_cast<unsigned char>(text[index])) != prefix[index]) return false;
  return true;
}

// "COMn" with nothing around it: the digits of n without a leading zero.
int PortNumberOf(std::string_view name) {
  if (!StartsWithFolded(name, "COM")) return 0;
  std::string_view digits = name.substr(3);
  // One to three digits with no leading zero: "COM07" and "COM1000" both give 0.
  if (digits.empty() || digits.size() > 3 || digits[0] == '0') return 0;
  int number = 0;
  for (char digit : digits) {
    if (digit < '0' || digit > '9') return 0;
    number = number * 10 + (digit - '0');
  }
  return number <= HighestPort ? number : 0;
}

}  // namespace

int CommPortNumber(const char* name) {
  if (name == nullptr) return 0;
  std::string_view text = name;
  if (text.starts_with("\\\\.\\")) text.remove_prefix(4);
  if (text.ends_with(':')) text.remove_suffix(1);
  return PortNumberOf(text);
}

std::string CommPortHostDevice(int number, const char* mapping) {
  std::string_view entries = mapping ? mapping : "";
  while (!entries.empty()) {
    size_t end = entries.find(';');
    std::string_view entry = entries.substr(0, end);
    entries = end == std::string_view::npos ? std::string_view() : entries.substr(end + 1);
    size_t equals = entry.find('=');
    // Entries without '=' or with an empty path are skipped, and the first match wins; for
    // example, "com3=/dev/ttyUSB0" serves port 3.
    if (equals == std::string_view::npos || equals + 1 == entry.size()) continue;
    if (PortNumberOf(entry.substr(0, equals)) == number) return std::string(entry.substr(equals + 1));
  }
  // Port 1 falls back to /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(number - 1);
}

const char* CommPortMapping() { return getenv("KW_SERIAL_PORTS"); }

}  // namespace kwplatform
