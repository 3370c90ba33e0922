#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/FolderItem.h"
#include "framework/db/SQLiteDatabase.h"
#include "schema/Tabl.h"

// The open-database state (ROVoriZivu::db, databaseName, tableNames, tabls)
// set for the scope of a test. What the state held before comes back when
// the helper goes, so no test leaves its database open for the next.
class OpenDatabase {
 public:
  // Nothing open: a nil connection, no name, empty lists.
  OpenDatabase();
  // A new connection to the file, connected as "Load Database File" does
  // (Connected() tells whether it could be), and the database named `name`,
  // by default the file's display name up to its first "."; the lists empty.
  explicit OpenDatabase(const FolderItemPtr& file, const std::optional<std::string>& name = std::nullopt);
  ~OpenDatabase();
  OpenDatabase(const OpenDatabase&) = delete;
  OpenDatabase& operator=(const OpenDatabase&) = delete;

  const std::shared_ptr<SQLiteDatabase>& Database() const { return mDatabase; }
  bool Connected() const { return mDatabase && mDatabase->IsConnected(); }

 private:
  std::shared_ptr<SQLiteDatabase> mDatabase;
  std::shared_ptr<SQLiteDatabase> mPreviousDb;
  std::string mPreviousName;
  std::vector<std::string> mPreviousTableNames;
  std::vector<std::shared_ptr<ROVoriZivu::Tabl>> mPreviousTabls;
};
