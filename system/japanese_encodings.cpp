/*
 * Converts Japanese text between EUC-JP, escape-switched JIS and Shift-JIS byte by byte, and
 * guesses which of them a text uses. Every converter goes through the JIS X 0208 row and cell:
 * EUC-JP is that pair with the high bits set, and Shift-JIS is reached by JisPairToShiftJis and
 * left by ShiftJisPairToJis. Bytes a converter does not recognise, and a lead byte with no byte
 * after it, are copied unchanged.
 */
#include "system/japanese_encodings.h"

#include <cstdint>

namespace {

constexpr unsigned char Escape = 0x1B;

bool Between(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// A Shift-JIS lead byte as these converters read it (the user-defined rows 0xF0..0xFC are not).
bool IsShiftJisLead(unsigned char byte) { return Between(byte, 0x81, 0x9F) || Between(byte, 0xE0, 0xEF); }

bool IsHalfWidthKatakana(unsigned char byte) { return Between(byte, 0xA1, 0xDF); }

// The Shift-JIS pair of a JIS X 0208 pair (each byte 0x21..0x7E).
void JisPairToShiftJis(unsigned char first, unsigned char second, std::string* out) {
  // Worked: JIS 0x30 0x21 has an even first byte, so the second becomes 0x9F and the first (0x31 /
  // 2) + 0x70 = 0x88, giving 0x88 0x9F; JIS 0x21 0x21 gives 0x81 0x40.
  if (first % 2 == 0)
    second = static_cast<unsigned char>(second + 0x7E);
  else
    second = static_cast<unsigned char>(second + (second < 0x60 ? 0x1F : 0x20));
  first = static_cast<unsigned char>((first + 1) / 2 + (first <= 0x5E ? 0x70 : 0xB0));
  out->push_back(static_cast<char>(first));
  out->push_back(static_cast<char>(second));
}

// The JIS X 0208 pair of a Shift-JIS pair.
uint16_t ShiftJisPairToJis(unsigned char first, unsigned char second) {
  // Inverse of JisPairToShiftJis: 0x88 0x9F gives row 2 * 0x88 - 224 = 0x30 and, as the second
  // byte is above 0x9E, cell 0x9F - 0x7E = 0x21, so 0x3021.
  int row = first < 0xA0 ? 2 * first - 224 : 2 * first - 352;
  if (second < 0x9F) row--;
  int cell = second > 0x9E ? second - 0x7E : second >= 0x80 ? second - 0x20 : second - 0x1F;
  return static_cast<uint16_t>((row & 0xFF) << 8 | (cell & 0xFF));
}

void PushPair(uint16_t pair, std::string* out) {
  out->push_back(static_cast<char>(pair >> 8));
  out->push_back(static_cast<char>(pair & 0xFF));
}

// The JIS X 0208 character of each half-width katakana byte 0xA1..0xDF (JIS X 0201).
constexpr uint16_t kFullWidthKatakana[63] = {
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523,  // A1
    0x2525, 0x2527, 0x2529, 0x2563, 0x2565, 0x2567, 0x2543, 0x213C,  // A9
    0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F,  // B1
    0x2531, 0x2533, 0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F,  // B9
    0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C, 0x254D,  // C1
    0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F,  // C9
    0x2560, 0x2561, 0x2562, 0x2564, 0x2566, 0x2568, 0x2569, 0x256A,  // D1
    0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,          // D9
};
constexpr unsigned char VoicedMark = 0xDE;
constexpr unsigned char SemiVoicedMark = 0xDF;

// The full-width character of a half-width katakana, combined with a following sound mark when
// JIS X 0208 has the combination (KA..TO and HA..HO take the voiced mark, HA..HO the semi-voiced
// one, U the voiced mark as VU). *used is 2 when the mark was taken, else 1.
uint16_t FullWidthKatakana(unsigned char byte, int next, int* used) {
  const uint16_t plain = kFullWidthKatakana[byte - 0xA1];
  *used = 2;
  if (next == VoicedMark) {
    if (byte == 0xB3) return 0x2574;
    // E.g. 0xB6 followed by 0xDE yields the table entry plus 1, and *used stays 2 so the caller
    // skips the mark.
    if (Between(byte, 0xB6, 0xC4) || Between(byte, 0xCA, 0xCE)) return static_cast<uint16_t>(plain + 1);
  }
  if (next == SemiVoicedMark && Between(byte, 0xCA, 0xCE)) return static_cast<uint16_t>(plain + 2);
  *used = 1;
  // A mark that cannot combine is left for the caller's next step, where it becomes a full-width
  // character of its own.
  return plain;
}

}  // namespace

std::string EucJpToShiftJis(std::string_view text) {
  std::string out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t length = text.size();
  for (size_t index = 0; index < length; index++) {
    const unsigned char byte = bytes[index];
    const bool hasNext = index + 1 < length;
    if (Between(byte, 0xA1, 0xFE) && hasNext) {
      const unsigned char next = bytes[++index];
      if (Between(next, 0xA1, 0xFE)) {
        // Removing the high bit gives the JIS pair, e.g. 0xB0 0xA1 becomes 0x30 0x21 and then 0x88
        // 0x9F.
        JisPairToShiftJis(static_cast<unsigned char>(byte - 0x80), static_cast<unsigned char>(next - 0x80), &out);
      } else {
        out.push_back(static_cast<char>(byte));
        out.push_back(static_cast<char>(next));
      }
    } else if (byte == 0x8E && hasNext) {
      const unsigned char next = bytes[++index];
      // Half-width katakana are single bytes in Shift-JIS.
      if (!Between(next, 0xA1, 0xDF)) out.push_back(static_cast<char>(byte));
      out.push_back(static_cast<char>(next));
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

std::string JisToShiftJis(std::string_view text) {
  std::string out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t length = text.size();
  bool twoByte = false;
  for (size_t index = 0; index < length; index++) {
    const unsigned char byte = bytes[index];
    // Escape sequences are consumed, never copied: ESC $ x and ESC ( x take three bytes when one
    // more byte follows, other escapes two; an escape as the last byte ends the output.
    if (byte == Escape) {
      if (index + 1 >= length) break;
      const unsigned char kind = bytes[++index];
      if ((kind == '$' || kind == '(') && index + 1 < length) index++;
      // ESC $ B and ESC K switch to two-byte mode; ESC ( B, ESC ( J or any other kind switch back.
      twoByte = kind == 'K' || kind == '$';
    } else if (byte == '\r' || byte == '\n') {
      // A line end always returns to single-byte mode, so a missing escape cannot carry into the
      // next line.
      twoByte = false;
      out.push_back(static_cast<char>(byte));
    } else if (twoByte && index + 1 < length) {
      JisPairToShiftJis(byte, bytes[++index], &out);
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

std::string ShiftJisToEucJp(std::string_view text) {
  std::string out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t length = text.size();
  for (size_t index = 0; index < length; index++) {
    const unsigned char byte = bytes[index];
    if (IsShiftJisLead(byte) && index + 1 < length) {
      const unsigned char next = bytes[++index];
      if (Between(next, 0x40, 0xFC)) {
        // Setting the high bit of both bytes turns the JIS pair into EUC-JP, e.g. 0x3021 into 0xB0
        // 0xA1.
        PushPair(static_cast<uint16_t>(ShiftJisPairToJis(byte, next) | 0x8080), &out);
      } else {
        out.push_back(static_cast<char>(byte));
        out.push_back(static_cast<char>(next));
      }
    } else if (IsHalfWidthKatakana(byte)) {
      out.push_back(static_cast<char>(0x8E));
      out.push_back(static_cast<char>(byte));
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

std::string ShiftJisToJis(std::string_view text) {
  std::string out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t length = text.size();
  bool twoByte = false;
  // The escapes are written only on a change of mode, so a run of two-byte characters shares one
  // ESC $ B.
  auto enter = [&] {
    if (!twoByte) out.append("\x1B$B");
    twoByte = true;
  };
  auto leave = [&] {
    if (twoByte) out.append("\x1B(J");
    twoByte = false;
  };
  for (size_t index = 0; index < length; index++) {
    const unsigned char byte = bytes[index];
    if (byte == '\r' || byte == '\n') {
      leave();
      out.push_back(static_cast<char>(byte));
    } else if (IsShiftJisLead(byte) && index + 1 < length) {
      const unsigned char next = bytes[++index];
      if (Between(next, 0x40, 0xFC)) {
        enter();
        PushPair(ShiftJisPairToJis(byte, next), &out);
      } else {
        out.push_back(static_cast<char>(byte));
        out.push_back(static_cast<char>(next));
      }
    } else if (IsHalfWidthKatakana(byte)) {
      int used;
      // Half-width katakana become full-width two-byte characters; a following sound mark folds
      // in, and index skips it when used is 2.
      const uint16_t pair = FullWidthKatakana(byte, index + 1 < length ? bytes[index + 1] : -1, &used);
      index += static_cast<size_t>(used - 1);
      enter();
      PushPair(pair, &out);
    } else {
      leave();
      out.push_back(static_cast<char>(byte));
    }
  }
  leave();
  return out;
}

JapaneseEncoding GuessJapaneseEncoding(std::string_view text) {
  // Plain: nothing decisive or ambiguous seen yet; Undecided: high bytes that fit both Shift-JIS
  // and EUC-JP; Decided stops the scan.
  enum class State { Plain, Undecided, Decided };
  State state = State::Plain;
  JapaneseEncoding decided = JapaneseEncoding::ShiftJis;
  auto decide = [&](JapaneseEncoding encoding) {
    decided = encoding;
    state = State::Decided;
  };
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t length = text.size();
  // The byte after position, or -1 past the end.
  auto at = [&](size_t position) { return position < length ? static_cast<int>(bytes[position]) : -1; };
  for (size_t index = 0; index < length && state != State::Decided; index++) {
    const unsigned char byte = bytes[index];
    if (byte == Escape) {
      const int kind = at(index + 1);
      if ((kind == '$' && (at(index + 2) == 'B' || at(index + 2) == '@')) || kind == 'K') decide(JapaneseEncoding::Jis);
    } else if (Between(byte, 0x81, 0x8D) || Between(byte, 0x8F, 0x9F)) {
      // These leads decide Shift-JIS at once; 0x8E is left out because it also starts an EUC-JP
      // half-width katakana.
      decide(JapaneseEncoding::ShiftJis);
    } else if (byte == 0x8E) {
      const int next = at(++index);
      if (next < 0) break;
      // Trail bytes outside 0xA1..0xDF can only follow a Shift-JIS lead; inside that range the
      // pair also reads as an EUC-JP half-width katakana.
      if ((next >= 0x40 && next <= 0x7E) || (next >= 0x80 && next <= 0xA0) || (next >= 0xE0 && next <= 0xFC))
        decide(JapaneseEncoding::ShiftJis);
      else if (next >= 0xA1 && next <= 0xDF)
        state = State::Undecided;
    } else if (Between(byte, 0xA1, 0xDF)) {
      const int next = at(++index);
      if (next < 0) break;
      // After a byte 0xA1..0xDF, 0xF0..0xFE cannot follow a Shift-JIS half-width katakana as read
      // here, so EUC-JP; a byte below 0xA0 cannot be an EUC-JP second byte, so Shift-JIS.
      if (next >= 0xF0 && next <= 0xFE) {
        decide(JapaneseEncoding::EucJp);
      } else if (next >= 0xA1 && next <= 0xDF) {
        state = State::Undecided;
      } else if (next >= 0xE0 && next <= 0xEF) {
        // A Shift-JIS kana and kanji lead or an EUC-JP pair: read on while the bytes stay high.
        state = State::Undecided;
        // The scan stops at the first byte below 0x40; index follows it, so the outer loop resumes
        // after the bytes already read.
        for (size_t scan = index + 1; scan < length && bytes[scan] >= 0x40; scan++) {
          const unsigned char later = bytes[scan];
          if (Between(later, 0x81, 0x8D) || Between(later, 0x8F, 0x9F)) {
            decide(JapaneseEncoding::ShiftJis);
            break;
          }
          if (later == 0xFD || later == 0xFE) {
            decide(JapaneseEncoding::EucJp);
            break;
          }
          index = scan;
        }
      } else if (next < 0xA0) {
        decide(JapaneseEncoding::ShiftJis);
      }
    } else if (Between(byte, 0xF0, 0xFE)) {
      decide(JapaneseEncoding::EucJp);
    } else if (Between(byte, 0xE0, 0xEF)) {
      const int next = at(++index);
      if (next < 0) break;
      if ((next >= 0x40 && next <= 0x7E) || (next >= 0x80 && next <= 0xA0))
        decide(JapaneseEncoding::ShiftJis);
      else if (next == 0xFD || next == 0xFE)
        decide(JapaneseEncoding::EucJp);
      else if (next >= 0xA1 && next <= 0xFC)
        state = State::Undecided;
    }
  }
  // An ambiguous text ends as Shift-JIS: e.g. 0xB0 0xA1 stays Undecided and is reported as
  // Shift-JIS, while 0xC4 0xF3 decides EUC-JP.
  if (state == State::Decided) return decided;
  // Text with no decisive or ambiguous byte, such as plain ASCII, gives Plain.
  return state == State::Undecided ? JapaneseEncoding::ShiftJis : JapaneseEncoding::Plain;
}
