/*
 * Opens one SQLite file read-only and runs queries on it. Connect keeps the handle only once a
 * trial query has worked; SQLSelect then prepares a statement and gives it to a new record set,
 * which shares the handle. Failures to connect or prepare are kept as a message that the next
 * Connect or SQLSelect clears.
 */
#include "framework/db/SQLiteDatabase.h"

#include <sqlite3.h>

#include "framework/core/Exceptions.h"

namespace {

// Waits this long for a writer in another process before a read gives up.
constexpr int kBusyTimeoutMs = 2000;

bool Usable(sqlite3* handle, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  // Opening reads nothing from the file yet; this query makes SQLite read it, so a file that is no
  // database fails here.
  int rc = sqlite3_prepare_v2(handle, "select count(*) from sqlite_master", -1, &statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  bool ok = rc == SQLITE_ROW;
  if (!ok) error = sqlite3_errmsg(handle);
  sqlite3_finalize(statement);
  return ok;
}

}  // namespace

bool SQLiteDatabase::Connect() {
  mErrorMessage.clear();
  if (mHandle) return true;
  if (!DatabaseFile) {
    mErrorMessage = "No database file is set.";
    return false;
  }
  if (DatabaseFile->IsFolder()) {
    mErrorMessage = "The database file is a folder.";
    return false;
  }
  sqlite3* raw = nullptr;
  // NOMUTEX: the connection lives on the one user-interface thread, and the
  // serialised mode's lock around every column read was a tenth of a dump.
  int rc =
      sqlite3_open_v2(DatabaseFile->NativePath().c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  // Takes ownership before rc is looked at, as a failed open usually still gives a handle to
  // close.
  std::shared_ptr<sqlite3> handle(raw, [](sqlite3* h) { sqlite3_close_v2(h); });
  if (rc != SQLITE_OK) {
    mErrorMessage = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return false;
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  sqlite3_extended_result_codes(raw, 1);
  if (!Usable(raw, mErrorMessage)) return false;
  mHandle = std::move(handle);
  return true;
}

void SQLiteDatabase::Close() { mHandle.reset(); }

RecordSetPtr SQLiteDatabase::SQLSelect(const std::string& sql) {
  mErrorMessage.clear();
  if (!mHandle) {
    mErrorMessage = "The database is not connected.";
    return nullptr;
  }
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(mHandle.get(), sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
  if (rc != SQLITE_OK || !statement) {
    // Empty or comment-only text prepares without error but gives no statement.
    mErrorMessage = rc == SQLITE_OK ? "The statement is empty." : sqlite3_errmsg(mHandle.get());
    sqlite3_finalize(statement);
    return nullptr;
  }
  return std::make_shared<RecordSet>(mHandle, statement);
}
