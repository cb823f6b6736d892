/*
 * Converts between UTF-16 code units and UTF-8 or UTF-7 bytes, always appending to the caller's
 * string. UTF-8 decoding asks SecondByteRange for each lead byte's sequence length and the allowed
 * range of its second byte, folds the continuation bits into a code point, and AppendCodePoint
 * writes it as one unit or a surrogate pair. UTF-7 coding keeps a 24-bit window of pending bits,
 * giving one unit per 16 bits decoded or one base64 digit per 6 bits encoded.
 */
#include "platform/kernel/unicode_transforms.h"

#include <cstdint>

namespace kwplatform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The range the second byte of a sequence must lie in, which excludes overlong forms,
// surrogates and values above U+10FFFF; false for a byte that cannot start a sequence.
bool SecondByteRange(unsigned char lead, unsigned char* low, unsigned char* high, int* length) {
  *low = 0x80;
  *high = 0xBF;
  // C0 and C1 are left out because they could only start overlong two-byte forms, and F5 and above
  // would give values past U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    *length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    *length = 3;
    // After E0 a second byte below A0 would be an overlong three-byte form; after ED one above 9F
    // would encode a surrogate.
    if (lead == 0xE0) *low = 0xA0;
    if (lead == 0xED) *high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    *length = 4;
    // After F0 a second byte below 90 would be overlong; after F4 one above 8F would exceed
    // U+10FFFF.
    if (lead == 0xF0) *low = 0x90;
    if (lead == 0xF4) *high = 0x8F;
  } else {
    return false;
  }
  return true;
}

void AppendCodePoint(uint32_t point, std::u16string* units) {
  if (point < 0x10000) {
    units->push_back(static_cast<char16_t>(point));
    return;
  }
  // Example: U+1F600 becomes 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the low unit
  // is 0xDC00 + 0x200 = 0xDE00.
  point -= 0x10000;
  units->push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
  units->push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(unsigned char byte) {
  if (byte >= 'A' && byte <= 'Z') return byte - 'A';
  if (byte >= 'a' && byte <= 'z') return byte - 'a' + 26;
  if (byte >= '0' && byte <= '9') return byte - '0' + 52;
  if (byte == '+') return 62;
  if (byte == '/') return 63;
  return -1;
}

bool DirectlyEncoded(char16_t unit) {
  if (unit == '\t' || unit == '\n' || unit == '\r') return true;
  return unit >= 0x20 && unit <= 0x7D && unit != '+' && unit != '\\';
}

}  // namespace

bool DecodeUtf8(const unsigned char* bytes, size_t length, std::u16string* units) {
  bool valid = true;
  size_t position = 0;
  while (position < length) {
    const unsigned char lead = bytes[position];
    if (lead < 0x80) {
      units->push_back(lead);
      position++;
      continue;
    }
    unsigned char low, high;
    int sequence;
    if (!SecondByteRange(lead, &low, &high, &sequence)) {
      units->push_back(kReplacement);
      valid = false;
      position++;
      continue;
    }
    // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    uint32_t point = lead & (0x7F >> sequence);
    int taken = 1;
    // Running out of input also ends the loop, so a sequence cut off by the end of the text takes
    // the replacement branch below.
    for (; taken < sequence && position + taken < length; taken++) {
      const unsigned char next = bytes[position + taken];
      const bool fits = taken == 1 ? next >= low && next <= high : IsContinuation(next);
      if (!fits) break;
      point = point << 6 | (next & 0x3F);
    }
    if (taken < sequence) {
      // The well-formed start of a sequence that stops short is one replacement.
      units->push_back(kReplacement);
      valid = false;
    } else {
      AppendCodePoint(point, units);
    }
    // Only accepted bytes are skipped, so the byte that broke a sequence is read again as a lead:
    // E2 41 gives U+FFFD, then 'A'.
    position += static_cast<size_t>(taken);
  }
  return valid;
}

bool EncodeUtf8(const char16_t* units, size_t length, std::string* bytes) {
  bool valid = true;
  for (size_t index = 0; index < length; index++) {
    uint32_t point = units[index];
    if (point >= 0xD800 && point <= 0xDFFF) {
      const bool paired =
          point <= 0xDBFF && index + 1 < length && units[index + 1] >= 0xDC00 && units[index + 1] <= 0xDFFF;
      if (paired) {
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the pre-increment
        // consumes the low unit.
        point = 0x10000 + ((point - 0xD800) << 10) + (units[++index] - 0xDC00);
      } else {
        point = kReplacement;
        valid = false;
      }
    }
    if (point < 0x80) {
      bytes->push_back(static_cast<char>(point));
    } else if (point < 0x800) {
      bytes->push_back(static_cast<char>(0xC0 | point >> 6));
      bytes->push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
      bytes->push_back(static_cast<char>(0xE0 | point >> 12));
      bytes->push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
      bytes->push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
      bytes->push_back(static_cast<char>(0xF0 | point >> 18));
      bytes->push_back(static_cast<char>(0x80 | (point >> 12 & 0x3F)));
      bytes->push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
      bytes->push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
  }
  return valid;
}

void DecodeUtf7(const unsigned char* bytes, size_t length, std::u16string* units) {
  size_t position = 0;
  while (position < length) {
    const unsigned char byte = bytes[position++];
    if (byte != '+') {
      units->push_back(byte < 0x80 ? byte : kReplacement);
      continue;
    }
    if (position < length && bytes[position] == '-') {
      units->push_back('+');
      position++;
      continue;
    }
    uint32_t bits = 0;
    int bitCount = 0;
    while (position < length && Base64Value(bytes[position]) >= 0) {
      // After each unit is taken, fewer than 16 bits stay pending, so 22 bits at most are ever
      // needed and the 24-bit mask loses none. Example: "+AGE" gives digits 0, 6, 4, i.e. 18 bits,
      // and shifting them right by 2 yields 0x61, 'a'.
      bits = (bits << 6 | static_cast<uint32_t>(Base64Value(bytes[position++]))) & 0xFFFFFF;
      bitCount += 6;
      if (bitCount >= 16) {
        bitCount -= 16;
        units->push_back(static_cast<char16_t>(bits >> bitCount));
      }
    }
    // Any other byte outside the alphabet stays in the input and is read as direct text.
    if (position < length && bytes[position] == '-') position++;
  }
}

void EncodeUtf7(const char16_t* units, size_t length, std::string* bytes) {
  size_t index = 0;
  while (index < length) {
    const char16_t unit = units[index];
    if (DirectlyEncoded(unit)) {
      bytes->push_back(static_cast<char>(unit));
      index++;
      continue;
    }
    if (unit == '+') {
      bytes->append("+-");
      index++;
      continue;
    }
    bytes->push_back('+');
    uint32_t bits = 0;
    int bitCount = 0;
    for (; index < length && !DirectlyEncoded(units[index]); index++) {
      // Fewer than 6 bits are left after each unit, so at most 21 are pending.
      bits = (bits << 16 | units[index]) & 0xFFFFFF;
      bitCount += 16;
      while (bitCount >= 6) {
        bitCount -= 6;
        bytes->push_back(kBase64[bits >> bitCount & 0x3F]);
      }
    }
    // Leftover bits are padded with zeros up to a whole digit.
    if (bitCount > 0) bytes->push_back(kBase64[bits << (6 - bitCount) & 0x3F]);
    if (index == length || Base64Value(static_cast<unsigned char>(units[index])) >= 0 || units[index] == '-')
      bytes->push_back('-');
  }
}

}  // namespace kwplatform
