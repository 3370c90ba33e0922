/*
 * Exercises JSONItem in both directions: text is parsed and read by name or index, then a tree is
 * built from values and written out. Failed access is told apart by exception class, so a missing
 * name, a value of the wrong kind and an index past the end stay distinct for callers.
 */
#include <gtest/gtest.h>

#include "framework/json/JSONItem.h"

TEST(JSONItem, ReadsMembersAndElementsInOrder) {
  JSONItem item(R"({"b": "text", "a": [1, "two", true, null, {"x": 1}], "n": null, "f": false})");
  EXPECT_TRUE(item.IsObject());
  EXPECT_EQ(item.Names(), (std::vector<std::string>{"b", "a", "n", "f"}));
  EXPECT_EQ(item.Value("b").text, "text");
  EXPECT_EQ(item.Value("n").type, JSONValue::Type::Null);
  EXPECT_EQ(item.Value("f").type, JSONValue::Type::Boolean);
  EXPECT_TRUE(item.Value("a").IsItem());
  JSONItem array = item.Child("a");
  ASSERT_EQ(array.Count(), 5u);
  // StringAt converts scalars: the number 1 and the literal true come back as "1" and "true".
  EXPECT_EQ(array.StringAt(0), "1");
  EXPECT_EQ(array.StringAt(1), "two");
  EXPECT_EQ(array.StringAt(2), "true");
  EXPECT_EQ(array.ChildAt(4).Value("x").number, 1);
  EXPECT_THROW(item.Value("missing"), KeyNotFoundException);
  EXPECT_THROW(item.Child("b"), TypeMismatchException);
  EXPECT_THROW(array.ChildAt(1), TypeMismatchException);
  EXPECT_THROW(array.ValueAt(5), OutOfBoundsException);
  EXPECT_THROW(array.Value("x"), TypeMismatchException);
}

TEST(JSONItem, BuildsCompactTextAndRejectsBadText) {
  JSONItem item;
  item.SetValue("s", "a\"b");
  item.SetValue("t", true);
  JSONItem list = JSONItem::NewArray();
  list.Append("1.2");
  list.Append("1.3");
  item.SetChild("list", list);
  EXPECT_EQ(item.ToString(), R"({"s":"a\"b","t":true,"list":["1.2","1.3"]})");
  EXPECT_EQ(JSONItem("[]").Count(), 0u);
  // The texts fail in different ways, among them a trailing comma, a missing colon, a cut literal
  // and the byte 0xff, which UTF-8 never contains.
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul", "\"\xff\""})
    EXPECT_THROW(JSONItem{bad}, JSONException) << bad;
}
