/*
 * Converts between runtime strings, standard strings and stored cursor values, and tests a stored
 * value against a condition whose constant arrives as text. Stored values are read by type code
 * from raw bytes with memcpy: two- and four-byte integers, four- and eight-byte floats, one-byte
 * booleans, and three int16 fields for dates and times. ConditionConstant holds a retained text
 * and reads its integer at assignment; its boolean, number, date and time readings are parsed on
 * first request and cached until the next Assign or AssignInteger. ValueSatisfies picks a
 * comparison by the stored type code and turns the resulting order into a verdict through
 * OrderSatisfies.
 */
#include "database/value_conversion.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/runtime_string.h"
#include "database/storage_format.h"
#include "library/number_functions.h"

using namespace storage_format;

namespace {

// The text's fields between separators, each read as an integer; false unless their count is
// within [least, most].
bool NumberFields(const RuntimeString* text, char separator, int least, int most, int16_t fields[3]) {
  const char* bytes = StringCText(text);
  int32_t length = StringLength(text);
  int count = 0;
  int32_t start = 0;
  // A field ends at each separator and at the end of the text, so "12:30" split on ':' gives {12,
  // 30, 0} and passes for times, and empty text still yields one field.
  for (int32_t index = 0; index <= length; index++) {
    if (index < length && bytes[index] != separator) continue;
    // Meeting a field beyond most fails at once, before writing past fields[most - 1]; "1:2:3:4"
    // fails at its fourth field.
    if (count == most) return false;
    std::string field(bytes + start, static_cast<size_t>(index - start));
    fields[count++] = static_cast<int16_t>(ParseInteger(field.c_str()));
    start = index + 1;
  }
  // Unfilled fields are zeroed so callers always see three numbers.
  for (int rest = count; rest < 3; rest++) fields[rest] = 0;
  return count >= least;
}

int Sign(double difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

// Orders lexicographically: the first differing field decides, so the first field outranks the
// second and the second outranks the third.
int CompareFields(const int16_t* a, const int16_t* b) {
  for (int index = 0; index < 3; index++)
    if (a[index] != b[index]) return a[index] < b[index] ? -1 : 1;
  return 0;
}

}  // namespace

std::string StdString(const RuntimeString* text) {
  return std::string(StringCText(text), static_cast<size_t>(StringLength(text)));
}

RuntimeString* NewString(const std::string& text) {
  return StringFromBytes(text.data(), static_cast<int32_t>(text.size()));
}

// Wraps text in single quotes and doubles each quote inside, so it's becomes 'it''s'.
std::string SqlLiteral(const std::string& text) {
  std::string literal = "'";
  for (char c : text) {
    if (c == '\'') literal.push_back('\'');
    literal.push_back(c);
  }
  return literal + "'";
}

int32_t IntegerFromText(const RuntimeString* text) {
  // As ParseInteger over the whole text: zero bytes inside it end nothing.
  const char* bytes = StringCText(text);
  int32_t length = StringLength(text);
  // Only a leading '-' sets the sign; digits are collected from anywhere and other bytes are
  // skipped, so "-1a2" gives -12. The sum wraps modulo 2^32 rather than failing on overflow.
  bool negative = length > 0 && bytes[0] == '-';
  uint32_t value = 0;
  for (int32_t index = 0; index < length; index++)
    if (bytes[index] >= '0' && bytes[index] <= '9') value = value * 10 + static_cast<uint32_t>(bytes[index] - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

double NumberFromText(RuntimeString* text) { return StringVal(text); }

bool BooleanFromText(const RuntimeString* text) { return StringEqualsFolded(text, "true"); }

bool DateFromText(const RuntimeString* text, int16_t fields[3]) { return NumberFields(text, '-', 3, 3, fields); }

bool TimeFromText(const RuntimeString* text, int16_t fields[3]) { return NumberFields(text, ':', 2, 3, fields); }

bool IsTextType(uint8_t typeCode) {
  return typeCode == kValueText || typeCode == kVarChar || typeCode == kLongVarChar || typeCode == kLongVarBinary ||
         typeCode == kBinaryChunk;
}

// Widens a two-byte small integer to 32 bits; a missing value or any type other than these two
// returns false and leaves number untouched.
bool IntegerOfValue(const CursorValue& value, int32_t* number) {
  if (value.value == nullptr) return false;
  if (value.typeCode == kSmallInt) {
    int16_t small;
    memcpy(&small, value.value, 2);
    *number = small;
    return true;
  }
  if (value.typeCode != kInteger) return false;
  memcpy(number, value.value, 4);
  return true;
}

// Integers are tried first, then a four-byte float widened to double, then an eight-byte double;
// other types report false.
bool NumberOfValue(const CursorValue& value, double* number) {
  int32_t integer;
  if (IntegerOfValue(value, &integer)) {
    *number = integer;
    return true;
  }
  if (value.value == nullptr) return false;
  if (value.typeCode == kFloat) {
    float single;
    memcpy(&single, value.value, 4);
    *number = single;
    return true;
  }
  if (value.typeCode != kDouble) return false;
  memcpy(number, value.value, 8);
  return true;
}

// Returns null for an absent value or a type with no text form; every type IsTextType accepts,
// binary ones included, comes back as its raw bytes.
RuntimeString* ValueText(const CursorValue& value) {
  if (value.value == nullptr) return nullptr;
  char text[64];
  int32_t integer;
  double number;
  switch (value.typeCode) {
    case kSmallInt:
    case kInteger:
      return IntegerOfValue(value, &integer) ? StringFromInteger(integer) : nullptr;
    case kFloat:
    case kDouble:
      return NumberOfValue(value, &number) ? StringStr(number) : nullptr;
    case kBoolean:
      return StringFromCString(*static_cast<const uint8_t*>(value.value) ? "true" : "false");
    // Dates and times in the form their columns accept back.
    case kDate:
    case kTime: {
      int16_t fields[3];
      memcpy(fields, value.value, sizeof fields);
      snprintf(text, sizeof text, value.typeCode == kDate ? "%04d-%02d-%02d" : "%02d:%02d:%02d", fields[0], fields[1],
               fields[2]);
      return StringFromCString(text);
    }
    default:
      if (IsTextType(value.typeCode)) return StringFromBytes(value.value, value.length);
      return nullptr;
  }
}

bool LikeMatches(const uint8_t* text, int32_t textLength, const uint8_t* pattern, int32_t patternLength) {
  // Each "%" first matches nothing and takes one more byte each time what follows fails; only
  // the last "%" needs retrying, so the match takes at most text × pattern steps. Where a plain
  // byte follows the "%", what follows can only begin at that byte: the "%" takes every byte
  // before its next occurrence at once, and the match fails when there is none.
  int32_t t = 0, p = 0;
  // starPattern remembers the latest "%" and starText the text position it currently stops at; -1
  // means no "%" has been seen, so a mismatch fails outright.
  int32_t starPattern = -1, starText = 0;
  auto skipToLiteral = [&] {
    // Returns true without moving when nothing literal follows, leaving "_" and a further "%" to
    // the main loop.
    if (p >= patternLength || pattern[p] == '%' || pattern[p] == '_') return true;
    const void* found = memchr(text + t, pattern[p], static_cast<size_t>(textLength - t));
    if (found == nullptr) return false;
    starText = t = static_cast<int32_t>(static_cast<const uint8_t*>(found) - text);
    return true;
  };
  // For pattern a%c on abc: 'a' matches, "%" jumps t straight to the 'c' at index 2, which
  // matches, ending the text with the pattern used up.
  while (t < textLength) {
    if (p < patternLength && pattern[p] == '%') {
      starPattern = p++;
      starText = t;
      if (!skipToLiteral()) return false;
    } else if (p < patternLength && (pattern[p] == '_' || pattern[p] == text[t])) {
      p++;
      t++;
    } else if (starPattern >= 0) {
      p = starPattern + 1;
      t = ++starText;
      if (!skipToLiteral()) return false;
    } else {
      return false;
    }
  }
  while (p < patternLength && pattern[p] == '%') p++;
  return p == patternLength;
}

ConditionConstant::ConditionConstant(RuntimeString* text) { Assign(text); }

ConditionConstant::~ConditionConstant() { StringRelease(text_); }

void ConditionConstant::Assign(RuntimeString* text) {
  RuntimeString* old = text_;
  // Retaining the new text before releasing the old keeps it alive when Assign is given the text
  // already held.
  text_ = StringRetain(text);
  StringRelease(old);
  textPending_ = false;
  integer_ = IntegerFromText(text);
  // Clears the cached readings so later requests parse the new text.
  booleanKnown_ = numberKnown_ = false;
  date_.known = time_.known = false;
}

void ConditionConstant::AssignInteger(int32_t value) {
  StringRelease(text_);
  text_ = nullptr;
  // The text is built only if Text() is later asked for it; the integer and number are already
  // exact.
  textPending_ = true;
  integer_ = value;
  // A decimal integer's text reads back as the same number, exactly.
  number_ = value;
  numberKnown_ = true;
  booleanKnown_ = false;
  date_.known = time_.known = false;
}

RuntimeString* ConditionConstant::Text() const {
  if (textPending_) {
    text_ = StringFromInteger(integer_);
    textPending_ = false;
  }
  return text_;
}

bool ConditionConstant::Boolean() const {
  if (!booleanKnown_) {
    boolean_ = BooleanFromText(Text());
    booleanKnown_ = true;
  }
  return boolean_;
}

double ConditionConstant::Number() const {
  if (!numberKnown_) {
    number_ = NumberFromText(Text());
    numberKnown_ = true;
  }
  return number_;
}

bool ConditionConstant::Date(int16_t fields[3]) const { return Parsed(&date_, DateFromText, fields); }

bool ConditionConstant::Time(int16_t fields[3]) const { return Parsed(&time_, TimeFromText, fields); }

// Parses once per ParsedFields and caches both the fields and whether parsing succeeded; fields
// are copied out even on failure, so callers must check the result.
bool ConditionConstant::Parsed(ParsedFields* parsed, bool (*parse)(const RuntimeString*, int16_t*),
                               int16_t fields[3]) const {
  if (!parsed->known) {
    parsed->valid = parse(Text(), parsed->fields);
    parsed->known = true;
  }
  memcpy(fields, parsed->fields, sizeof parsed->fields);
  return parsed->valid;
}

// Builds a temporary constant, so its parsed readings are lost after the call; the other overload
// lets a caller reuse one constant across many values.
bool ValueSatisfies(const CursorValue& value, uint8_t kind, RuntimeString* constant) {
  return ValueSatisfies(value, kind, ConditionConstant(constant));
}

bool ValueSatisfies(const CursorValue& value, uint8_t kind, const ConditionConstant& constant) {
  // A value is absent when typed null or when it has no bytes; IS NULL and IS NOT NULL are decided
  // here, and every other condition on an absent value is false.
  bool present = value.typeCode != kValueNull && value.value != nullptr;
  if (kind == kConditionIsNull) return !present;
  if (kind == kConditionIsNotNull) return present;
  if (!present) return false;
  bool like = kind == kConditionLike || kind == kConditionNotLike;
  switch (value.typeCode) {
    case kSmallInt:
    case kInteger: {
      int32_t number = 0;
      IntegerOfValue(value, &number);
      int32_t bound = constant.Integer();
      // Compares in 32 bits against the constant's integer reading, mapping the order to -1, 0 or
      // 1 for OrderSatisfies.
      return OrderSatisfies(number < bound ? -1 : number > bound ? 1 : 0, kind);
    }
    case kFloat:
    case kDouble: {
      double number = 0;
      NumberOfValue(value, &number);
      return OrderSatisfies(Sign(number - constant.Number()), kind);
    }
    case kDate:
    case kTime: {
      int16_t stored[3], bound[3];
      memcpy(stored, value.value, sizeof stored);
      // A constant that does not parse as three date fields, or as two or three time fields, fails
      // every condition on this type.
      bool parsed = value.typeCode == kDate ? constant.Date(bound) : constant.Time(bound);
      return parsed && OrderSatisfies(CompareFields(stored, bound), kind);
    }
    case kBoolean: {
      // Equal or not to the truth of the constant, read as an inserted value is.
      bool stored = *static_cast<const uint8_t*>(value.value) != 0;
      // Ordered conditions have no meaning for booleans and are false.
      if (kind != kConditionEqual && kind != kConditionNotEqual) return false;
      return (stored == constant.Boolean()) == (kind == kConditionEqual);
    }
    case kVarChar:
    case kValueText: {
      const auto* bytes = static_cast<const uint8_t*>(value.value);
      RuntimeString* text = constant.Text();
      if (like) {
        bool matches =
            LikeMatches(bytes, value.length, reinterpret_cast<const uint8_t*>(StringCText(text)), StringLength(text));
        return matches == (kind == kConditionLike);
      }
      // Other conditions order the stored bytes against the constant's text with case folded.
      return OrderSatisfies(BytesCompareFolded(bytes, value.length, StringCText(text), StringLength(text)), kind);
    }
    // Long text, binary and any other types satisfy no condition beyond the null checks above.
    default:
      return false;
  }
}
