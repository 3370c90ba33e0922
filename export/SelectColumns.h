#pragma once

#include <string>
#include <vector>

#include "framework/db/SQLiteDatabase.h"

struct SelectColumn {
  std::string name;
  std::string declaredType;  // as declared, letter case kept
};

// The columns "select *" returns for a table, in its order: every column,
// the generated ones (stored and virtual) too, which the table models leave
// out, but not the hidden columns of a virtual table. Empty when the
// column list cannot be read. Yields to the event loop once per column.
std::vector<SelectColumn> SelectStarColumns(SQLiteDatabase& db, const std::string& tableName);
