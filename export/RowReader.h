#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "framework/db/DatabaseField.h"
#include "framework/db/SQLiteDatabase.h"
#include "schema/Tabl.h"

// What an export format does with the rows of one table, cell by cell.
class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // Before the cells of each row; false stops the reading, this row unwritten.
  virtual bool BeginRow() { return true; }
  // The columns of the current row in the order they were asked for, each
  // with its storage class and value as stored; valid only during the call.
  virtual void Cell(size_t column, const DatabaseField& field) = 0;
  virtual void EndRow() {}
};

// Reads every row of a table (select *) and hands the columns of the given
// names to the writer, yielding to the event loop after each row. The names
// are matched to the result's columns once, ignoring ASCII case: select *
// also returns generated columns, which the models leave out and which are
// then not handed on; a name the result lacks gives an invalid field, which
// raises NilObjectException when read. Nothing is handed on when the table
// cannot be read. False when the writer stopped the reading; a failing step
// raises DatabaseException.
bool ReadRows(SQLiteDatabase& db, const std::string& tableName, const std::vector<std::string>& columnNames,
              RowWriter& writer);
// The same for the columns of a table model, in its order.
bool ReadRows(SQLiteDatabase& db, const ROVoriZivu::Tabl& table, RowWriter& writer);
