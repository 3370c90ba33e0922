#include "framework/db/SQLiteSyntax.h"

#include <sqlite3.h>

bool IsSqlKeyword(std::string_view word) {
  return sqlite3_keyword_check(word.data(), static_cast<int>(word.size())) != 0;
}
