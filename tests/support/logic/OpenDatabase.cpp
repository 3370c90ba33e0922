/*
 * Moves the global database state into members, leaves the globals empty, and moves it back on
 * destruction. The file constructor does this first by delegation, then connects and publishes its
 * own connection. Nested helpers must end in reverse order, or the wrong state comes back.
 */
#include "tests/support/logic/OpenDatabase.h"

#include "schema/ROVoriZivu.h"

OpenDatabase::OpenDatabase()
    : mPreviousDb(std::move(ROVoriZivu::db)),
      mPreviousName(std::move(ROVoriZivu::databaseName)),
      mPreviousTableNames(std::move(ROVoriZivu::tableNames)),
      mPreviousTabls(std::move(ROVoriZivu::tabls)) {
  // A moved-from value is only valid, not empty.
  ROVoriZivu::db = nullptr;
  ROVoriZivu::databaseName.clear();
  ROVoriZivu::tableNames.clear();
  ROVoriZivu::tabls.clear();
}

// Once the delegated constructor is done, the destructor runs even if a line here throws, so the
// old state still returns.
OpenDatabase::OpenDatabase(const FolderItemPtr& file, const std::optional<std::string>& name) : OpenDatabase() {
  mDatabase = std::make_shared<SQLiteDatabase>();
  mDatabase->DatabaseFile = file;
  mDatabase->Connect();
  ROVoriZivu::db = mDatabase;
  std::string display = file->DisplayName();
  // "shop.v2.sqlite" gives "shop"; without a dot, find returns npos and substr keeps the whole
  // name.
  ROVoriZivu::databaseName = name ? *name : display.substr(0, display.find('.'));
}

OpenDatabase::~OpenDatabase() {
  ROVoriZivu::db = std::move(mPreviousDb);
  ROVoriZivu::databaseName = std::move(mPreviousName);
  ROVoriZivu::tableNames = std::move(mPreviousTableNames);
  ROVoriZivu::tabls = std::move(mPreviousTabls);
}
