/*
 * Pins down the RegEx behaviour that patterns rely on: default options, group numbering and error
 * reporting. Search gives an empty result for no match and throws only for a bad pattern.
 */
#include <gtest/gtest.h>

#include "framework/regex/RegEx.h"

TEST(RegEx, DefaultsIgnoreCaseAndMatchAtLineBoundaries) {
  RegEx re("^b(\\d)$");
  auto match = re.Search("a\nB7\nc");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->SubExpressionString(0), "B7");
  EXPECT_EQ(match->SubExpressionString(1), "7");
  // Options may change between searches on one object; the next Search obeys them.
  re.Options.CaseSensitive = true;
  EXPECT_FALSE(re.Search("a\nB7\nc"));
  re.Options.CaseSensitive = false;
  re.Options.TreatTargetAsOneLine = true;
  EXPECT_FALSE(re.Search("a\nB7\nc"));
}

TEST(RegEx, BranchResetAndUnmatchedTrailingGroups) {
  // Both alternatives of (?|...) number their groups from 2, so "12 (34)" fills 2 and 3. For "12"
  // the count is 2, the whole match and group 1, and asking for group 3 gives empty text.
  RegEx re(R"(^(\d+)(?|([ab])(\d+)|( )\((\d+)\))?$)");
  auto plain = re.Search("12");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->SubExpressionCount(), 2);
  EXPECT_EQ(plain->SubExpressionString(3), "");
  auto build = re.Search("12 (34)");
  ASSERT_TRUE(build);
  EXPECT_EQ(build->SubExpressionCount(), 4);
  EXPECT_EQ(build->SubExpressionString(2), " ");
  EXPECT_EQ(build->SubExpressionString(3), "34");
}

TEST(RegEx, LineBreakAnchorsAndHostileTargets) {
  RegEx re(R"(\A([^\r\n]*)\R([\s\S]*)\z)");
  for (const char* text : {"head\r\nbody\nmore", "head\rbody\nmore", "head\nbody\nmore"}) {
    auto match = re.Search(text);
    ASSERT_TRUE(match) << text;
    EXPECT_EQ(match->SubExpressionString(1), "head");
    EXPECT_EQ(match->SubExpressionString(2).substr(0, 4), "body");
  }
  EXPECT_FALSE(re.Search("no break"));
  // Invalid UTF-8 never makes the search fail with an error.
  EXPECT_NO_THROW(re.Search(std::string("a\n\xff\xfe", 4)));
  // Construction accepts the bad pattern; the exception comes with the first Search.
  RegEx broken("(unclosed");
  EXPECT_THROW(broken.Search("x"), RegExException);
}
