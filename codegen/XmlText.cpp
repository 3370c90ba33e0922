#include "codegen/XmlText.h"

#include "framework/core/EventLoop.h"
#include "framework/core/Text.h"
#include "framework/core/Utf8.h"

namespace XmlText {

namespace {

// Length of the well-formed UTF-8 sequence XML may carry at text[i], or 0.
// XML excludes the two non-characters U+FFFE and U+FFFF (EF BF BE, EF BF BF)
// besides what is not UTF-8 at all.
size_t XmlCharLength(std::string_view text, size_t i) {
  size_t length = Utf8SequenceLength(text, i);
  if (length == 3 && text[i] == '\xEF' && text[i + 1] == '\xBF' && (text[i + 2] == '\xBE' || text[i + 2] == '\xBF'))
    return 0;
  return length;
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  size_t plain = 0;  // start of the run not yet copied
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::string_view entity;
    size_t length = 1;
    if (c == '&') {
      entity = "&amp;";
    } else if (c == '<') {
      entity = "&lt;";
    } else if (c == '>') {
      entity = "&gt;";
    } else if (c == '\r') {
      entity = "&#13;";
    } else if (c < 0x20 && c != '\t' && c != '\n') {
      entity = kUtf8ReplacementCharacter;
    } else if (c >= 0x80) {
      length = XmlCharLength(text, i);
      if (length == 0) {
        entity = kUtf8ReplacementCharacter;
        length = 1;
      }
    }
    if (entity.empty()) {
      i += length;
      continue;
    }
    out.append(text.substr(plain, i - plain));
    out.append(entity);
    i += length;
    plain = i;
  }
  out.append(text.substr(plain));
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

void AppendLine(std::string& out, std::string_view fixed) {
  out.append(fixed);
  out.append(EndOfLine);
}

void AppendFixedLines(std::string& out, std::string_view lines) {
  while (true) {
    size_t end = lines.find('\n');
    AppendLine(out, lines.substr(0, end));
    if (end == std::string_view::npos) return;
    lines.remove_prefix(end + 1);
  }
}

void AppendElement(std::string& out, std::string_view tag, std::string_view value) {
  out += '<';
  out.append(tag);
  out += '>';
  AppendEscaped(out, value);
  out.append("</");
  out.append(tag);
  out += '>';
  out.append(EndOfLine);
}

void AppendSourceLines(std::string& out, std::string_view text) {
  for (const auto& piece : Split(text, EndOfLine)) {
    AppendElement(out, "SourceLine", piece);
    YieldToEventLoop();
  }
}

int64_t ItemFlagsOfScope(int64_t scope, int64_t otherwise) {
  switch (scope) {
    case 0:
      return 0;
    case 1:
      return 33;
    case 2:
      return 1;
    default:
      return otherwise;
  }
}

}  // namespace XmlText
