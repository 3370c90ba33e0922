#include <gtest/gtest.h>

#include "framework/core/Text.h"

TEST(Text, SplitRules) {
  EXPECT_TRUE(Split("", ",").empty());
  EXPECT_EQ(Split("a", ","), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Split("a,b,", ","), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(Split(",a", ","), (std::vector<std::string>{"", "a"}));
  EXPECT_EQ(Split("a<>b", "<>"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Split("abc", ""), (std::vector<std::string>{"abc"}));
  EXPECT_EQ(Join(Split("a,b,", ","), ","), "a,b,");
}

TEST(Text, ReplaceTrimCaseAndEquality) {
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
  EXPECT_EQ(Str(INT64_MAX, "#"), "9223372036854775807");
  EXPECT_EQ(Str(INT64_MIN, "#"), "-9223372036854775808");
  EXPECT_EQ(Str(int64_t{12}), "12");
  EXPECT_EQ(Str(int64_t{-7}, ""), "-7");
  EXPECT_EQ(Str(Currency{0}, "###############0.0000"), "0.0000");
  EXPECT_EQ(Str(Currency{-15}, "###############0.0000"), "-0.0015");
  EXPECT_EQ(Str(Currency{922337203685477}, "###############0.0000"), "92233720368.5477");
  EXPECT_EQ(Str(Currency{12345}, "#.00"), "1.23");
  EXPECT_EQ(Str(Currency{12355}, "#.00"), "1.24");
  EXPECT_EQ(Str(Currency{-12355}, "#.00"), "-1.24");
}
