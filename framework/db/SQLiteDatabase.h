#pragma once

#include <memory>
#include <string>

#include "framework/core/FolderItem.h"
#include "framework/db/RecordSet.h"

struct sqlite3;

// A connection to one SQLite file. It only ever reads: the file is opened
// read-only and a missing file is never created, so the user's database is
// never changed. Several record sets may be open at once; each keeps the
// connection alive while it lives. A connection and its record sets belong
// to one thread (the user-interface thread): they take no locks.
class SQLiteDatabase {
 public:
  SQLiteDatabase() = default;
  SQLiteDatabase(const SQLiteDatabase&) = delete;
  SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

  FolderItemPtr DatabaseFile;

  // True when DatabaseFile is a readable SQLite database. An already
  // connected database stays connected and answers true: what reading it
  // then meets (another program holding it locked, a damaged page) is
  // raised by the reads with the database's own message.
  bool Connect();
  void Close();
  bool IsConnected() const { return static_cast<bool>(mHandle); }

  // Runs one statement. Nil when the statement cannot be prepared (bad SQL, no
  // such table, not connected); the reason is in ErrorMessage(). A failure
  // while reading rows raises DatabaseException, here or in MoveNext.
  RecordSetPtr SQLSelect(const std::string& sql);

  bool Error() const { return !mErrorMessage.empty(); }
  const std::string& ErrorMessage() const { return mErrorMessage; }

 private:
  std::shared_ptr<sqlite3> mHandle;
  std::string mErrorMessage;
};

using SQLiteDatabasePtr = std::shared_ptr<SQLiteDatabase>;
