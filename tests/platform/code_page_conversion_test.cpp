// MultiByteToWideChar and WideCharToMultiByte over the layer's code page tables, UTF-8 and
// UTF-7: known characters of each page, round trips, invalid and truncated input, the caller's
// buffers and the errors Windows gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/kernel/code_page.h"
#include "platform/win32.h"

namespace {

// The pages of the table; every one must be valid.
const unsigned kTablePages[] = {37,   437,  708,  737,  775,  850,  851,  852,   855,   857,   860,   861,  862,
                                863,  864,  865,  866,  869,  874,  932,  936,   949,   950,   1250,  1251, 1252,
                                1253, 1254, 1255, 1256, 1257, 1258, 1361, 10000, 10006, 10007, 10079, 10081};

// Widens bytes; "<error N>" when the call fails with error N.
std::u16string Widen(UINT page, const std::string& bytes, DWORD flags = 0) {
  // The first call, with no output buffer, only counts the units. Zero means failure and becomes
  // "<error N>" text, so a test compares failures like results. The explicit length means no
  // terminator is converted.
  int needed = MultiByteToWideChar(page, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (needed == 0) {
    std::string error = "<error " + std::to_string(GetLastError()) + ">";
    return std::u16string(error.begin(), error.end());
  }
  // The second call must write exactly the count the first call gave.
  std::u16string units(static_cast<size_t>(needed), u'\0');
  EXPECT_EQ(MultiByteToWideChar(page, flags, bytes.data(), static_cast<int>(bytes.size()), units.data(), needed),
            needed);
  return units;
}

// The same two calls as Widen. defaultChar and used go to both calls, so used is left as the
// second call set it.
std::string Narrow(UINT page, const std::u16string& units, DWORD flags = 0, const char* defaultChar = nullptr,
                   BOOL* used = nullptr) {
  int needed =
      WideCharToMultiByte(page, flags, units.data(), static_cast<int>(units.size()), nullptr, 0, defaultChar, used);
  if (needed == 0) return "<error " + std::to_string(GetLastError()) + ">";
  std::string bytes(static_cast<size_t>(needed), '\0');
  EXPECT_EQ(WideCharToMultiByte(page, flags, units.data(), static_cast<int>(units.size()), bytes.data(), needed,
                                defaultChar, used),
            needed);
  return bytes;
}

// Each case is converted both ways, so every listed character must have exactly these bytes as its
// code.
TEST(CodePageConversion, KnownCharactersOfEachKindOfPage) {
  struct Case {
    UINT page;
    const char* bytes;
    std::u16string units;
  };
  // String literals are split after a hex escape, as in "\xB1" "A", because a hex escape takes
  // every hex digit that follows it, and "\xB1A" would be one escape.
  const Case kCases[] = {
      {1252, "caf\xE9 \x80", u"caf\u00E9 \u20AC"},
      {1252, "\x81\x9D", u"\u0081\u009D"},  // undefined bytes are the C1 controls of their value
      {1250, "\x8A\xB9", u"\u0160\u0105"},
      {1251, "\xC0\xFF", u"\u0410\u044F"},
      {1253, "\xC1\xF9", u"\u0391\u03C9"},
      {437, "\x82\xB0\xE1", u"\u00E9\u2591\u00DF"},
      {850, "\x90\xD5", u"\u00C9\u0131"},
      {866, "\x80\xEF", u"\u0410\u044F"},
      {851, "\xA4\xB6", u"\u0391\u039B"},
      {708, "\xC7", u"\u0627"},
      {37, "\xC1\x81\xF0\x40", u"Aa0 "},
      {10000, "\x8E\xA5", u"\u00E9\u2022"},
      {10007, "\x80", u"\u0410"},
      {932,
       "\x82\xA0\xB1"
       "A",
       u"\u3042\uFF71A"},
      {936, "\xC4\xE3\x80", u"\u4F60\u20AC"},
      {949, "\xB0\xA1", u"\uAC00"},
      {950, "\xA4\xA4", u"\u4E2D"},
      {1361, "\x88\x61", u"\uAC00"},
      {65001, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u00E9\u20AC\U0001F600"},
  };
  // SCOPED_TRACE adds the page and the bytes to every failure inside this iteration.
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " " << c.bytes);
    EXPECT_EQ(Widen(c.page, c.bytes), c.units);
    EXPECT_EQ(Narrow(c.page, c.units), c.bytes);
  }
}

// For each table page, every single byte is tried, and every trail byte after each lead byte.
TEST(CodePageConversion, EveryCharacterOfEveryTableComesBackAsItself) {
  for (unsigned number : kTablePages) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(IsValidCodePage(number));
    const kwplatform::CodePage* page = kwplatform::FindCodePage(number);
    ASSERT_NE(page, nullptr);
    int characters = 0;
    for (int first = 0; first < 256; first++) {
      const bool lead = page->IsLeadByte(static_cast<unsigned char>(first));
      // For a byte that is not a lead byte, the loop runs once, at 256. Only the first byte is
      // used there, because the length is 1.
      for (int second = lead ? 0 : 256; second < 257; second++) {
        const char code[2] = {static_cast<char>(first), static_cast<char>(second)};
        const int length = lead ? 2 : 1;
        uint16_t unit;
        // Decode must use up exactly the bytes given, even for a code without a character. Such
        // codes give kNoUnit and are skipped.
        ASSERT_EQ(page->Decode(code, length, &unit), length);
        if (unit == kwplatform::kNoUnit) continue;
        characters++;
        // A character several codes decode to is written in one of them, which decodes back.
        char encoded[2];
        // Several codes may decode to one unit, so the test does not require the original code
        // back. It requires a code that decodes to the same unit.
        const int written = page->Encode(unit, encoded);
        ASSERT_GT(written, 0) << std::hex << first << " " << second;
        uint16_t again;
        page->Decode(encoded, written, &again);
        ASSERT_EQ(again, unit) << std::hex << first << " " << second;
        // For a code that started as a single byte, Encode's answer must be two bytes exactly when
        // its first byte is a lead byte.
        if (!lead) {
          EXPECT_EQ(page->IsLeadByte(static_cast<unsigned char>(encoded[0])), written == 2);
        }
      }
    }
    // Each page must have more than 127 characters.
    EXPECT_GT(characters, 127);
  }
}

// Without flags, bad input is replaced and the conversion goes on: with U+30FB on page 932 and
// U+FFFD on the other pages in these cases. With MB_ERR_INVALID_CHARS the whole call fails with
// one error code. For example, "\xE2\x82z" is a three-byte start cut short by 'z', so it gives one
// U+FFFD and then z. A UTF-8 encoded surrogate gives one U+FFFD per byte.
TEST(CodePageConversion, InvalidAndTruncatedInputIsReplacedOrRefused) {
  struct Case {
    UINT page;
    const char* bytes;
    size_t length;
    std::u16string substituted;
  };
  const Case kCases[] = {
      {932, "A\x82", 2, u"A\u30FB"},      // a lead byte at the end
      {932, "\x85\x40Z", 3, u"\u30FBZ"},  // an unassigned pair
      {932, "\x82\x0D", 2, u"\u30FB"},    // a lead byte with a byte that is no trail byte
      {936, "\xFF", 1, u"\uFFFD"},        // a byte without a character
      {1253, "\xAA", 1, u"\uFFFD"},
      {65001, "\xC3", 1, u"\uFFFD"},                                // truncated
      {65001, "\xE2\x82z", 3, u"\uFFFDz"},                          // truncated, one replacement for the whole start
      {65001, "\x80\xBF", 2, u"\uFFFD\uFFFD"},                      // stray continuation bytes
      {65001, "\xC0\xAF", 2, u"\uFFFD\uFFFD"},                      // overlong
      {65001, "\xED\xA0\x80", 3, u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {65001, "\xF4\x90\x80\x80", 4, u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {65001, "\xFE\xFF", 2, u"\uFFFD\uFFFD"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " " << c.bytes);
    // The length is stated in each case so that the string holds exactly those bytes.
    std::string bytes(c.bytes, c.length);
    EXPECT_EQ(Widen(c.page, bytes), c.substituted);
    EXPECT_EQ(Widen(c.page, bytes, MB_ERR_INVALID_CHARS), u"<error 1113>");
  }
  // A lone surrogate becomes U+FFFD's bytes in UTF-8, or an error when asked.
  EXPECT_EQ(Narrow(CP_UTF8,
                   u"a\xD800"
                   u"b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Narrow(CP_UTF8, u"\xDC00", WC_ERR_INVALID_CHARS), "<error 1113>");
}

TEST(CodePageConversion, CharactersAPageLacksBecomeTheDefaultCharacter) {
  BOOL used = FALSE;
  EXPECT_EQ(Narrow(1252, u"\u00E9\u4E2D", 0, nullptr, &used), "\xE9?");
  EXPECT_TRUE(used);
  EXPECT_EQ(Narrow(1252, u"abc", 0, nullptr, &used), "abc");
  EXPECT_FALSE(used);
  EXPECT_EQ(Narrow(1252, u"\u4E2D", 0, "*"), "*");
  EXPECT_EQ(Narrow(932, u"\u00E9", 0, "\x81\x45"), "\x81\x45") << "a double-byte default character";
  EXPECT_EQ(Narrow(37, u"\u4E2D"), "\x6F") << "the page's own question mark";
  EXPECT_EQ(Narrow(1252, u"\U0001F600"), "??") << "each half of a pair";
}

// '+' opens a base64 run and '-' closes it. So "+-" stands for a literal plus, as in "1 +- 1", and
// '~' has to be encoded.
TEST(CodePageConversion, Utf7FollowsTheStandardsExamples) {
  struct Case {
    std::u16string units;
    const char* bytes;
  };
  const Case kCases[] = {
      {u"Hi Mom -\u263A-!", "Hi Mom -+Jjo--!"},
      {u"A\u2262\u0391.", "A+ImIDkQ."},
      {u"\u65E5\u672C\u8A9E", "+ZeVnLIqe-"},
      {u"1 + 1", "1 +- 1"},
      {u"a~b", "a+AH4-b"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Narrow(CP_UTF7, c.units), c.bytes);
    EXPECT_EQ(Widen(CP_UTF7, c.bytes), c.units);
  }
  EXPECT_EQ(Widen(CP_UTF7, "+ZeVnLIqe"), u"\u65E5\u672C\u8A9E") << "a run may end with the text";
  // "Jj" carries 12 bits, fewer than the 16 of one unit, so only "a" comes out.
  EXPECT_EQ(Widen(CP_UTF7, "a+Jj"), u"a") << "bits short of a unit are dropped";
  // A byte above 0x7F has no meaning in UTF-7 and becomes U+FFFD.
  EXPECT_EQ(Widen(CP_UTF7, "a\xE9"), u"a\uFFFD");
}

TEST(CodePageConversion, BuffersLengthsAndTerminators) {
  // -1 converts up to and including the terminating zero.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4);
  WCHAR units[8];
  std::fill(std::begin(units), std::end(units), u'#');
  // With an explicit length the zero inside is converted: 5 units. units[5] stays '#', so nothing
  // is written past the count.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\0cd", 5, units, 8), 5) << "zero bytes inside are converted";
  EXPECT_EQ(units[2], u'\0');
  EXPECT_EQ(units[5], u'#');
  std::fill(std::begin(units), std::end(units), u'#');
  SetLastError(0);
  // Four units need room for four. With room for 3 the call fails with ERROR_INSUFFICIENT_BUFFER
  // and leaves the buffer as it was.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abcd", 4, units, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(units[0], u'#') << "nothing written";
  char bytes[4];
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u3042", 1, bytes, 1, nullptr, nullptr), 0) << "two bytes needed";
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // With -1 the terminator is counted: two bytes for U+00E9 plus the zero make 3. That is why
  // EXPECT_STREQ can read bytes.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, bytes, 4, nullptr, nullptr), 3);
  EXPECT_STREQ(bytes, "\xC3\xA9");
}

// Each call must return 0 and set the listed error. The last error is cleared first, so an error
// left from an earlier call cannot pass the check.
TEST(CodePageConversion, PagesFlagsAndArgumentsWindowsRefuses) {
  WCHAR units[4];
  char bytes[4];
  BOOL used;
  struct Case {
    const char* what;
    std::function<int()> call;
    DWORD error;
  };
  // The lambdas capture the buffers by reference, so each call writes into the arrays declared
  // above.
  const Case kCases[] = {
      {"a page the layer lacks", [&] { return MultiByteToWideChar(10001, 0, "a", 1, units, 4); },
       ERROR_INVALID_PARAMETER},
      {"UTF-16 is no multibyte page", [&] { return MultiByteToWideChar(1200, 0, "a", 1, units, 4); },
       ERROR_INVALID_PARAMETER},
      {"no input", [&] { return MultiByteToWideChar(1252, 0, nullptr, 1, units, 4); }, ERROR_INVALID_PARAMETER},
      {"an empty input", [&] { return MultiByteToWideChar(1252, 0, "a", 0, units, 4); }, ERROR_INVALID_PARAMETER},
      {"UTF-8 with a table flag", [&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, units, 4); },
       ERROR_INVALID_FLAGS},
      {"UTF-7 with any flag", [&] { return MultiByteToWideChar(CP_UTF7, MB_ERR_INVALID_CHARS, "a", 1, units, 4); },
       ERROR_INVALID_FLAGS},
      {"a default character for UTF-8",
       [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 4, "?", nullptr); }, ERROR_INVALID_PARAMETER},
      {"a used flag for UTF-7", [&] { return WideCharToMultiByte(CP_UTF7, 0, u"a", 1, bytes, 4, nullptr, &used); },
       ERROR_INVALID_PARAMETER},
      {"WC_ERR_INVALID_CHARS for a table",
       [&] { return WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, u"a", 1, bytes, 4, nullptr, nullptr); },
       ERROR_INVALID_FLAGS},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }

  for (UINT page : {0u, 1u, 2u, 3u, 1200u, 10001u, 20932u, 900000u}) EXPECT_FALSE(IsValidCodePage(page)) << page;
  for (UINT page : {1252u, 932u, 10000u, 65000u, 65001u}) EXPECT_TRUE(IsValidCodePage(page)) << page;
  // The symbolic pages follow the installation: Windows-1252 with its OEM page 437.
  EXPECT_EQ(Widen(CP_ACP, "\xE9"), u"\u00E9");
  EXPECT_EQ(Widen(CP_OEMCP, "\x82"), u"\u00E9");
  EXPECT_EQ(Widen(CP_MACCP, "\x8E"), u"\u00E9");
  EXPECT_EQ(GetOEMCP(), 437u);
}

}  // namespace
