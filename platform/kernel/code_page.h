// Code pages: the byte tables of every page the layer converts, and the system ANSI code page,
// which is Windows-1252 (an English installation) unless the layer's environment variable
// KW_ANSI_CODE_PAGE selects 932 (Japanese Shift-JIS) for the process.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kwplatform {

struct CodePageData;

// Code units the conversions give where the code page has no character: Windows' own for 932,
// the Unicode replacement character for every other page.
constexpr uint16_t kDefaultUnit932 = 0x30FB;  // katakana middle dot
constexpr uint16_t kReplacementUnit = 0xFFFD;
// A byte or pair without a character.
constexpr uint16_t kNoUnit = 0xFFFF;

// One code page of single bytes, or of single bytes and lead-trail pairs.
class CodePage {
 public:
  explicit CodePage(const CodePageData& data);
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  unsigned Number() const { return number_; }
  bool IsLeadByte(unsigned char byte) const { return leadRow_[byte] >= 0; }
  uint16_t DefaultUnit() const { return number_ == 932 ? kDefaultUnit932 : kReplacementUnit; }

  // Decodes the character at the start of bytes (length >= 1) and returns the number of bytes
  // it occupies: 2 for a lead byte with its trail byte, else 1. *unit is kNoUnit for a byte or
  // pair without a character and for a lead byte in the last position.
  int Decode(const char* bytes, int length, uint16_t* unit) const;

  // Writes the bytes of unit to out and returns their number (1 or 2), or 0 when the page has
  // no such character. A character several codes decode to is written in its preferred code.
  int Encode(uint16_t unit, char out[2]) const;

 private:
  unsigned number_;
  uint16_t singles_[256];
  int16_t leadRow_[256];  // row of pairs_ for a lead byte, -1 for any other byte
  unsigned firstTrail_ = 0;
  unsigned trailCount_ = 0;
  std::vector<uint16_t> pairs_;
  std::vector<std::pair<uint16_t, uint16_t>> encoding_;  // (unit, code) sorted by unit
};

// The page with that number, or null when the layer has no table for it. Pages are built on
// first use and then shared, from any thread.
const CodePage* FindCodePage(unsigned page);

// The active ANSI code page's number (1252 or 932), and its table.
unsigned AnsiCodePage();
const CodePage& AnsiPage();

// Makes page (1252 or 932) the active code page; false, and no change, for any other page.
bool SelectAnsiCodePage(unsigned page);

// Whether byte starts a two-byte character in the active code page (never for 1252).
bool IsAnsiLeadByte(unsigned char byte);
bool IsLeadByteOf(unsigned page, unsigned char byte);

// The UTF-16 code unit of a single byte. The five bytes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Windows maps them; a lead
// byte of 932 on its own gives the default unit.
uint16_t AnsiToUnicode(unsigned char byte);
uint16_t ByteToUnicode(unsigned page, unsigned char byte);

// Decodes the character at the start of bytes (length >= 1) into its UTF-16 code unit and
// returns the number of bytes it occupies: 2 for a lead byte with its trail byte, else 1. A
// pair with no character, or a lead byte in the last position, gives the default unit.
int DecodeAnsiChar(const char* bytes, int length, uint16_t* unit);

// Writes the bytes of unit in the active code page to out and returns their number (1 or 2),
// or 0 when the code page has no such character.
int EncodeAnsiChar(uint16_t unit, char out[2]);
int EncodeChar(unsigned page, uint16_t unit, char out[2]);

}  // namespace kwplatform
