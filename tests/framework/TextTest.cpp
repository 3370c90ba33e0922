/*
 * Fixes the exact output of the text helpers and number formatters. Str follows a display pattern
 * and rounds to it, while AppendRoundTripDouble and WriteDoubleDigits aim at text for dumps, where
 * digits and the sign of zero matter. Most checks are tables of value and expected text, so a new
 * edge case is usually one more row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "framework/core/NumberText.h"
#include "framework/core/Text.h"

TEST(Text, SplitRules) {
  // Empty text has no fields at all, whereas a delimiter at either end yields an empty field
  // there. An empty delimiter leaves the text whole.
  EXPECT_TRUE(Split("", ",").empty());
  EXPECT_EQ(Split("a", ","), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Split("a,b,", ","), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(Split(",a", ","), (std::vector<std::string>{"", "a"}));
  EXPECT_EQ(Split("a<>b", "<>"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Split("abc", ""), (std::vector<std::string>{"abc"}));
  EXPECT_EQ(Join(Split("a,b,", ","), ","), "a,b,");
}

TEST(Text, ReplaceTrimCaseAndEquality) {
  // Inserted text is not searched again: the two adjacent quotes become four, and the replacement,
  // which itself contains the quote, does not loop.
  EXPECT_EQ(ReplaceAll("a'b''c", "'", "''"), "a''b''''c");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(Trim(" \t int \r\n"), "int");
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim("  a "), "  a");
  EXPECT_EQ(Uppercase("Integer é"), "INTEGER é");
  EXPECT_EQ(Lowercase("SQLite"), "sqlite");
  EXPECT_TRUE(TextEquals("SQLite", "sqlite"));
  EXPECT_FALSE(TextEquals("sqlite", "sqlit"));
  EXPECT_FALSE(TextEquals("É", "é"));  // only ASCII letters fold
}

TEST(Text, NumberPatterns) {
  struct Case {
    double value;
    const char* pattern;
    const char* expected;
  };
  // A 0 in the pattern is a digit that is always written, a # one that may be left out: 0.5 under
  // "#.00" gives ".50", and 7 under "#.##" loses its point too. Zero under "#" still gives "0".
  // Halves round away from zero, 2.5 to 3 and -2.5 to -3, and negative zero loses its sign.
  const Case cases[] = {
      {0, "###############0.0###############", "0.0"},
      {1.5, "###############0.0###############", "1.5"},
      {-2.25, "###############0.0###############", "-2.25"},
      {1e15, "###############0.0###############", "1000000000000000.0"},
      {0.1, "###############0.0###############", "0.1"},
      {1.0 / 3, "###############0.0###############", "0.3333333333333333"},
      {-0.0, "###############0.0###############", "0.0"},
      {2.5, "#", "3"},
      {-2.5, "#", "-3"},
      {0, "#", "0"},
      {0.5, "#.00", ".50"},
      {12.345, "0.00", "12.35"},
      {7, "#.##", "7"},
      {1234567.891, "###############0.0000", "1234567.8910"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(Text, IntegerAndCurrencyPatternsAreExact) {
  EXPECT_EQ(Str(int64_t{0}, "#"), "0");
  EXPECT_EQ(Str(int64_t{-42}, "#"), "-42");
  // A double cannot hold these 19 digits, so integers must not pass through one. INT64_MIN has no
  // positive counterpart in int64_t, so it cannot simply be negated either.
  EXPECT_EQ(Str(INT64_MAX, "#"), "9223372036854775807");
  EXPECT_EQ(Str(INT64_MIN, "#"), "-9223372036854775808");
  EXPECT_EQ(Str(int64_t{12}), "12");
  EXPECT_EQ(Str(int64_t{-7}, ""), "-7");
  EXPECT_EQ(Str(Currency{0}, "###############0.0000"), "0.0000");
  // Currency counts ten-thousandths, so -15 is -0.0015.
  EXPECT_EQ(Str(Currency{-15}, "###############0.0000"), "-0.0015");
  EXPECT_EQ(Str(Currency{922337203685477}, "###############0.0000"), "92233720368.5477");
  EXPECT_EQ(Str(Currency{12345}, "#.00"), "1.23");
  // Rounding to fewer decimals works on the amount's size: 1.2355 goes up to 1.24 and -1.2355 to
  // -1.24, while 1.2345 above goes down to 1.23.
  EXPECT_EQ(Str(Currency{12355}, "#.00"), "1.24");
  EXPECT_EQ(Str(Currency{-12355}, "#.00"), "-1.24");
}

// The dumps' text of a real: the shortest digits that read back, in the
// fixed form up to 16 decimals or 15 integer digits, else with an exponent
// without leading zeros; the decimals count is what the SQL dump pads
// currency amounts by.
TEST(NumberText, RoundTripDoublesInTheirShortestForm) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* text;
  };
  // The rows sit on both sides of each change of form. 1e15 is still fixed, 1e16 is not.
  // 1.2345678901234567e-5 stays fixed with 21 decimals because it is not below 1e-5, while the
  // same digits at e-6 would need 22 and get an exponent; 1e-16 needs just 16 and stays fixed.
  // 9007199254740993 has no double of its own and is already ...992 when it arrives.
  const Case cases[] = {
      // integral values
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {-1.0, "-1.0"},
      {100.0, "100.0"},
      {-4294967296.0, "-4294967296.0"},
      {1e15, "1000000000000000.0"},
      {1234567890123456.0, "1234567890123456.0"},
      {-1234567890123456.0, "-1234567890123456.0"},
      {9007199254740993.0, "9007199254740992.0"},
      {1e16, "1.0e+16"},
      {-1e16, "-1.0e+16"},
      {12345678901234567.0, "1.2345678901234568e+16"},
      {1e22, "1.0e+22"},
      // fractions, both signs
      {0.1, "0.1"},
      {-0.1, "-0.1"},
      {2.5, "2.5"},
      {-987654.321, "-987654.321"},
      {0.30000000000000004, "0.30000000000000004"},
      {123456789.123456789, "123456789.12345679"},
      // small values: fixed while at most 16 decimals or not below 1e-5
      {1e-5, "0.00001"},
      {-1e-5, "-0.00001"},
      {1.5e-5, "0.000015"},
      {0.00001234, "0.00001234"},
      {1.2345678901234567e-5, "0.000012345678901234568"},
      {0.000123456789012345678, "0.00012345678901234567"},
      {1e-6, "0.000001"},
      {1.234e-7, "0.0000001234"},
      {1e-16, "0.0000000000000001"},
      {1.2345678901234567e-6, "1.2345678901234567e-6"},
      {1e-17, "1.0e-17"},
      {-1.5e-17, "-1.5e-17"},
      {1e-20, "1.0e-20"},
      {-1e-20, "-1.0e-20"},
      // large and small exponents
      {1e100, "1.0e+100"},
      {-1.5e300, "-1.5e+300"},
      {1e-100, "1.0e-100"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-1.7976931348623157e308, "-1.7976931348623157e+308"},
      {2.2250738585072014e-308, "2.2250738585072014e-308"},
      {5e-324, "5.0e-324"},
      {-5e-324, "-5.0e-324"},
      // no digits: out of range for every reader
      {kInfinity, "1.0e999"},
      {-kInfinity, "-1.0e999"},
  };
  for (const auto& c : cases) {
    // The leading "x" shows that the function appends and keeps what was there.
    std::string out = "x";
    int decimals = AppendRoundTripDouble(out, c.value);
    EXPECT_EQ(out, std::string("x") + c.text) << c.text;
    std::string_view text = c.text;
    size_t point = text.find('.');
    // For "-987654.321" the size is 11 and the point is at 7, which leaves 3 decimals. Any
    // exponent form, the infinities included, reports -1.
    int expectedDecimals = text.find('e') != std::string_view::npos ? -1 : static_cast<int>(text.size() - point - 1);
    EXPECT_EQ(decimals, expectedDecimals) << c.text;
    // "1.0e999" overflows to infinity in strtod, so the infinity rows read back like the others.
    double back = std::strtod(c.text, nullptr);
    EXPECT_EQ(back, c.value) << c.text;
    // 0.0 == -0.0 holds, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << c.text;
  }
  std::string nan;
  // NaN is unequal to itself and would fail the table's comparison, so it is tested apart.
  EXPECT_EQ(AppendRoundTripDouble(nan, std::nan("")), -1);
  EXPECT_EQ(nan, "NaN");
}

TEST(NumberText, DoublesToAGivenCountOfDigitsInTheSameLayout) {
  struct Case {
    double value;
    int digits;
    const char* text;
  };
  // The count covers significant digits, not decimals: 0.00001234 at 17 digits gets 21 decimals,
  // as the leading zeros are free. With 1 digit, 123 rounds to 1 and zeros fill the places up to
  // the point.
  const Case cases[] = {
      {0.1, 17, "0.10000000000000001"},
      {28.678979000000001775, 17, "28.678979000000002"},
      {28.678979000000001775, 19, "28.67897900000000178"},
      {-2.5, 17, "-2.5000000000000000"},
      {1e15, 17, "1000000000000000.0"},
      {1e16, 17, "1.0000000000000000e+16"},
      {1.5e-300, 18, "1.50000000000000012e-300"},
      {0.00001234, 17, "0.000012340000000000000"},
      {5e-324, 17, "4.9406564584124654e-324"},
      {-5e-324, 20, "-4.9406564584124654418e-324"},
      {123.0, 1, "100.0"},
      {-0.0, 17, "-0.0000000000000000"},
  };
  for (const auto& c : cases) {
    char text[kRoundTripDoubleSize];
    // The returned value bounds the text, so nothing depends on a terminating zero in the buffer.
    EXPECT_EQ(std::string(text, WriteDoubleDigits(text, c.value, c.digits)), c.text) << c.text;
  }
}
