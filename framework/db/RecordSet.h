#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Currency.h"
#include "framework/core/Date.h"
#include "framework/db/DatabaseField.h"

struct sqlite3;
struct sqlite3_stmt;

// The rows of one statement, positioned on the first row when returned.
class RecordSet {
 public:
  RecordSet(std::shared_ptr<sqlite3> connection, sqlite3_stmt* statement);
  RecordSet(const RecordSet&) = delete;
  RecordSet& operator=(const RecordSet&) = delete;
  ~RecordSet();

  // The platform's EOF (C reserves that name): true when there is no current row.
  bool IsEOF() const { return mEOF; }
  // Advances to the next row; raises DatabaseException when the row cannot be
  // read (the rows then end).
  void MoveNext();
  int FieldCount() const;
  // The column of the current row with that name (compared ignoring ASCII
  // case); an invalid field when there is none.
  DatabaseField Field(std::string_view name) const;
  // The 1-based index of that column (the one Field(name) gives); 0 when none.
  int ColumnIndex(std::string_view name) const;
  // The i-th column of the current row, counted from 1; invalid when out of range.
  DatabaseField IdxField(int index) const;
  std::string ColumnName(int index) const;  // 1-based
  void Close();

  // Used by DatabaseField: the current row's column (0-based).
  StorageClass ColumnStorageClass(int column) const;
  sqlite3_stmt* Statement() const { return mStatement; }

 private:
  void Step();

  std::shared_ptr<sqlite3> mConnection;
  sqlite3_stmt* mStatement;
  bool mEOF = true;
  // The current row's storage classes, each asked of SQLite once, when a
  // field of that column first wants it: fields ask before they read a
  // value, so every class is captured before any conversion changes it.
  mutable std::vector<int8_t> mTypes;  // kUnknownType until asked
  static constexpr int8_t kUnknownType = -1;
  // Field(name) runs once per value in the exporters' loops; asking SQLite
  // for every column's name each time (a mutex and a strlen per column) made
  // it the top cost of a dump. Names are read once; the column after the one
  // found last is tried first, as callers walk the columns in order.
  struct ColumnKey {
    std::string name;
    bool firstOfItsName;  // no earlier column has the same name
  };
  mutable std::vector<ColumnKey> mColumnKeys;
  mutable int mNextColumn = 0;
};

using RecordSetPtr = std::shared_ptr<RecordSet>;
