// The two Japanese encodings Windows has no code page for, converted by the engine itself from
// and to Shift-JIS (code page 932): EUC-JP and the 7-bit JIS encoding with escape sequences; and
// the guesser that tells which Japanese encoding a text is in.
//
// The converters work byte by byte on any input: malformed text is carried over as it stands
// and nothing is read past the end (a lead byte in the last position is copied alone).
#pragma once

#include <string>
#include <string_view>

std::string EucJpToShiftJis(std::string_view text);
std::string JisToShiftJis(std::string_view text);
std::string ShiftJisToEucJp(std::string_view text);
// Double-byte characters go between ESC "$B" and ESC "(J"; half-width katakana become the
// full-width katakana of JIS X 0208, combined with a following (semi-)voiced sound mark where the
// set has the combined character.
std::string ShiftJisToJis(std::string_view text);

enum class JapaneseEncoding { Plain, Jis, EucJp, ShiftJis };

// Shift-JIS also when the text fits both it and EUC-JP; Plain when no byte tells.
JapaneseEncoding GuessJapaneseEncoding(std::string_view text);
