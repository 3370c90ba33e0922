#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/db/SQLiteDatabase.h"
#include "tests/support/Fixtures.h"
#include "tests/support/logic/OpenDatabase.h"

// The rich fixture: every storage class in every declared type group,
// NULLs, BLOBs, keyword and odd names, text that is not UTF-8, a view, an
// index, a trigger, an AUTOINCREMENT table, generated columns, WITHOUT
// ROWID, STRICT and FTS5 tables, statistics.
extern const char* const kRichFixture;

// A test with a database made from SQL text and opened as the application
// opens it (ROVoriZivu::db, databaseName "fixture").
class ExportTest : public testing::Test {
 protected:
  std::shared_ptr<SQLiteDatabase> Open(const std::string& sql, const std::string& name = "fixture.db");
  std::shared_ptr<SQLiteDatabase> OpenFile(const FolderItemPtr& file);
  TempDir dir;
  std::optional<OpenDatabase> open;
};

// Each row of a query as "class:hex" per value (a REAL's 64 bits, the bytes
// of the others), for comparing values with their storage class; sorted
// when asked (row order is not kept for tables without a declared key).
std::vector<std::string> Rows(SQLiteDatabase& db, const std::string& sql, bool sorted = false);
// The table names of sqlite_master (type 'table') in name order.
std::vector<std::string> TableNames(SQLiteDatabase& db);
// Runs the sqlite3 command line tool on a database with the given SQL file
// as input; returns what it printed on standard error (with the exit code).
std::string RunSqlite3(const FolderItemPtr& database, const FolderItemPtr& input);
// Runs a shell command; returns its standard output.
std::string Capture(const std::string& command);
std::string ShellQuote(const std::string& text);
// The number of items in the temporary folder (staged files live there).
size_t SpecialFolderCount();
// A corrupt copy of a database holding a table "big" of many pages: a page
// in the middle of it is overwritten, so reading fails part-way.
FolderItemPtr MakeCorruptDatabase(const TempDir& dir);
