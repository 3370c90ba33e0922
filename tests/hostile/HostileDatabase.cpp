/*
 * Reads a database file from end to end and reports how far it got, and damages or locks files for
 * the suites that use it. ReadWholeDatabase turns the framework's exceptions into fields of the
 * outcome, keeping the counts reached so far, so a test can tell a partial read from a whole one.
 */
#include "tests/hostile/HostileDatabase.h"

#include <stdexcept>

#include "framework/core/Exceptions.h"
#include "schema/ROVoriZivu.h"
#include "schema/SqlQuote.h"
#include "schema/Tabl.h"
#include "tests/support/logic/OpenDatabase.h"

ReadOutcome ReadWholeDatabase(const FolderItemPtr& file) {
  ReadOutcome outcome;
  try {
    outcome.sqliteFile = ROVoriZivu::Vantrel(file);
    // The queries below go through ROVoriZivu::db, so this object must outlive them and their
    // record sets.
    OpenDatabase open(file);
    outcome.connected = open.Connected();
    if (!outcome.connected) {
      outcome.error = ROVoriZivu::db->ErrorMessage();
    } else if (auto tables =
                   ROVoriZivu::db->SQLSelect("select name from sqlite_master where type = 'table' order by name")) {
      // The names are collected first, so the list is not still being stepped through while the
      // tables are queried.
      std::vector<std::string> names;
      for (; !tables->IsEOF(); tables->MoveNext()) names.push_back(tables->Field("name").StringValue());
      for (const auto& name : names) {
        ROVoriZivu::Tabl model(name);
        ++outcome.tables;
        outcome.columns += model.Fields.size();
        auto rows = ROVoriZivu::db->SQLSelect("select * from " + SqlQuotedIdentifier(name));
        // This is not a RuntimeException, so it passes the handler below and fails the test
        // instead of becoming an outcome.
        if (!rows) throw std::runtime_error("no record set for " + name + ": " + ROVoriZivu::db->ErrorMessage());
        for (; !rows->IsEOF(); rows->MoveNext()) {
          // The values are fetched only to provoke read errors. A row is counted after its last
          // column, so a failing row is not included.
          for (const auto& column : model.Fields) rows->Field(column.fieldName()).StringValue();
          ++outcome.rows;
        }
      }
    }
  } catch (const RuntimeException& e) {
    outcome.error = e.Message();
    outcome.errorClass = e.ClassName();
  }
  return outcome;
}

OtherConnection::OtherConnection(const FolderItemPtr& file) {
  if (sqlite3_open(file->NativePath().c_str(), &mDb) != SQLITE_OK) throw std::runtime_error("cannot open");
}

OtherConnection::~OtherConnection() { sqlite3_close(mDb); }

void OtherConnection::Exec(const std::string& sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before SQLite's buffer is freed; on success the pointer is null, which
  // sqlite3_free accepts.
  std::string message = error ? error : "";
  sqlite3_free(error);
  if (rc != SQLITE_OK) throw std::runtime_error("other connection: " + message);
}

std::string WithGarbagePage(const std::string& bytes, size_t pageSize, size_t page) {
  std::string result = bytes;
  // With 512-byte pages, page 3 covers bytes 1024 to 1535. The garbage depends only on the
  // position, so each run damages the file alike, and a page past the end changes nothing.
  for (size_t i = (page - 1) * pageSize; i < page * pageSize && i < result.size(); ++i)
    result[i] = static_cast<char>(0xa5 ^ (i * 31));
  return result;
}
