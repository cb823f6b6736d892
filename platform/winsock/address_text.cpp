#include "platform/winsock/address_text.h"

namespace kwplatform {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int DigitValue(char c, int base) {
  int value = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
  return value < base ? value : -1;
}

// One part at text; false when there is no digit or the value passes 32 bits.
bool ParsePart(const char*& text, uint64_t* value) {
  int base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  } else if (text[0] == '0') {
    base = 8;
  }
  const char* start = text;
  *value = 0;
  for (int digit; (digit = DigitValue(*text, base)) >= 0; text++) {
    *value = *value * base + static_cast<uint64_t>(digit);
    if (*value > UINT32_MAX) return false;
  }
  // "0x" alone has no digits; a lone "0" is octal zero.
  return text != start || base == 8;
}

}  // namespace

bool ParseDottedAddress(const char* text, uint32_t* address) {
  if (text == nullptr) return false;
  uint64_t parts[4];
  int count = 0;
  for (;;) {
    if (count == 4 || !ParsePart(text, &parts[count])) return false;
    count++;
    if (*text != '.') break;
    text++;
  }
  if (*text != 0 && !IsSpace(*text)) return false;
  // Every part but the last is one byte; the last fills the bytes that remain.
  uint64_t result = 0;
  for (int index = 0; index < count - 1; index++) {
    if (parts[index] > 0xFF) return false;
    result |= parts[index] << (24 - 8 * index);
  }
  uint64_t lastLimit = count == 1 ? 0xFFFFFFFFu : (uint64_t{1} << (8 * (5 - count))) - 1;
  if (parts[count - 1] > lastLimit) return false;
  *address = static_cast<uint32_t>(result | parts[count - 1]);
  return true;
}

std::string DottedAddress(uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
         std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace kwplatform
