#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/StagedFile.h"
#include "framework/db/SQLiteDatabase.h"
#include "framework/json/JSONWriter.h"
#include "schema/Tabl.h"

namespace ROVoriZivu {

// The JSON dump: a one-shot object whose constructor writes the schema and
// every row of the database as one JSON document. The document streams into
// a staged temporary file while the database is read; only then is the user
// asked where to save it, and the file is moved there (a cancel deletes it).
// A row holds every column select * returns, generated ones included; values
// are written by their storage class: NULL as null, BLOBs as base64 strings. A read error raises DatabaseException out
// of the constructor and writes nothing. Runs on the user-interface thread, yielding to the event loop.
class DumpJSON {
 public:
  explicit DumpJSON(std::shared_ptr<SQLiteDatabase> db);

  // The value-kind codes of a table's fields, in field order (1 text,
  // 2 date, 3 integer, 4 double or currency); empty for a table not in the
  // list.
  std::vector<int64_t> GetFType(const std::string& tableName) const;

 private:
  void LoadTables();
  void LoadData();
  void saveDump();
  void GetTableData(const Tabl& table);

  std::shared_ptr<SQLiteDatabase> intDB;
  std::vector<std::shared_ptr<Tabl>> TableList;
  StagedFile mStaged;
  JSONWriter mWriter;
};

}  // namespace ROVoriZivu
