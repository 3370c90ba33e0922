#pragma once

#include <string>
#include <vector>

#include "framework/db/SQLiteDatabase.h"
#include "schema/struct_tabl.h"

namespace ROVoriZivu {

// The model of one table of the open database: its columns as
// `pragma table_info` lists them. Complete when constructed; never refreshed.
class Tabl {
 public:
  // Reads the columns through db, which must be connected. A name that is no
  // table gives no fields.
  Tabl(SQLiteDatabase& db, const std::string& tableName);
  // The same through ROVoriZivu::db (nil raises NilObjectException).
  explicit Tabl(const std::string& tableName);

  std::string TableName;
  std::vector<struct_tabl> Fields;

 private:
  void MarkRowIdKey(SQLiteDatabase& db);
};

}  // namespace ROVoriZivu
