#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Line building for the project XML document. Every value goes through
// AppendEscaped exactly once, when it is written; the model stores values as
// given, so rendering is repeatable and a reader gets back what was set.
namespace XmlText {

// "&", "<" and ">" become entities and CR becomes "&#13;" (a parser would turn
// a bare CR into LF). Bytes that XML cannot carry at all (C0 controls other
// than tab, LF and CR, malformed UTF-8, U+FFFE and U+FFFF) become U+FFFD, so
// hostile database text can never make the document unreadable.
void AppendEscaped(std::string& out, std::string_view text);
std::string Escaped(std::string_view text);

// fixed + EndOfLine; the fixed text is markup and is not escaped.
void AppendLine(std::string& out, std::string_view fixed);
// Each line of a block of fixed markup written in the source with "\n"
// between its lines, followed by EndOfLine (also after the last).
void AppendFixedLines(std::string& out, std::string_view lines);
// "<tag>" + escaped value + "</tag>" + EndOfLine.
void AppendElement(std::string& out, std::string_view tag, std::string_view value);
// One "<SourceLine>" per piece of the text split at EndOfLine, the way Split
// cuts it: an empty text gives none, a trailing line end one empty line more.
void AppendSourceLines(std::string& out, std::string_view text);

// An item's element as a text of its own.
template <class Item>
std::string Rendered(const Item& item) {
  std::string out;
  item.AppendSourceCode(out);
  return out;
}

// The ItemFlags value of a scope code: 0, 1 and 2 stand for 0, 33 and 1;
// any other code gives `otherwise`.
int64_t ItemFlagsOfScope(int64_t scope, int64_t otherwise);

}  // namespace XmlText
