/*
 * Compares JSON text with expected strings at two levels. Trees built with JSONNode are formatted
 * whole, while JSONWriter is called directly for string escaping and for number text. Expected
 * strings are exact bytes, so key order, indentation and the choice of escape all count.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/core/Exceptions.h"
#include "framework/json/JSONNode.h"
#include "framework/json/JSONWriter.h"

TEST(JSONNode, KeepsInsertionOrderAndTypes) {
  JSONNode root;
  root.AppendNode(JSONNode("z", "text"));
  // The minimum is written as a subtraction because 9223372036854775808 does not fit a signed
  // 64-bit literal.
  root.AppendNode(JSONNode("a", int64_t{-9223372036854775807 - 1}));
  root.AppendNode(JSONNode("m", 0.1));
  root.AppendNode(JSONNode("b", true));
  root.AppendNode(JSONNode("n", nullptr));
  JSONNode list = JSONNode::NewArrayNode("list");
  JSONNode element;
  element.AppendNode(JSONNode("x", 1));
  list.AppendNode(element);
  // Array elements need no name, and a node without members prints as {}.
  list.AppendNode(JSONNode());
  root.AppendNode(list);
  root.AppendNode(JSONNode::NewArrayNode("empty"));
  EXPECT_EQ(root.GetSourceFormatted(), R"({
  "z": "text",
  "a": -9223372036854775808,
  "m": 0.1,
  "b": true,
  "n": null,
  "list": [
    {
      "x": 1
    },
    {}
  ],
  "empty": []
})");
  EXPECT_THROW(root.AppendNode(JSONNode()), InvalidArgumentException);  // a member needs a name
  JSONNode scalar("s", 1.0);
  EXPECT_THROW(scalar.AppendNode(JSONNode("x", 1)), InvalidArgumentException);
}

TEST(JSONNode, WritesValidJSONForAnyBytes) {
  // Strings holding a NUL pass their length, or they would end at it. Literals break before an 'e'
  // or 'a' that would otherwise be read as another hex digit of the escape. Each byte that cannot
  // belong to a valid UTF-8 sequence becomes its own U+FFFD, so the three surrogate bytes give
  // three.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
      {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
      {std::string("\x00\x1f", 2), "\"\\u0000\\u001f\""},
      {"Gr\xC3\xBC\xC3\x9F"
       "e \xF0\x9D\x84\x9E",
       "\"Gr\xC3\xBC\xC3\x9F"
       "e \xF0\x9D\x84\x9E\""},
      {"\xFF"
       "a\xC3",
       "\"\xEF\xBF\xBD"
       "a\xEF\xBF\xBD\""},                                           // stray and cut sequences
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // an overlong form
  };
  for (const auto& [text, json] : cases) {
    std::string out;
    JSONWriter::AppendEscaped(out, text);
    EXPECT_EQ(out, json);
    // A second parser confirms that the expected text is itself valid JSON.
    EXPECT_TRUE(nlohmann::json::accept(out)) << out;
  }
  const std::pair<double, std::string> numbers[] = {{1.0, "1.0"}, {-0.5, "-0.5"}, {1e300, "1.0e+300"}};
  for (const auto& [value, text] : numbers) {
    std::string out;
    JSONWriter writer([&](std::string_view piece) { out.append(piece); });
    writer.Double(value);
    writer.Flush();
    EXPECT_EQ(out, text);
  }
}

// Long texts are copied eight bytes at a time: a byte that needs care is
// found wherever it stands in a run, next to the run's start and end too.
TEST(JSONNode, EscapesACharacterAtAnyPlaceOfALongText) {
  const std::pair<std::string, std::string> specials[] = {
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {"\n", "\\n"},
      {std::string(1, '\0'), "\\u0000"},
      {"\x1f", "\\u001f"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xFF", "\xEF\xBF\xBD"},
      {"\x7f", "\x7f"},
  };
  for (const auto& [special, escaped] : specials)
    for (size_t at = 0; at <= 20; ++at) {
      std::string text(20, 'a');
      // With at = 3 the text is three 'a', the special, then seventeen 'a'; 0 and 20 put it at the
      // two ends.
      text.insert(at, special);
      std::string out;
      JSONWriter::AppendEscaped(out, text);
      EXPECT_EQ(out, "\"" + std::string(at, 'a') + escaped + std::string(20 - at, 'a') + "\"") << at;
    }
}
