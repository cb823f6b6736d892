/*
 * Checks the runtime's number functions through the shared LibraryTest fixture: numbers written as
 * text (StringStr and runCStr, Hex, Oct, Format), text read as numbers (StringVal and runCDbl),
 * integer conversion and bitwise helpers, the mathematical wrappers, the random sequence and the
 * tick-count clocks. Each test is table driven: a local Case array pairs inputs with exact
 * expected results, and a loop checks every row, streaming the input into the failure message.
 * Tests that freeze the tick count through kwtesting release it before they end, so later tests
 * see the running clock again.
 */
#include "library/number_functions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "library_test_support.h"
#include "platform/testing/testing.h"

namespace {

using NumberFunctionsTest = LibraryTest;

// The cases sit on both sides of the switch to scientific text: 1234567 has seven significant
// digits and stays plain, while 12345678 needs eight and rounds to 1.234568e+07. At the small end
// 1e-5 is plain but 9e-6 is not. Rounding to seven digits can carry into a new digit, so
// -999999.99999999 becomes -1000000, and a negative zero loses its sign.
TEST_F(NumberFunctionsTest, StrWritesSevenDigitsPlainOrScientific) {
  struct Case {
    double x;
    const char* expected;
  };
  const Case kCases[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {-2.25, "-2.25"},
      {1.0 / 3, "0.3333333"},
      {1e6, "1000000"},
      {1234567, "1234567"},
      {12345678, "1.234568e+07"},
      {0.000001, "1e-06"},
      {2500000, "2500000"},
      {1e-5, "0.00001"},
      {9e-6, "9e-06"},
      {100, "100"},
      {-1e20, "-1e+20"},
      {0.12345678, "0.1234568"},
      {-999999.99999999, "-1000000"},
  };
  for (const Case& c : kCases) {
    // Both entry points must produce the same text for every value.
    EXPECT_EQ(Owned(StringStr(c.x)).text(), c.expected) << c.x;
    EXPECT_EQ(Owned(runCStr(c.x)).text(), c.expected) << c.x;
  }
}

// Leading white space is skipped, and reading stops at the first character that cannot continue
// the number, so trailing letters, a comma or an embedded NUL byte end it early. An incomplete
// exponent is ignored (1e gives 1), and words such as inf and nan, or a 0x prefix, read as 0. An
// ampersand prefix selects hex, octal or binary digits: an unknown letter, a prefix with no digits
// or a value wider than 32 bits gives 0, and the 32-bit pattern is read signed, so &hFFFFFFFF
// gives -1. &h1G2 gives 18, the value of hex 12.
TEST_F(NumberFunctionsTest, ValReadsDecimalAndRadixPrefixedText) {
  struct Case {
    std::string text;
    double expected;
  };
  const Case kCases[] = {
      {"  12.5abc", 12.5},
      {"abc", 0},
      {"&h1F", 31},
      {"&o17", 15},
      {"&b101", 5},
      {"&x12", 0},
      {"&hFFFFFFFF", -1},
      {"&h1G2", 18},
      {"&h", 0},
      {"&", 0},
      {"&H7fffffff", 2147483647.0},
      {"&h100000000", 0},
      {"&O777", 511},
      {"&B2", 0},
      {"-3e2", -300},
      {"+.5", 0.5},
      {".5", 0.5},
      {"1e", 1},
      {"1.5e+x", 1.5},
      {"0x1A", 0},
      {"inf", 0},
      {"nan", 0},
      {"\t\n 7", 7},
      {"", 0},
      {"1,000", 1},
      {"- 5", 0},
      {".", 0},
      {std::string("1\0"
                   "2",
                   3),
       1},
      {"1e400", HUGE_VAL},
      {"-1e400", -HUGE_VAL},
      {"12abc&h1", 12},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(StringVal(Owned(c.text)), c.expected) << c.text;
    EXPECT_EQ(runCDbl(Owned(c.text)), c.expected) << c.text;
  }
  EXPECT_EQ(StringVal(nullptr), 0);
}

// Negative inputs are written as their 32-bit two's complement pattern, so -1 becomes eight F
// digits in hex and eleven octal digits, INT_MIN becomes 80000000, and zero is a single 0.
TEST_F(NumberFunctionsTest, HexAndOctWriteTheUnsignedPattern) {
  struct Case {
    RuntimeString* (*write)(int32_t);
    int32_t n;
    const char* expected;
  };
  const Case kCases[] = {
      {RuntimeHex, 255, "FF"}, {RuntimeHex, 0, "0"}, {RuntimeHex, -1, "FFFFFFFF"},    {RuntimeHex, INT_MIN, "80000000"},
      {RuntimeOct, 8, "10"},   {RuntimeOct, 0, "0"}, {RuntimeOct, -1, "37777777777"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Owned(c.write(c.n)).text(), c.expected) << c.n;
}

// FPToInt drops the fraction toward zero (-2.7 to -2, -0.5 to 0). INT_MIN also marks every value
// out of range, along with NaN and infinity, so the in-range -2147483648.9 and the out-of-range
// 3e9 give the same result.
TEST_F(NumberFunctionsTest, IntegerConversionsTruncateAndMarkOverflow) {
  struct Case {
    double x;
    int32_t expected;
  };
  const Case kCases[] = {
      {-2.7, -2},     {2.7, 2},        {2147483647.9, INT_MAX}, {-2147483648.9, INT_MIN},
      {3e9, INT_MIN}, {-3e9, INT_MIN}, {NAN, INT_MIN},          {INFINITY, INT_MIN},
      {-0.5, 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(FPToInt(c.x), c.expected) << c.x;
  EXPECT_EQ(IntToFP(INT_MIN), -2147483648.0);
  EXPECT_EQ(BitwiseAnd(0x0FF0, 0x00FF), 0x00F0);
  EXPECT_EQ(BitwiseOr(0x0F00, 0x00F0), 0x0FF0);
  EXPECT_EQ(BitwiseXor(-1, 0x0F), ~0x0F);
}

// Results are compared within 1e-12 because pi and the trigonometric values are rounded. Round
// moves halves toward positive infinity: 2.5 gives 3 and -2.5 gives -2, while -2.6 gives -3.
TEST_F(NumberFunctionsTest, MathematicalFunctions) {
  const double pi = std::acos(-1.0);
  struct Case {
    const char* call;
    double result;
    double expected;
  };
  const Case kCases[] = {
      {"ACos(-1)", RuntimeACos(-1), pi},         {"ACos(1)", RuntimeACos(1), 0},
      {"ACos(0.5)", RuntimeACos(0.5), pi / 3},   {"ASin(1)", RuntimeASin(1), pi / 2},
      {"ATan(1)", RuntimeATan(1), pi / 4},       {"ATan2(1, 0)", RuntimeATan2(1, 0), pi / 2},
      {"ATan2(0, -1)", RuntimeATan2(0, -1), pi}, {"Cos(0)", RuntimeCos(0), 1},
      {"Sin(pi/2)", RuntimeSin(pi / 2), 1},      {"Tan(pi/4)", RuntimeTan(pi / 4), 1},
      {"Exp(1)", RuntimeExp(1), std::exp(1.0)},  {"Log(e)", RuntimeLog(std::exp(1.0)), 1},
      {"Pow(2, 10)", RuntimePow(2, 10), 1024},   {"Sqrt(2)", RuntimeSqrt(2), std::sqrt(2.0)},
      {"Ceil(-1.5)", RuntimeCeil(-1.5), -1},     {"Floor(-1.5)", RuntimeFloor(-1.5), -2},
      {"Round(-2.5)", RuntimeRound(-2.5), -2},   {"Round(2.5)", RuntimeRound(2.5), 3},
      {"Round(-2.6)", RuntimeRound(-2.6), -3},   {"Abs(-3)", RuntimeAbs(-3), 3},
      {"Max(1, 2)", RuntimeMax(1, 2), 2},        {"Max(2, 1)", RuntimeMax(2, 1), 2},
      {"Min(1, 2)", RuntimeMin(1, 2), 1},        {"Min(2, 1)", RuntimeMin(2, 1), 1},
  };
  for (const Case& c : kCases) EXPECT_NEAR(c.result, c.expected, 1e-12) << c.call;
  // ACos of anything outside [-1, 1], including a value just below -1 and infinity, is NaN, and so
  // is Sqrt of a negative.
  for (double outside : {-1.0000001, 2.0, double{INFINITY}}) EXPECT_TRUE(std::isnan(RuntimeACos(outside))) << outside;
  EXPECT_TRUE(std::isnan(RuntimeSqrt(-1)));
  EXPECT_TRUE(std::isnan(RuntimeMax(1, NAN))) << "a > b fails, so b";
}

TEST_F(NumberFunctionsTest, RandomFollowsTheMinimalStandardSequence) {
  // Multiplier 16807 and modulus 2^31 - 1 with the split at 12773 (not the textbook 127773):
  // the sequence applications have always seen.
  int32_t seed = 1;
  // The first four seeds from a seed of 1. Each returned value is the low 20 bits of the new seed
  // divided by 2^20, so the seed 16807 returns 16807 / 1048576.
  const int32_t kFromOne[] = {16807, 67796602, 157910185, 139045081};
  for (int32_t expected : kFromOne) {
    double value = NextRandom(&seed);
    EXPECT_EQ(seed, expected);
    EXPECT_EQ(value, (expected & 0xFFFFF) / 1048576.0);
  }
  // Steps 4 to 9999 make 10000 numbers in all, which checks the long run against one fixed seed.
  for (int step = 4; step < 10000; step++) NextRandom(&seed);
  EXPECT_EQ(seed, 1744144205);

  struct SeedCase {
    unsigned long ticks;
    int32_t first;  // the seed after the first number
  };
  const SeedCase kSeeds[] = {
      {0, 16807},                  // a zero tick count seeds 1
      {0x80000000ul, 16807},       // so does one with only the top bit
      {0x80000002ul, 33614},       // the top bit is cleared
      {0x7FFFFFFFul, 1842933254},  // the largest seed
  };
  // A zero seed is filled from the frozen tick count on the first call, so each row checks how a
  // tick count becomes a seed before the first step.
  for (const SeedCase& c : kSeeds) {
    kwtesting::FreezeTickCount(c.ticks);
    int32_t fresh = 0;
    NextRandom(&fresh);
    EXPECT_EQ(fresh, c.first) << std::hex << c.ticks;
  }
  kwtesting::ReleaseTickCount();

  // rnd takes no seed argument. Across 1000 calls every value must lie in [0, 1) on a grid of
  // 2^-20.
  for (int call = 0; call < 1000; call++) {
    double value = rnd();
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 1);
    ASSERT_EQ(value * 1048576.0, std::floor(value * 1048576.0)) << "a multiple of 2^-20";
  }
}

// The count is read as milliseconds. RuntimeTicks divides it by 16 (1600 gives 100), and
// RuntimeMicroseconds multiplies it by 1000. The all-ones count 4294967295 divided by 16 gives
// 268435455, which needs the count to be read unsigned.
TEST_F(NumberFunctionsTest, ClocksReadTheTickCount) {
  kwtesting::FreezeTickCount(1600);
  EXPECT_EQ(RuntimeTicks(), 100);
  EXPECT_EQ(RuntimeMicroseconds(), 1600000.0);
  kwtesting::FreezeTickCount(0xFFFFFFFFul);
  EXPECT_EQ(RuntimeTicks(), 268435455) << "an unsigned division";
  EXPECT_EQ(RuntimeMicroseconds(), 4294967295000.0);
  kwtesting::ReleaseTickCount();
}

struct FormatCase {
  double x;
  const char* pattern;
  const char* expected;
};

// A one-section pattern shows a minus only where it writes one, so -5 with # gives 5, while a
// second section after a semicolon formats negatives, as -5 with #;(#) gives (5). A + writes the
// number's own sign and nothing for zero. Letters and an unescaped $ are dropped, while
// parentheses and a backslash-escaped character stay. A % multiplies by 100, so 7 with (#)% gives
// (700)%. An empty pattern gives empty text.
TEST_F(NumberFunctionsTest, FormatFollowsThePattern) {
  const FormatCase kCases[] = {
      {1234.5, "#,##0.00", "1,234.50"},
      {1234567, "#,###", "1,234,567"},
      {5, "000", "005"},
      {0.5, "#.##", "0.5"},
      {-5, "#", "5"},
      {-5, "-#", "-5"},
      {-5, "#;(#)", "(5)"},
      {0, "#;-#;zero", ""},
      {0.25, "#%", "25%"},
      {1.5e10, "Scientific", "1.500000E+10"},
      {1e10, "Scientific", "1.000000E+10"},
      {-1.5e10, "sCIENTIFIC", "-1.500000E+10"},
      {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
      {0, "0.00", "0.00"},
      {3, "\\$#", "$3"},
      {1234.5678, "0.00", "1234.57"},
      {5, "#,##0", "5"},
      {5, "0,000", "0,005"},
      // No separator before the first digit when the digits fill a group exactly.
      {212.2, "#,##0", "212"},
      {806.7, "#,##0.00", "806.70"},
      {345678, "#,###,##0", "345,678"},
      {123456, "#,##0.0", "123,456.0"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {12, "$#", "12"},
      {12, "# units", "12"},
      {12, "\\#0", "#12"},
      {5, "0\\", "5"},
      {0.5, "+0.0", "+0.5"},
      {-0.5, "+0.0;+0.0", "-0.5"},
      {0, "+0", "0"},
      {0.05, ".00", ".05"},
      {1.5e10, "0.0E-", "1.5E10"},
      {1.5e-10, "0.0E-", "1.5E-10"},
      {1.5e10, "0.0e", "1.5e+10"},
      {1.5e10, "0.0e+", "1.5e+10"},
      {12, "", ""},
      {-12, ";", ""},
      {0, "#;#", "0"},
      {0, "#", "0"},
      {7, "(#)%", "(700)%"},
  };
  for (const FormatCase& c : kCases) {
    Owned pattern(c.pattern);
    EXPECT_EQ(Owned(StringFormat(c.x, pattern)).text(), c.expected) << c.x << " with '" << c.pattern << "'";
  }
}

// Decisions and mended faults: the sign of a zero never shows, and an exponent pattern keeps
// its exponent for numbers that %g would write plainly.
TEST_F(NumberFunctionsTest, FormatKeepsExponentsAndDropsTheSignOfZero) {
  // Scientific writes zero plainly as 0.000000, with no exponent, while 100 and 0.5 keep theirs
  // even though %g would write them without one.
  const FormatCase kCases[] = {
      {-0.0, "0.00", "0.00"},
      {-0.0, "#", "0"},
      {100, "Scientific", "1.000000E+02"},
      {-100, "Scientific", "-1.000000E+02"},
      {0.5, "0.00E+", "5.00E-01"},
      {0, "Scientific", "0.000000"},
      {12345, "0E+", "1E+04"},
      // Ties of the binary value round to even, as printf rounds; a mantissa whose fraction
      // is all zeros keeps its point before the exponent.
      {0.125, "0.00", "0.12"},
      {2.5, "0", "2"},
      {1e10, "0.##E+", "1.E+10"},
  };
  for (const FormatCase& c : kCases) {
    EXPECT_EQ(Owned(StringFormat(c.x, Owned(c.pattern))).text(), c.expected) << c.x << " with '" << c.pattern << "'";
  }
}

TEST_F(NumberFunctionsTest, FormatHandlesExtremeNumbersAndPatterns) {
  Owned grouped("#,##0");
  // 1e300 has 301 integer digits, one leading digit and then 100 full groups, so it takes 100
  // separators and 401 characters in all.
  std::string huge = Owned(StringFormat(1e300, grouped)).text();
  EXPECT_EQ(huge.size(), 301u + 100u) << "301 digits in groups of three";
  EXPECT_EQ(huge.substr(0, 6), "1,000,");

  // A fraction far longer than any double's: the exact digits, then zeros.
  Owned longFraction("0." + std::string(5000, '0'));
  std::string tiny = Owned(StringFormat(0.1, longFraction)).text();
  // The 5002 characters are the 0, the point and the 5000 places of the pattern.
  ASSERT_EQ(tiny.size(), 5002u);
  EXPECT_EQ(tiny.substr(0, 20), "0.100000000000000005");
  EXPECT_EQ(tiny.back(), '0');

  // Infinities and NaN give some short text under every kind of pattern. Only the length bound of
  // 16 is checked, not the text itself.
  for (double special : {double{INFINITY}, -double{INFINITY}, double{NAN}}) {
    for (const char* pattern : {"#,##0.00", "Scientific", "0%"}) {
      Owned result(StringFormat(special, Owned(pattern)));
      EXPECT_LE(StringLength(result), 16) << pattern;
    }
  }
}

}  // namespace
