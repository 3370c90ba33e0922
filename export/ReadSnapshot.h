#pragma once

#include <memory>

#include "framework/db/SQLiteDatabase.h"

// Holds one read transaction on the connection while it lives, so an export
// sees one state of the database even when another program writes to it
// meanwhile. Where no transaction can be started the export reads without.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(std::shared_ptr<SQLiteDatabase> db);
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;
  ~ReadSnapshot();
  void End() noexcept;

 private:
  std::shared_ptr<SQLiteDatabase> mDB;
  bool mOpen = false;
};
