#include "codegen/XmlText.h"

#include "framework/core/EventLoop.h"
#include "framework/core/Text.h"
// Last: it checks every header included above.
#include "framework/core/LogicGuard.h"

namespace XmlText {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence XML may carry at text[i], or 0.
size_t XmlCharLength(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  size_t length;
  uint32_t code;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates, values past U+10FFFF and the two
  // non-characters XML excludes.
  static const uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kMinimum[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code == 0xFFFE ||
      code == 0xFFFF)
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
      entity = kReplacement;
    } else if (c >= 0x80) {
      length = XmlCharLength(text, i);
      if (length == 0) {
        entity = kReplacement;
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
