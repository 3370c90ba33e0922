/*
 * Steps through a prepared statement's rows and hands out fields that point back to it. The
 * constructor reads the first row and MoveNext the following ones, both through Step, which resets
 * the cached storage classes for the new row. Column names are cached across rows, and a hint
 * speeds up callers that ask for columns in order. The end of the rows leaves the statement open,
 * whereas Close and a failed read finalise it.
 */
#include "framework/db/RecordSet.h"

#include <sqlite3.h>

#include <iterator>

#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"

RecordSet::RecordSet(std::shared_ptr<sqlite3> connection, sqlite3_stmt* statement)
    : mConnection(std::move(connection)), mStatement(statement) {
  try {
    Step();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the statement is released here.
    Close();
    throw;
  }
}

RecordSet::~RecordSet() { Close(); }

void RecordSet::Close() {
  if (mStatement) sqlite3_finalize(mStatement);
  mStatement = nullptr;
  mEOF = true;
  mTypes.clear();
}

void RecordSet::Step() {
  if (!mStatement) {
    mEOF = true;
    return;
  }
  int rc = sqlite3_step(mStatement);
  if (rc == SQLITE_ROW) {
    mEOF = false;
    // SQLite types each value, not each column, so the classes start unknown on every row.
    mTypes.assign(static_cast<size_t>(sqlite3_column_count(mStatement)), kUnknownType);
    return;
  }
  mEOF = true;
  if (rc != SQLITE_DONE) {
    // Copied first, because finalising may change the connection's message.
    std::string message = sqlite3_errmsg(mConnection.get());
    sqlite3_finalize(mStatement);
    mStatement = nullptr;
    throw DatabaseException("The database could not be read: " + message, rc);
  }
}

void RecordSet::MoveNext() {
  // Stepping a finished statement again would start it over from the first row.
  if (mEOF) return;
  Step();
}

int RecordSet::FieldCount() const { return mStatement ? sqlite3_column_count(mStatement) : 0; }

std::string RecordSet::ColumnName(int index) const {
  if (!mStatement || index < 1 || index > FieldCount()) throw OutOfBoundsException("No column " + Str(index));
  const char* name = sqlite3_column_name(mStatement, index - 1);
  return name ? name : "";
}

int RecordSet::ColumnIndex(std::string_view name) const {
  int count = FieldCount();
  // The first call fills the cache; after Close the count is 0, which empties it.
  if (mColumnKeys.size() != static_cast<size_t>(count)) {
    mColumnKeys.clear();
    for (int i = 0; i < count; ++i) {
      const char* column = sqlite3_column_name(mStatement, i);
      ColumnKey key{column ? column : "", true};
      for (const auto& earlier : mColumnKeys)
        if (TextEquals(earlier.name, key.name)) key.firstOfItsName = false;
      mColumnKeys.push_back(std::move(key));
    }
    mNextColumn = 0;
  }
  // The same answer as a scan from the first column: the hint is taken only
  // when no earlier column has that name.
  auto found = [&](int i) {
    // Wraps after the last column, so the next row's walk starts with a hit.
    mNextColumn = i + 1 < count ? i + 1 : 0;
    return i + 1;
  };
  if (mNextColumn < count) {
    const ColumnKey& hinted = mColumnKeys[static_cast<size_t>(mNextColumn)];
    // With columns id, name, ID a hint at the third is refused, and the scan answers 1.
    if (hinted.firstOfItsName && TextEquals(hinted.name, name)) return found(mNextColumn);
  }
  for (int i = 0; i < count; ++i)
    if (TextEquals(mColumnKeys[static_cast<size_t>(i)].name, name)) return found(i);
  return 0;
}

DatabaseField RecordSet::Field(std::string_view name) const {
  int index = ColumnIndex(name);
  return index ? DatabaseField(this, index - 1) : DatabaseField();
}

DatabaseField RecordSet::IdxField(int index) const {
  if (index < 1 || index > FieldCount()) return DatabaseField();
  return DatabaseField(this, index - 1);
}

StorageClass RecordSet::ColumnStorageClass(int column) const {
  if (mEOF || column < 0 || static_cast<size_t>(column) >= mTypes.size())
    throw NilObjectException("The record set has no current row.");
  int8_t& type = mTypes[static_cast<size_t>(column)];
  if (type == kUnknownType) {
    // Indexed by SQLite's codes: SQLITE_INTEGER 1 to SQLITE_NULL 5.
    static_assert(SQLITE_INTEGER == 1 && SQLITE_FLOAT == 2 && SQLITE_TEXT == 3 && SQLITE_BLOB == 4 && SQLITE_NULL == 5);
    static constexpr StorageClass kByCode[] = {StorageClass::Null, StorageClass::Integer, StorageClass::Real,
                                               StorageClass::Text, StorageClass::Blob,    StorageClass::Null};
    unsigned code = static_cast<unsigned>(sqlite3_column_type(mStatement, column));
    // A code outside the table counts as Null.
    type = static_cast<int8_t>(kByCode[code < std::size(kByCode) ? code : 0]);
  }
  return static_cast<StorageClass>(type);
}
