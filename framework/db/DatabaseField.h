#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/Currency.h"
#include "framework/core/Date.h"

class RecordSet;

// SQLite's storage classes of a stored value.
enum class StorageClass { Null, Integer, Real, Text, Blob };

// One column of a record set's current row: a light view, valid until the
// record set moves. An invalid field (no such column) stands for nil: every
// read of it raises NilObjectException.
class DatabaseField {
 public:
  DatabaseField() = default;
  DatabaseField(const RecordSet* records, int column) : mRecords(records), mColumn(column) {}

  explicit operator bool() const { return mRecords != nullptr; }

  std::string Name() const;
  // The value's storage class, as stored; asked of the record set once.
  StorageClass Type() const { return mType >= 0 ? static_cast<StorageClass>(mType) : FetchType(); }
  bool IsNull() const { return Type() == StorageClass::Null; }

  // Conversions; a NULL gives the empty text, 0 or nil.
  std::string StringValue() const;
  // The stored bytes: text as stored (not necessarily valid UTF-8), a BLOB's
  // content, or a number's text.
  std::string_view Bytes() const;
  int64_t IntegerValue() const { return Int64Value(); }
  int64_t Int64Value() const;
  double DoubleValue() const;
  Currency CurrencyValue() const;
  bool BooleanValue() const;
  // Nil for a NULL and for a value that is no date.
  std::shared_ptr<Date> DateValue() const;

 private:
  const RecordSet& Records() const;
  StorageClass FetchType() const;
  const RecordSet* mRecords = nullptr;
  int mColumn = 0;
  // The storage class once known: a writer asks it, then reads the value
  // by it, which asks again.
  mutable int8_t mType = -1;
};
