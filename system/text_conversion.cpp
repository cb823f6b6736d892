/*
 * Maps the base encodings of the classic text-encoding model to code pages and converts bytes
 * between two pages. EUC-JP and JIS are first rewritten as Shift-JIS with the engine's own
 * converters. Between two Japanese pages the text never leaves those converters; every other pair
 * is widened to UTF-16 with MultiByteToWideChar and narrowed with WideCharToMultiByte. UTF-16
 * itself is handled as raw units, without the system calls.
 */
#include "system/text_conversion.h"

#include <cstring>
#include <vector>

#include "platform/win32.h"
#include "system/japanese_encodings.h"

namespace {

struct BasePage {
  int32_t base;
  int32_t page;
};

// Base encodings of the classic text-encoding model and the Windows code pages they stand for.
constexpr BasePage kBasePages[] = {
    {0, 10000},   {1, 10001},   {6, 10006},   {7, 10007},   {35, 10081},  {37, 10079},         {518, 708},
    {1024, 437},  {1029, 737},  {1030, 775},  {1040, 850},  {1041, 851},  {1042, 852},         {1043, 855},
    {1044, 857},  {1045, 860},  {1046, 861},  {1047, 862},  {1048, 863},  {1049, 864},         {1050, 865},
    {1051, 866},  {1052, 869},  {1053, 874},  {1056, 932},  {1057, 936},  {1058, 949},         {1059, 950},
    {1280, 1252}, {1281, 1250}, {1282, 1251}, {1283, 1253}, {1284, 1254}, {1285, 1255},        {1286, 1256},
    {1287, 1257}, {1288, 1258}, {1296, 1361}, {1536, 1252}, {1585, 936},  {2080, JisCodePage}, {2336, EucJpCodePage},
    {2561, 932},  {3073, 37},   {3074, 37},
};

// Bases treated as Unicode; for these the format picks UTF-16, UTF-7 or UTF-8.
bool IsUnicodeBase(int32_t base) { return base == 256 || base == 257 || base == 259; }

// Pages whose text passes through Shift-JIS (932) on the way in or out.
bool IsJapanesePage(int32_t page) { return page == 932 || page == EucJpCodePage || page == JisCodePage; }

// UTF-16 units of text in a page; false when it gives none.
bool Widen(int32_t page, std::string_view text, std::vector<WCHAR>* units) {
  if (page == Utf16CodePage) {
    // The units as they lie in memory; an incomplete last unit is a replacement character.
    units->clear();
    units->reserve((text.size() + 1) / 2);
    // The loop stops before a lone last byte: 5 bytes give two units from bytes 0 to 3, and byte 4
    // becomes U+FFFD.
    for (size_t at = 0; at + 1 < text.size(); at += 2) {
      WCHAR unit;
      memcpy(&unit, text.data() + at, sizeof unit);
      units->push_back(unit);
    }
    if (text.size() % 2) units->push_back(0xFFFD);
    return !units->empty();
  }
  const int length = static_cast<int>(text.size());
  // The first call, without a buffer, asks for the unit count and the second fills exactly that
  // many; a count of 0 means failure or empty input, and both give false.
  const int count = MultiByteToWideChar(static_cast<UINT>(page), 0, text.data(), length, nullptr, 0);
  if (count <= 0) return false;
  units->resize(static_cast<size_t>(count));
  return MultiByteToWideChar(static_cast<UINT>(page), 0, text.data(), length, units->data(), count) == count;
}

bool Narrow(int32_t page, const std::vector<WCHAR>& units, std::string* bytes) {
  // Units become their bytes in memory order, the reverse of Widen.
  if (page == Utf16CodePage) {
    bytes->assign(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(WCHAR));
    return true;
  }
  const int length = static_cast<int>(units.size());
  const int count = WideCharToMultiByte(static_cast<UINT>(page), 0, units.data(), length, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return false;
  bytes->resize(static_cast<size_t>(count));
  return WideCharToMultiByte(static_cast<UINT>(page), 0, units.data(), length, bytes->data(), count, nullptr,
                             nullptr) == count;
}

// Shift-JIS as EUC-JP or JIS when the destination is one of those, else unchanged.
std::string FromShiftJis(int32_t destination, std::string text) {
  if (destination == EucJpCodePage) return ShiftJisToEucJp(text);
  if (destination == JisCodePage) return ShiftJisToJis(text);
  return text;
}

}  // namespace

// Example: base 0 gives 10000, Unicode base 256 with format 2 gives 65001, and a base missing from
// the table gives NoCodePage.
int32_t CodePageOfEncoding(int32_t base, int32_t format) {
  if (IsUnicodeBase(base)) {
    switch (format) {
      case 0:
        return Utf16CodePage;
      case 1:
        return Utf7CodePage;
      case 2:
        return Utf8CodePage;
      default:
        return NoCodePage;
    }
  }
  for (const BasePage& entry : kBasePages)
    if (entry.base == base) return entry.page;
  return NoCodePage;
}

// The engine's own pages and the Unicode pages pass without asking the system; any other page must
// be positive and installed.
bool IsUsableCodePage(int32_t page) {
  if (page == EucJpCodePage || page == JisCodePage || page == Utf16CodePage || page == Utf7CodePage ||
      page == Utf8CodePage)
    return true;
  return page > 0 && IsValidCodePage(static_cast<UINT>(page));
}

bool ConvertText(int32_t source, int32_t destination, std::string_view text, std::string* converted) {
  if (source == destination) {
    converted->assign(text);
    return true;
  }
  std::string shiftJis;
  // After this step the rest of the function sees source 932, and text views shiftJis, which
  // therefore has to outlive every later use of text.
  if (source == EucJpCodePage || source == JisCodePage) {
    shiftJis = source == EucJpCodePage ? EucJpToShiftJis(text) : JisToShiftJis(text);
    text = shiftJis;
    source = 932;
    if (source == destination) {
      *converted = shiftJis;
      return true;
    }
  }
  // Example: EUC-JP to JIS goes EUC-JP to Shift-JIS, then Shift-JIS to JIS, with no Unicode step.
  if (source == 932 && IsJapanesePage(destination)) {
    *converted = FromShiftJis(destination, std::string(text));
    return true;
  }
  std::vector<WCHAR> units;
  if (!Widen(source, text, &units)) return false;
  std::string narrowed;
  // The system has no EUC-JP or JIS page, so those destinations are narrowed to Shift-JIS and
  // FromShiftJis finishes them; any other destination keeps narrowed as it is.
  if (!Narrow(IsJapanesePage(destination) ? 932 : destination, units, &narrowed)) return false;
  *converted = FromShiftJis(destination, std::move(narrowed));
  return true;
}
