#include "framework/db/SQLiteSyntax.h"

#include <sqlite3.h>

#include <string>

bool IsSqlKeyword(std::string_view word) {
  return sqlite3_keyword_check(word.data(), static_cast<int>(word.size())) != 0;
}

bool IsWholeStatement(std::string_view text, size_t resumeAt) {
  // The library answers for a whole text only. A ";" that does not end the
  // statement leaves its reader inside a trigger body, just where
  // "CREATE TRIGGER;" leaves it, so that stands in for the text before.
  std::string probe(resumeAt > 0 ? "CREATE TRIGGER;" : "");
  probe.append(text.substr(resumeAt));
  return sqlite3_complete(probe.c_str()) != 0;
}
