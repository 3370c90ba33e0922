#pragma once

#include <sqlite3.h>

#include <string>

#include "framework/core/FolderItem.h"

// Helpers of the hostile-input suites.

// What the user does with a database file, the way the main window and the
// exporters do it: the file test, the connection, the table list, a table
// model per table and every value of every row.
struct ReadOutcome {
  bool sqliteFile = false;  // the file test passed
  bool connected = false;
  std::string error;       // the message of the failure that ended the reading
  std::string errorClass;  // its exception class
  size_t tables = 0;
  size_t columns = 0;  // over all table models
  size_t rows = 0;
};
ReadOutcome ReadWholeDatabase(const FolderItemPtr& file);

// A writable connection of another user of the same file (the suite's
// "other program").
class OtherConnection {
 public:
  explicit OtherConnection(const FolderItemPtr& file);
  ~OtherConnection();
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;
  void Exec(const std::string& sql);

 private:
  sqlite3* mDb = nullptr;
};

// The bytes of a file with the page `page` (counted from 1) overwritten by garbage.
std::string WithGarbagePage(const std::string& bytes, size_t pageSize, size_t page);
