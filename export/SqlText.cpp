#include "export/SqlText.h"

#include "framework/core/ByteScan.h"
#include "framework/core/Text.h"
#include "framework/db/SQLiteSyntax.h"
#include "schema/SqlQuote.h"

namespace {

bool IsWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The end (one past) of a quoted span starting at text[start], where a
// doubled closing character stands for itself; the text's end when it is
// not closed.
size_t QuotedEnd(std::string_view text, size_t start, char close) {
  size_t pos = start + 1;
  while (pos < text.size()) {
    if (text[pos] == close) {
      if (close != ']' && pos + 1 < text.size() && text[pos + 1] == close) {
        pos += 2;
        continue;
      }
      return pos + 1;
    }
    ++pos;
  }
  return text.size();
}

// Appends bytes as one quoted literal, every apostrophe doubled and each
// line feed and carriage return replaced by its marker. Returns false, with
// out partly written, at a NUL or at a line break that has no marker: the
// text then needs one of the longer forms. One pass over the bytes, as a
// dump runs this for every text value.
bool AppendLiteral(std::string& out, std::string_view bytes, std::string_view lineFeedMarker = {},
                   std::string_view returnMarker = {}) {
  using namespace ByteScan;
  auto NeedsCare = [](uint64_t word) { return Any(word, '\'') | Any(word, '\n') | Any(word, '\r') | AnyZero(word); };
  out += '\'';
  const char* run = bytes.data();  // start of the bytes not yet copied
  const char* end = run + bytes.size();
  for (const char* p = run; p < end; ++p) {
    while (end - p >= 8 && !NeedsCare(Load(p))) p += 8;
    if (p == end) break;
    unsigned char c = static_cast<unsigned char>(*p);
    if (c > '\'') continue;  // every byte that needs care is one of the lowest
    std::string_view replacement;
    if (c == '\'')
      replacement = "''";
    else if (c == '\n')
      replacement = lineFeedMarker;
    else if (c == '\r')
      replacement = returnMarker;
    else if (c == '\0')
      return false;
    else
      continue;
    if (replacement.empty()) return false;
    out.append(run, static_cast<size_t>(p - run));
    out.append(replacement);
    run = p + 1;
  }
  out.append(run, static_cast<size_t>(end - run));
  out += '\'';
  return true;
}

// A marker for byte that the text does not hold. Every candidate is a
// backslash followed by characters other than a backslash, so no marker
// can be formed across the text and another marker.
std::string_view PickMarker(std::string_view bytes, bool wanted, char byte) {
  if (!wanted) return {};
  static constexpr std::string_view kLineFeed[] = {"\\n", "\\012", "\\x0a", "\\u000a"};
  static constexpr std::string_view kReturn[] = {"\\r", "\\015", "\\x0d", "\\u000d"};
  for (std::string_view marker : byte == '\n' ? kLineFeed : kReturn)
    if (bytes.find(marker) == std::string_view::npos) return marker;
  return "?";  // none free
}

}  // namespace

std::string NormaliseStatement(std::string_view sql, const NameSet* knownNames) {
  // SQLite reads a stored statement up to its first NUL byte.
  std::string text = Trim(sql.substr(0, sql.find('\0')));
  std::string out;
  out.reserve(text.size() + 1);
  auto blank = [&] {
    if (out.empty() || out.back() == ' ' || out.back() == '(' || out.back() == ',') return;
    out += ' ';
  };
  // The stored text is the schema's: a database made to be hostile can add
  // statements after the object's own, which SQLite never ran and a
  // reload must not run either. The text ends with the first statement, where
  // SQLite's input reader ends it on the line written.
  size_t openStatement = 0;  // the line's length at a ";" that did not end it
  size_t pos = 0;
  while (pos < text.size()) {
    char c = text[pos];
    // Vertical tab and form feed count as blanks too: the engine takes them
    // for white space only after another blank, so they may not be left to
    // start a gap once the blanks around them are gone.
    if (c == ' ' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      blank();
      ++pos;
    } else if (c == '\'' || c == '[' || c == '`') {
      size_t end = QuotedEnd(text, pos, c == '[' ? ']' : c);
      out.append(text, pos, end - pos);
      pos = end;
    } else if (c == '"') {
      size_t end = QuotedEnd(text, pos, '"');
      std::string_view inner(text.data() + pos + 1, end - pos >= 2 ? end - pos - 2 : 0);
      bool closed = end - pos >= 2 && text[end - 1] == '"';
      // Bare, the name must not run into a neighbouring word ("a"FROM).
      bool joins = (!out.empty() && IsWordByte(out.back())) || (end < text.size() && IsWordByte(text[end]));
      bool known = !knownNames || knownNames->count(Lowercase(inner)) > 0;
      if (closed && !NeedsQuoting(inner) && !joins && known)
        out.append(inner);
      else
        out.append(text, pos, end - pos);
      pos = end;
    } else if (c == '-' && pos + 1 < text.size() && text[pos + 1] == '-') {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      std::string_view comment(text.data() + pos + 2, end - pos - 2);
      if (!comment.empty() && comment.back() == '\r') comment.remove_suffix(1);
      if (comment.find("*/") == std::string_view::npos) {
        out += "/*";
        out.append(comment);
        out += "*/";
      } else {
        blank();
      }
      pos = end;
    } else if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '*') {
      size_t end = text.find("*/", pos + 2);
      bool closed = end != std::string::npos;
      end = closed ? end + 2 : text.size();
      for (size_t i = pos; i < end; ++i) out += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
      // The engine lets a comment run to the end of the text; on a line of
      // the dump it would run on into the statements that follow.
      if (!closed) out += "*/";
      pos = end;
    } else if (c == ';') {
      out += c;
      ++pos;
      if (IsWholeStatement(out, openStatement)) break;
      openStatement = out.size();
    } else if (IsWordByte(c)) {
      size_t end = pos;
      while (end < text.size() && IsWordByte(text[end])) ++end;
      out.append(text, pos, end - pos);
      pos = end;
    } else {
      out += c;
      ++pos;
    }
  }
  if (out.empty() || out.back() != ';') out += ';';
  return out;
}

void AppendSqlBlob(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "X'";
  size_t start = out.size();
  out.resize(start + bytes.size() * 2);
  char* put = out.data() + start;
  for (unsigned char c : bytes) {
    *put++ = kHex[c >> 4];
    *put++ = kHex[c & 15];
  }
  out += '\'';
}

void AppendSqlText(std::string& out, std::string_view bytes) {
  size_t start = out.size();
  if (AppendLiteral(out, bytes)) return;
  out.resize(start);
  bool lineFeed = false, carriageReturn = false, nul = false;
  for (char c : bytes) {
    lineFeed |= c == '\n';
    carriageReturn |= c == '\r';
    nul |= c == '\0';
  }
  std::string_view lineFeedMarker = PickMarker(bytes, lineFeed, '\n');
  std::string_view returnMarker = PickMarker(bytes, carriageReturn, '\r');
  if (nul || lineFeedMarker == "?" || returnMarker == "?") {
    out += "cast(";
    AppendSqlBlob(out, bytes);
    out += " as text)";
    return;
  }
  // replace(replace('..','\n',char(10)),'\r',char(13))
  if (lineFeed) out += "replace(";
  if (carriageReturn) out += "replace(";
  AppendLiteral(out, bytes, lineFeedMarker, returnMarker);
  if (lineFeed) {
    out += ",'";
    out.append(lineFeedMarker);
    out += "',char(10))";
  }
  if (carriageReturn) {
    out += ",'";
    out.append(returnMarker);
    out += "',char(13))";
  }
}
