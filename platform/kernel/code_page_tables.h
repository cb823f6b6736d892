// The code pages the layer converts, as generated data: each byte's UTF-16 code unit and, for a
// double-byte page, each pair's (tools/generate-code-page-tables.py).
#pragma once

#include <cstdint>

namespace kwplatform {

struct ByteRange {
  uint8_t first;
  uint8_t last;
};

struct CodeRange {
  uint16_t first;
  uint16_t last;
};

// Units are four hexadecimal digits each, FFFF where a byte or pair has no character (a lead
// byte of its own has none either).
struct CodePageData {
  unsigned page;
  const char* singleUnits;  // 256 units, one per byte
  ByteRange leadRanges[3];  // double-byte pages only
  int leadRangeCount;
  uint8_t firstTrail;
  uint8_t lastTrail;
  const char* pairUnits;  // per lead byte in ascending order, one unit per trail byte
  // Pairs that decode to a character that a single byte or a preferred pair also gives, and
  // which conversion to the page therefore never writes (lead << 8 | trail, ascending).
  const CodeRange* secondary;
  int secondaryCount;
};

extern const CodePageData kCodePageData[];
extern const int kCodePageDataCount;

}  // namespace kwplatform
