/*
 * Turns names and text into SQL tokens. The literal and the quoted identifier share one routine
 * and differ only in the quote character they pass to it.
 */
#include "schema/SqlQuote.h"

#include "framework/db/SQLiteSyntax.h"

bool NeedsQuoting(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return true;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return true;
  }
  return IsSqlKeyword(name);
}

void AppendSqlQuoted(std::string& out, std::string_view text, char quote) {
  // Whole runs between quote characters are copied at once.
  out += quote;
  size_t clean = 0;
  for (size_t pos = text.find(quote); pos != std::string_view::npos; pos = text.find(quote, pos + 1)) {
    // The run includes the quote just found, so the append after it makes the pair: it's is copied
    // as "it'", then "'", then "s".
    out.append(text.substr(clean, pos + 1 - clean));
    out += quote;
    clean = pos + 1;
  }
  out.append(text.substr(clean));
  out += quote;
}

std::string SqlStringLiteral(std::string_view text) {
  std::string result;
  AppendSqlQuoted(result, text, '\'');
  return result;
}

std::string SqlQuotedIdentifier(std::string_view name) {
  std::string result;
  AppendSqlQuoted(result, name, '"');
  return result;
}

std::string SqlIdentifier(std::string_view name) {
  return NeedsQuoting(name) ? SqlQuotedIdentifier(name) : std::string(name);
}
