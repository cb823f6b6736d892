// The engine's own Japanese converters and the encoding guesser, over whole JIS X 0208, known
// texts, and malformed or truncated input.
#include "system/japanese_encodings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Escape that ShiftJisToJis writes before a run of two-byte characters; the expected JIS strings
// are built from it, so the exact escape bytes are checked.
const std::string kToTwoByte = "\x1B$B";
// Escape that ShiftJisToJis writes to leave two-byte mode; "JIS in and out" below shows that
// JisToShiftJis also accepts the ESC ( B form on input.
const std::string kToOneByte = "\x1B(J";

// Values above 0x7F pass through char, so the same bit pattern is kept even where char is signed.
std::string Pair(int first, int second) { return std::string{static_cast<char>(first), static_cast<char>(second)}; }

// Covers all 94 × 94 = 8836 row and cell pairs; ASSERT stops at the first bad pair, so one fault
// does not print thousands of failures.
TEST(JapaneseEncodings, EveryJisPairTakesTheSameRoadThroughEachEncoding) {
  for (int row = 0x21; row <= 0x7E; row++) {
    for (int cell = 0x21; cell <= 0x7E; cell++) {
      const std::string jis = kToTwoByte + Pair(row, cell) + kToOneByte;
      // EUC-JP is the JIS pair with the top bit set on both bytes: row 0x24, cell 0x22 gives 0xA4
      // 0xA2.
      const std::string euc = Pair(row | 0x80, cell | 0x80);
      const std::string shiftJis = JisToShiftJis(jis);
      ASSERT_EQ(shiftJis.size(), 2u);
      const auto lead = static_cast<unsigned char>(shiftJis[0]);
      const auto trail = static_cast<unsigned char>(shiftJis[1]);
      // The 94 rows fold two to a lead byte, so 47 lead values are needed: 31 from 0x81–0x9F and
      // 16 from 0xE0–0xEF. The message runs row and cell together in hex, so row 0x24, cell 0x22
      // prints as 2422.
      ASSERT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)) << std::hex << row << cell;
      // A trail byte is never 0x7F, even though 0x7F lies inside the trail range.
      ASSERT_TRUE(trail >= 0x40 && trail <= 0xFC && trail != 0x7F) << std::hex << row << cell;
      // The converters are checked against each other rather than against a table: every direction
      // must agree with this one Shift-JIS pair.
      ASSERT_EQ(EucJpToShiftJis(euc), shiftJis) << std::hex << row << cell;
      ASSERT_EQ(ShiftJisToEucJp(shiftJis), euc) << std::hex << row << cell;
      // Returning to JIS must reproduce both escapes exactly, so ShiftJisToJis must wrap each run
      // in kToTwoByte and kToOneByte.
      ASSERT_EQ(ShiftJisToJis(shiftJis), jis) << std::hex << row << cell;
    }
  }
}

TEST(JapaneseEncodings, KnownTexts) {
  struct Case {
    const char* what;
    std::string (*convert)(std::string_view);
    std::string input;
    std::string output;
  };
  // The malformed cases show the rules. A lone lead byte or a broken pair passes through
  // unchanged. An escape that is cut off is dropped. A CR LF ends two-byte mode. A half-width kana
  // followed by a voicing mark becomes one full-width character in JIS, unless the kana has no
  // voiced form.
  const Case kCases[] = {
      {"hiragana A", ShiftJisToEucJp,
       "A\x82\xA0"
       "B",
       "A\xA4\xA2"
       "B"},
      {"half-width katakana", ShiftJisToEucJp, "\xB1", "\x8E\xB1"},
      {"a lead byte without a trail byte", ShiftJisToEucJp, "\x82\x20", "\x82\x20"},
      {"a lead byte at the end", ShiftJisToEucJp, "a\x82", "a\x82"},
      {"EUC pair", EucJpToShiftJis, "\xA4\xA2\xB0\xA1", "\x82\xA0\x88\x9F"},
      {"EUC half-width katakana", EucJpToShiftJis, "\x8E\xB1", "\xB1"},
      {"EUC lead with another byte", EucJpToShiftJis,
       "\xA4"
       "A",
       "\xA4"
       "A"},
      {"EUC lead at the end", EucJpToShiftJis, "A\xA4", "A\xA4"},
      {"EUC 8E at the end", EucJpToShiftJis, "\x8E", "\x8E"},
      {"JIS in and out", JisToShiftJis, "A\x1B$B$\"\x1B(BB",
       "A\x82\xA0"
       "B"},
      {"JIS ESC K", JisToShiftJis, "\x1BK$\"", "\x82\xA0"},
      {"JIS line end leaves two-byte mode", JisToShiftJis, "\x1B$B$\"\r\n$\"", "\x82\xA0\r\n$\""},
      {"JIS odd byte at the end", JisToShiftJis, "\x1B$B$\"$", "\x82\xA0$"},
      {"JIS escape at the end", JisToShiftJis, "A\x1B", "A"},
      {"JIS escape cut short", JisToShiftJis, "A\x1B$", "A"},
      {"to JIS", ShiftJisToJis,
       "A\x82\xA0\x82\xA2"
       "B",
       "A" + kToTwoByte + "$\"$$" + kToOneByte + "B"},
      {"to JIS across a line end", ShiftJisToJis, "\x82\xA0\r\n\x82\xA0",
       kToTwoByte + "$\"" + kToOneByte + "\r\n" + kToTwoByte + "$\"" + kToOneByte},
      {"KA and the voiced mark are GA", ShiftJisToJis, "\xB6\xDE", kToTwoByte + "%," + kToOneByte},
      {"HA and the semi-voiced mark are PA", ShiftJisToJis, "\xCA\xDF", kToTwoByte + "%Q" + kToOneByte},
      {"U and the voiced mark are VU", ShiftJisToJis, "\xB3\xDE", kToTwoByte + "%t" + kToOneByte},
      {"WA has no voiced form", ShiftJisToJis, "\xDC\xDE", kToTwoByte + "%o!+" + kToOneByte},
      {"a mark alone", ShiftJisToJis, "\xDF", kToTwoByte + "!," + kToOneByte},
      {"KA before a double-byte character", ShiftJisToJis, "\xB6\x82\xA0", kToTwoByte + "%+$\"" + kToOneByte},
  };
  // EXPECT rather than ASSERT, so every failing case is reported under its own label.
  for (const Case& c : kCases) EXPECT_EQ(c.convert(c.input), c.output) << c.what;
}

TEST(JapaneseEncodings, ShiftJisTextComesBackFromEucAndJis) {
  // Mixes ASCII, two-byte characters, a CR LF and digits, so the JIS round trip has to leave
  // two-byte mode at the line end and enter it again.
  const std::string text = "Tokyo \x93\x8C\x8B\x9E\x82\xC5\x82\xB7\x81\x42\r\n2024\x94\x4E";
  EXPECT_EQ(EucJpToShiftJis(ShiftJisToEucJp(text)), text);
  EXPECT_EQ(JisToShiftJis(ShiftJisToJis(text)), text);
}

TEST(JapaneseEncodings, GuessesTheEncodingABytePatternTells) {
  struct Case {
    std::string text;
    JapaneseEncoding encoding;
  };
  // An escape that is complete gives Jis. A bare "\x1B$", or a lone lead byte, gives Plain. When
  // both Shift-JIS and EUC-JP could hold the bytes, the answer is ShiftJis. Bytes such as 0xF0, or
  // a trail byte of 0xFD, point to EucJp.
  const Case kCases[] = {
      {"", JapaneseEncoding::Plain},
      {"plain ASCII text", JapaneseEncoding::Plain},
      {"a \x1B$B$\"\x1B(B", JapaneseEncoding::Jis},
      {"\x1B$@", JapaneseEncoding::Jis},
      {"\x1BK", JapaneseEncoding::Jis},
      {"\x1B$", JapaneseEncoding::Plain},
      {"\x82\xA0", JapaneseEncoding::ShiftJis},
      {"\x8E\x40", JapaneseEncoding::ShiftJis},
      {"\x8E\xB1", JapaneseEncoding::ShiftJis},  // undecided: both could hold it
      {"\x8E", JapaneseEncoding::Plain},
      {"\xF0\xA1", JapaneseEncoding::EucJp},
      {"\xB0\xF0", JapaneseEncoding::EucJp},
      {"\xA4\xA2", JapaneseEncoding::ShiftJis},  // undecided
      {"\xB0\x41", JapaneseEncoding::ShiftJis},
      {"\xB0\xE0\xA1\xFD", JapaneseEncoding::EucJp},
      {"\xB0\xE0\xA1\x88", JapaneseEncoding::ShiftJis},
      {"\xB0\xE0 \xF0", JapaneseEncoding::EucJp},  // the scan stops at the space, then goes on
      {"\xE0\x40", JapaneseEncoding::ShiftJis},
      {"\xE0\xFD", JapaneseEncoding::EucJp},
      {"\xE0\xA1", JapaneseEncoding::ShiftJis},  // undecided
      {"\xE0", JapaneseEncoding::Plain},
  };
  // PrintToString shows the input bytes escaped, so a failure names the text that was misjudged.
  for (const Case& c : kCases) EXPECT_EQ(GuessJapaneseEncoding(c.text), c.encoding) << testing::PrintToString(c.text);
}

}  // namespace
