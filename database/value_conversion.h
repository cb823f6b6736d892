// Values as cursors report them (a type code, a pointer to the value and its length) and text:
// the text form the application reads, the numbers, dates and times read from text, and the
// comparison of a value with the constant of a condition.
#pragma once

#include <cstdint>
#include <string>

#include "core/runtime_layout.h"
#include "database/engine_records.h"

// A value in the form columnValue reports it: numbers in host order (a 16-bit integer for type
// 2, 32 bits for 3, a single for 6, a double for 7), three 16-bit numbers for a date or time, a
// byte for a boolean, the bytes of text and binary values.
struct CursorValue {
  uint8_t typeCode = kValueNull;
  const void* value = nullptr;
  int32_t length = 0;
};

// The bytes of a string.
std::string StdString(const RuntimeString* text);
// A new string of the bytes (one reference for the caller).
RuntimeString* NewString(const std::string& text);
// The text as an SQL string literal: in single quotes, each single quote doubled.
std::string SqlLiteral(const std::string& text);

// Text to values. Integers: a leading "-", then every decimal digit anywhere in the text.
int32_t IntegerFromText(const RuntimeString* text);
double NumberFromText(RuntimeString* text);
// "true" in any letter case.
bool BooleanFromText(const RuntimeString* text);
// Year-month-day: exactly three fields between "-"; hour:minute[:second], the second 0 when
// missing. Each field is read as an integer.
bool DateFromText(const RuntimeString* text, int16_t fields[3]);
bool TimeFromText(const RuntimeString* text, int16_t fields[3]);

// The number of a smallint or integer value; of any of those and a single or double value.
bool IntegerOfValue(const CursorValue& value, int32_t* number);
bool NumberOfValue(const CursorValue& value, double* number);

// The application's text of a value: "" for NULL, decimal integers, the language's number text
// for single and double values, "true" or "false", text and binary values as they are, dates as
// YYYY-MM-DD and times as HH:MM:SS; "" for any other type.
RuntimeString* ValueText(const CursorValue& value);
bool IsTextType(uint8_t typeCode);

// The constant of a comparison leaf, read once in every form a value may compare it in.
class ConditionConstant {
 public:
  explicit ConditionConstant(RuntimeString* text = nullptr);
  ~ConditionConstant();
  ConditionConstant(const ConditionConstant&) = delete;
  ConditionConstant& operator=(const ConditionConstant&) = delete;

  // Another text in place of this one.
  void Assign(RuntimeString* text);
  // An integer in place of the text: the same as its decimal text, which is made only if asked for.
  void AssignInteger(int32_t value);
  RuntimeString* Text() const;
  int32_t Integer() const { return integer_; }
  double Number() const;
  bool Boolean() const;
  // False when the text is no date (time); the fields otherwise.
  bool Date(int16_t fields[3]) const;
  bool Time(int16_t fields[3]) const;

 private:
  mutable RuntimeString* text_ = nullptr;
  mutable bool textPending_ = false;  // the text is the integer's, not made yet
  int32_t integer_ = 0;
  // The other forms are read on first need.
  mutable bool booleanKnown_ = false, boolean_ = false;
  struct ParsedFields {
    bool known = false;
    bool valid = false;
    int16_t fields[3] = {};
  };
  bool Parsed(ParsedFields* parsed, bool (*parse)(const RuntimeString*, int16_t*), int16_t fields[3]) const;
  mutable bool numberKnown_ = false;
  mutable double number_ = 0;
  mutable ParsedFields date_, time_;
};

// The outcome of an ordering comparison for the kinds that compare (0 to 5).
inline bool OrderSatisfies(int order, uint8_t kind) {
  switch (kind) {
    case kConditionEqual:
      return order == 0;
    case kConditionLess:
      return order < 0;
    case kConditionGreater:
      return order > 0;
    case kConditionLessOrEqual:
      return order <= 0;
    case kConditionGreaterOrEqual:
      return order >= 0;
    case kConditionNotEqual:
      return order != 0;
    default:
      return false;
  }
}

// Whether the value satisfies a comparison leaf (kinds 0 to 9) against the constant text. By
// the value's type: integers against the constant read as an integer; text with the runtime's
// case-folded comparison, LIKE byte-exact; single and double values against the constant's
// numeric value; dates and times field by field. NULL and other types satisfy only IS NULL.
bool ValueSatisfies(const CursorValue& value, uint8_t kind, const ConditionConstant& constant);
bool ValueSatisfies(const CursorValue& value, uint8_t kind, RuntimeString* constant);

// LIKE: "%" any run of bytes, "_" one byte, every other byte itself; byte-exact, and the whole
// text must match.
bool LikeMatches(const uint8_t* text, int32_t textLength, const uint8_t* pattern, int32_t patternLength);
