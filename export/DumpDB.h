#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "export/SqlText.h"
#include "framework/core/FolderItem.h"
#include "framework/core/StagedFile.h"
#include "framework/db/SQLiteDatabase.h"
#include "schema/Tabl.h"

namespace ROVoriZivu {

// The SQL text dump: a one-shot object whose constructor asks for the file
// and writes the whole database into it as SQL that rebuilds it (create
// statements of tables, indexes and views, one insert statement per row,
// then the AUTOINCREMENT counters and the triggers, one statement per line),
// in one transaction with foreign keys off, as sqlite3's own dump loads.
// Lines are streamed into a staged file that replaces the chosen file only
// when the dump is complete; a dump with no line writes nothing. A read
// error raises DatabaseException out of the constructor and writes nothing.
// Runs on the user-interface thread, yielding to the event loop.
class DumpDB {
 public:
  explicit DumpDB(std::shared_ptr<SQLiteDatabase> db);

 private:
  class InsertWriter;

  void DumpDatabase();
  void GetTables();
  void dumpCreateTables();
  void dumpTableData();
  void saveDump();
  void dumpCreateIndexes();
  void dumpCreateViews();
  void dumpCreateTriggers();
  void dumpSequences();
  void DumpSchemaOfType(const std::string& type);
  void DumpRows(const Tabl& table, const std::string& head);
  void AddLine(std::string_view line);

  std::shared_ptr<SQLiteDatabase> intDB;
  FolderItemPtr dumpFile;
  std::vector<std::shared_ptr<Tabl>> TableList;
  std::set<std::string> mVirtualTables;
  std::unique_ptr<StagedFile> mStaged;
  size_t mLineCount = 0;
  std::string mLine;  // reused for every insert line
};

}  // namespace ROVoriZivu
