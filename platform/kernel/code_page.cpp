/*
 * Builds code page tables from the generated hexadecimal data and routes the layer's ANSI
 * conversions, GetACP and IsDBCSLeadByte through the active page. The CodePage constructor fills a
 * byte table and a lead-row-by-trail grid of pairs, then a sorted (unit, code) list that Encode
 * searches. FindCodePage builds each page on first request, once per slot. The active page number
 * comes from the environment on first use and changes only through SelectAnsiCodePage.
 */
#include "platform/kernel/code_page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/kernel/code_page_tables.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace kwplatform {
namespace {

// Reads 0-9 and A-F only.
uint16_t HexDigit(char c) { return static_cast<uint16_t>(c <= '9' ? c - '0' : c - 'A' + 10); }

// Four digits, high first: "30FB" gives 0x30FB.
uint16_t ReadUnit(const char* hex) {
  return static_cast<uint16_t>(HexDigit(hex[0]) << 12 | HexDigit(hex[1]) << 8 | HexDigit(hex[2]) << 4 |
                               HexDigit(hex[3]));
}

// Bounds are inclusive; the ranges are scanned one by one.
bool InRanges(const CodeRange* ranges, int count, uint16_t code) {
  for (int index = 0; index < count; index++)
    if (code >= ranges[index].first && code <= ranges[index].last) return true;
  return false;
}

unsigned CodePageFromEnvironment() {
  const char* value = std::getenv("KW_ANSI_CODE_PAGE");
  // Anything but a page the layer has leaves the default.
  return value != nullptr && std::strcmp(value, "932") == 0 ? 932 : 1252;
}

unsigned& ActivePage() {
  // The environment is read once, on the first call.
  static unsigned page = CodePageFromEnvironment();
  return page;
}

}  // namespace

CodePage::CodePage(const CodePageData& data) : number_(data.page) {
  // -1 marks a byte that is not a lead byte.
  std::fill(std::begin(leadRow_), std::end(leadRow_), int16_t{-1});
  for (int byte = 0; byte < 256; byte++) singles_[byte] = ReadUnit(data.singleUnits + byte * 4);
  int rows = 0;
  // Rows are numbered in the order the lead bytes are listed, which is the order of their rows in
  // pairUnits.
  for (int range = 0; range < data.leadRangeCount; range++)
    for (unsigned lead = data.leadRanges[range].first; lead <= data.leadRanges[range].last; lead++)
      leadRow_[lead] = static_cast<int16_t>(rows++);
  // A single-byte page keeps an empty grid and a trail count of 0.
  if (rows > 0) {
    firstTrail_ = data.firstTrail;
    // The bounds are inclusive: trails 0x40 to 0x7E give 63 columns.
    trailCount_ = data.lastTrail - data.firstTrail + 1u;
    pairs_.resize(static_cast<size_t>(rows) * trailCount_);
    for (size_t cell = 0; cell < pairs_.size(); cell++) pairs_[cell] = ReadUnit(data.pairUnits + cell * 4);
  }

  // Every code that decodes to a character, except the pairs that are never written. Sorting
  // by (unit, code) puts a single byte before any pair of the same unit.
  for (int byte = 0; byte < 256; byte++)
    if (singles_[byte] != kNoUnit) encoding_.emplace_back(singles_[byte], static_cast<uint16_t>(byte));
  for (int lead = 0; lead < 256; lead++) {
    if (leadRow_[lead] < 0) continue;
    for (unsigned trail = 0; trail < trailCount_; trail++) {
      uint16_t unit = pairs_[leadRow_[lead] * trailCount_ + trail];
      // The code is the lead in the high byte and the trail byte in the low one: lead 0x81 with
      // trail index 0 and first trail 0x40 gives 0x8140.
      auto code = static_cast<uint16_t>(lead << 8 | (firstTrail_ + trail));
      if (unit != kNoUnit && !InRanges(data.secondary, data.secondaryCount, code)) encoding_.emplace_back(unit, code);
    }
  }
  // Pairs sort by unit, then by code, so that Encode's binary search can run.
  std::sort(encoding_.begin(), encoding_.end());
}

int CodePage::Decode(const char* bytes, int length, uint16_t* unit) const {
  // The cast to unsigned char keeps bytes of 0x80 and above in the table range 0 to 255.
  auto lead = static_cast<unsigned char>(bytes[0]);
  if (!IsLeadByte(lead)) {
    *unit = singles_[lead];
    return 1;
  }
  // A lead byte in the last position takes one byte, so the caller still moves forward.
  if (length < 2) {
    *unit = kNoUnit;
    return 1;
  }
  const unsigned trail = static_cast<unsigned char>(bytes[1]);
  *unit = trail >= firstTrail_ && trail - firstTrail_ < trailCount_
              ? pairs_[leadRow_[lead] * trailCount_ + trail - firstTrail_]
              : kNoUnit;
  return 2;
}

int CodePage::Encode(uint16_t unit, char out[2]) const {
  if (unit == kNoUnit) return 0;
  // Searching for (unit, 0) lands on the lowest code of that unit, which is its preferred code.
  auto found = std::lower_bound(encoding_.begin(), encoding_.end(), std::make_pair(unit, uint16_t{0}));
  if (found == encoding_.end() || found->first != unit) return 0;
  // A code below 0x100 is one byte; otherwise the high byte is the lead and the low byte the
  // trail.
  if (found->second < 0x100) {
    out[0] = static_cast<char>(found->second);
    return 1;
  }
  out[0] = static_cast<char>(found->second >> 8);
  out[1] = static_cast<char>(found->second & 0xFF);
  return 2;
}

const CodePage* FindCodePage(unsigned page) {
  struct Slot {
    std::once_flag built;
    std::unique_ptr<CodePage> page;
  };
  // There is one slot per data entry, created on the first call and never freed.
  static const std::unique_ptr<Slot[]> slots(new Slot[kCodePageDataCount]);
  for (int index = 0; index < kCodePageDataCount; index++) {
    if (kCodePageData[index].page != page) continue;
    Slot& slot = slots[index];
    // call_once builds each page at most once, even with threads racing; every later call returns
    // the same pointer.
    std::call_once(slot.built, [&] { slot.page = std::make_unique<CodePage>(kCodePageData[index]); });
    return slot.page.get();
  }
  return nullptr;
}

unsigned AnsiCodePage() { return ActivePage(); }

// The dereference holds because ActivePage only ever holds 1252 or 932.
const CodePage& AnsiPage() { return *FindCodePage(ActivePage()); }

bool SelectAnsiCodePage(unsigned page) {
  if (page != 1252 && page != 932) return false;
  ActivePage() = page;
  return true;
}

bool IsLeadByteOf(unsigned page, unsigned char byte) {
  const CodePage* table = FindCodePage(page);
  return table != nullptr && table->IsLeadByte(byte);
}

bool IsAnsiLeadByte(unsigned char byte) { return AnsiPage().IsLeadByte(byte); }

uint16_t ByteToUnicode(unsigned page, unsigned char byte) {
  const CodePage* table = FindCodePage(page);
  if (table == nullptr) return kReplacementUnit;
  uint16_t unit;
  // With a length of 1, a lead byte comes back as kNoUnit and so falls to the page's default unit.
  table->Decode(reinterpret_cast<const char*>(&byte), 1, &unit);
  return unit != kNoUnit ? unit : table->DefaultUnit();
}

uint16_t AnsiToUnicode(unsigned char byte) { return ByteToUnicode(ActivePage(), byte); }

int DecodeAnsiChar(const char* bytes, int length, uint16_t* unit) {
  const CodePage& page = AnsiPage();
  int used = page.Decode(bytes, length, unit);
  // Unlike CodePage::Decode, this gives the page's default unit in place of kNoUnit.
  if (*unit == kNoUnit) *unit = page.DefaultUnit();
  return used;
}

int EncodeAnsiChar(uint16_t unit, char out[2]) { return AnsiPage().Encode(unit, out); }

int EncodeChar(unsigned page, uint16_t unit, char out[2]) {
  const CodePage* table = FindCodePage(page);
  return table ? table->Encode(unit, out) : 0;
}

}  // namespace kwplatform

bool kwtesting::SelectAnsiCodePage(unsigned page) { return kwplatform::SelectAnsiCodePage(page); }

extern "C" UINT WINAPI GetACP(void) { return kwplatform::AnsiCodePage(); }

extern "C" BOOL WINAPI IsDBCSLeadByte(BYTE TestChar) { return kwplatform::IsAnsiLeadByte(TestChar) ? TRUE : FALSE; }
