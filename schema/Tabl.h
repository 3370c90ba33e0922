#pragma once

#include <string>
#include <vector>

#include "schema/struct_tabl.h"

namespace ROVoriZivu {

// The model of one table of the open database: its columns as
// `pragma table_info` lists them. Complete when constructed; never refreshed.
class Tabl {
 public:
  // Reads the columns through ROVoriZivu::db, which must be connected (nil
  // raises NilObjectException). A name that is no table gives no fields.
  explicit Tabl(const std::string& tableName);

  std::string TableName;
  std::vector<struct_tabl> Fields;

 private:
  void MarkRowIdKey();
};

}  // namespace ROVoriZivu
