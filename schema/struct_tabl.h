#pragma once

#include <cstdint>
#include <string>

namespace ROVoriZivu {

// One column of a table model. The platform kept these in fixed-width
// fields (100, 50 and 1 bytes); names are kept whole here, because a cut
// name would no longer match its column in the exports and generated code.
class struct_tabl {
 public:
  const std::string& fieldName() const { return mFieldName; }
  void fieldName(std::string value) { mFieldName = std::move(value); }
  const std::string& fieldType() const { return mFieldType; }
  void fieldType(std::string value);  // at most 50 bytes kept
  // The column's type as declared, which `fieldType` maps to a type word:
  // it still tells a BLOB column from a text one.
  const std::string& declaredType() const { return mDeclaredType; }
  void declaredType(std::string value) { mDeclaredType = std::move(value); }
  const std::string& primary() const { return mPrimary; }
  void primary(std::string value);  // at most 1 byte kept
  // The column's position in the table's key, from 1; 0 when it is no key
  // column. `primary` marks only the column at position 1.
  int64_t pk() const { return mPk; }
  void pk(int64_t value) { mPk = value; }
  // True for a key column that is the table's row id (as SQLite decides it:
  // the only key column, declared exactly INTEGER, of a rowid table). Only
  // such a key is given by SQLite when a row is inserted without it.
  bool rowId() const { return mRowId; }
  void rowId(bool value) { mRowId = value; }

 private:
  std::string mFieldName;
  std::string mFieldType;
  std::string mDeclaredType;
  std::string mPrimary;
  int64_t mPk = 0;
  bool mRowId = false;
};

}  // namespace ROVoriZivu
