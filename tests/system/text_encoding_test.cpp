// TextEncoding and TextConverter objects: encodings, which pairs make a converter, and text
// converted between code pages, Unicode forms and the engine's Japanese encodings.
#include "system/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"

namespace {

// A base and a format for getTextEncoding; NewEncoding always passes 0 as the variant.
struct Encoding {
  int32_t base;
  int32_t format;
};

// The three Unicode forms share base 256 and differ only in format. The three Japanese bases,
// together with 1536 for plain text, are what guessJapaneseEncoding returns in the last test.
constexpr Encoding kWindowsLatin1{1280, 0};
constexpr Encoding kMacRoman{0, 0};
constexpr Encoding kUtf16{256, 0};
constexpr Encoding kUtf7{256, 1};
constexpr Encoding kUtf8{256, 2};
constexpr Encoding kShiftJis{2561, 0};
constexpr Encoding kEucJp{2336, 0};
constexpr Encoding kJis{2080, 0};

class TextEncodingTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTextEncodingClasses(); }
  // Every object a test kept is unlocked here, so tests never unlock kept objects themselves.
  void TearDown() override {
    for (RuntimeObject* object : kept_) RuntimeUnlockObject(object);
  }

  // A nullptr is not recorded, so a refused converter is never unlocked.
  RuntimeObject* Keep(RuntimeObject* object) {
    if (object) kept_.push_back(object);
    return object;
  }
  RuntimeObject* NewEncoding(Encoding encoding) { return Keep(getTextEncoding(encoding.base, 0, encoding.format)); }
  RuntimeObject* Converter(Encoding from, Encoding to) {
    // Makes two fresh encodings on every call and keeps them along with the converter, so all
    // three are unlocked after the test.
    return Keep(getTextConverter(NewEncoding(from), NewEncoding(to)));
  }
  // The converted bytes, "<nil>" for no result.
  std::string Convert(Encoding from, Encoding to, const std::string& text) {
    RuntimeObject* converter = Converter(from, to);
    // "<no converter>" sets a refused pair apart from a converter that returns nil.
    if (converter == nullptr) return "<no converter>";
    RuntimeString* input = StringFromBytes(text.data(), static_cast<int32_t>(text.size()));
    RuntimeString* output = textConverterConvert(converter, input);
    StringRelease(input);
    if (output == nullptr) return "<nil>";
    // The explicit length keeps the zero bytes of UTF-16 output.
    std::string bytes(StringCText(output), static_cast<size_t>(StringLength(output)));
    StringRelease(output);
    return bytes;
  }

  std::vector<RuntimeObject*> kept_;
};

TEST_F(TextEncodingTest, AnEncodingKeepsItsThreeNumbersAndHasNoNames) {
  // The variant and format are stored as given, even where no encoding uses them.
  RuntimeObject* encoding = Keep(getTextEncoding(2561, 3, 7));
  EXPECT_EQ(encoding->classRecord, FindClassByName("TextEncoding"));
  EXPECT_EQ(textEncodingBaseGetter(encoding, 0), 2561);
  EXPECT_EQ(textEncodingVariantGetter(encoding, 0), 3);
  EXPECT_EQ(textEncodingFormatGetter(encoding, 0), 7);
  EXPECT_EQ(textEncodingBaseGetter(nullptr, 0), 0);
  // Neither the encoding's name nor a lookup by name gives a result, so encodings come only from
  // their numbers.
  EXPECT_EQ(textEncodingInternetName(encoding, 0), nullptr);
  RuntimeString* name = StringFromCString("UTF-8");
  EXPECT_EQ(getInternetTextEncoding(name), nullptr);
  EXPECT_EQ(getFontTextEncoding(name), nullptr);
  StringRelease(name);
}

TEST_F(TextEncodingTest, APairMakesAConverterWhenBothPagesCanBeUsed) {
  struct Case {
    const char* what;
    Encoding from;
    Encoding to;
    bool made;
  };
  // A base with no system page fails unless both sides are the same encoding. Base 1536 shares a
  // page with 1280. The Japanese encodings make converters even with a Windows page.
  const Case kCases[] = {
      {"two Windows pages", kWindowsLatin1, {1281, 0}, true},
      {"Mac Roman to Windows", kMacRoman, kWindowsLatin1, true},
      {"one base the system has no page for", {1, 0}, kWindowsLatin1, false},
      {"the same page the system lacks", {1, 0}, {1, 0}, true},
      {"two bases on one page", {1536, 0}, kWindowsLatin1, true},
      {"Unicode forms", kUtf16, kUtf8, true},
      {"a Unicode format without a page", {256, 9}, kWindowsLatin1, false},
      {"Japanese to Japanese", kShiftJis, kJis, true},
      {"EUC-JP to Windows", kEucJp, kWindowsLatin1, true},
      {"two different encodings without pages", {5, 0}, {9, 0}, false},
      {"one encoding without a page to itself", {5, 0}, {5, 0}, true},
  };
  for (const Case& c : kCases) EXPECT_EQ(Converter(c.from, c.to) != nullptr, c.made) << c.what;
  // A nil encoding on either side gives no converter.
  EXPECT_EQ(getTextConverter(nullptr, NewEncoding(kUtf8)), nullptr);
  EXPECT_EQ(getTextConverter(NewEncoding(kUtf8), nullptr), nullptr);
}

TEST_F(TextEncodingTest, ConvertsBetweenPagesUnicodeFormsAndJapaneseEncodings) {
  struct Case {
    const char* what;
    Encoding from;
    Encoding to;
    std::string input;
    std::string output;
  };
  const std::string hiraganaA8 = "\xE3\x81\x82";
  const Case kCases[] = {
      {"Windows to UTF-8", kWindowsLatin1, kUtf8, "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"UTF-8 to Windows", kUtf8, kWindowsLatin1, "caf\xC3\xA9", "caf\xE9"},
      {"two bytes a character in UTF-16", kWindowsLatin1, kUtf16, "a\xE9", std::string("a\0\xE9\0", 4)},
      {"from UTF-16", kUtf16, kWindowsLatin1, std::string("a\0\xE9\0", 4), "a\xE9"},
      {"an odd byte of UTF-16", kUtf16, kWindowsLatin1, std::string("a\0b", 3), "a?"},
      {"UTF-7", kUtf8, kUtf7, "A\xE2\x89\xA2\xCE\x91.", "A+ImIDkQ."},
      {"Mac Roman", kMacRoman, kWindowsLatin1, "\x8E\x8A", "\xE9\xE4"},
      {"a character the page lacks", kUtf8, kWindowsLatin1, hiraganaA8, "?"},
      {"Shift-JIS to EUC-JP", kShiftJis, kEucJp, "A\x82\xA0", "A\xA4\xA2"},
      {"Shift-JIS to JIS", kShiftJis, kJis, "\xB6\xDE", "\x1B$B%,\x1B(J"},
      {"EUC-JP to JIS", kEucJp, kJis, "\xA4\xA2", "\x1B$B$\"\x1B(J"},
      {"JIS to UTF-8", kJis, kUtf8, "\x1B$B$\"\x1B(B", hiraganaA8},
      {"UTF-8 to EUC-JP", kUtf8, kEucJp, hiraganaA8, "\xA4\xA2"},
      {"UTF-8 to Shift-JIS", kUtf8, kShiftJis, hiraganaA8 + "\xEF\xBD\xB1", "\x82\xA0\xB1"},
      {"invalid UTF-8", kUtf8, kUtf16, "a\xC3", std::string("a\0\xFD\xFF", 4)},
      {"empty text", kWindowsLatin1, kUtf8, "", "<nil>"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Convert(c.from, c.to, c.input), c.output) << c.what;
}

TEST_F(TextEncodingTest, TheSamePageGivesTheTextItself) {
  // Bases 1536 and 1280 share a page, so no conversion is needed.
  RuntimeObject* converter = Converter({1536, 0}, kWindowsLatin1);
  RuntimeString* text = StringFromCString("unchanged \xFF");
  RuntimeString* result = textConverterConvert(converter, text);
  // The count is 2: the test's original reference and the one returned with the result.
  EXPECT_EQ(result, text) << "the same string, with a reference for the caller";
  EXPECT_EQ(text->count, 2);
  StringRelease(result);
  StringRelease(text);
  EXPECT_EQ(textConverterConvert(nullptr, text), nullptr);
}

TEST_F(TextEncodingTest, ShiftJisThroughEucJpComesBackByteForByte) {
  const std::string text = "ABC \x93\xFA\x96\x7B\x8C\xEA\x82\xC5\x82\xB7\x81\x42 123";
  // The EUC-JP text must differ from the input, which shows that a conversion really took place
  // before the round trip.
  const std::string euc = Convert(kShiftJis, kEucJp, text);
  EXPECT_NE(euc, text);
  EXPECT_EQ(Convert(kEucJp, kShiftJis, euc), text);
}

TEST_F(TextEncodingTest, GuessingGivesANewEncodingOfTheJapaneseBase) {
  struct Case {
    std::string text;
    int32_t base;
  };
  const Case kCases[] = {
      {"only ASCII", 1536}, {"\x1B$B$\"\x1B(B", 2080}, {"\x82\xA0", 2561}, {"\xA4\xA2\xF0\xA1", 2336}, {"", 1536}};
  for (const Case& c : kCases) {
    RuntimeString* text = StringFromBytes(c.text.data(), static_cast<int32_t>(c.text.size()));
    // Each guess makes a new encoding object, which is kept for the teardown.
    RuntimeObject* encoding = Keep(guessJapaneseEncoding(text));
    StringRelease(text);
    EXPECT_EQ(textEncodingBaseGetter(encoding, 0), c.base) << testing::PrintToString(c.text);
    // Only the base varies: variant and format are always 0.
    EXPECT_EQ(textEncodingVariantGetter(encoding, 0), 0);
    EXPECT_EQ(textEncodingFormatGetter(encoding, 0), 0);
  }
}

}  // namespace
