/*
 * Reads one column of the current row and converts it to the type the caller wants. The storage
 * class is asked of the record set first and steers the conversion; the value itself then comes
 * straight from SQLite's statement. Currency is counted in whole units of the fourth decimal: text
 * is parsed exactly where possible, and reals go through a double that is clamped to the 64-bit
 * range.
 */
#include "framework/db/DatabaseField.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"
#include "framework/db/RecordSet.h"

namespace {

__extension__ typedef __int128 Int128;

// Exact decimal text to currency units; false when the text is no plain
// decimal number.
bool ParseCurrency(std::string_view text, int64_t& units) {
  std::string trimmed = Trim(text);
  size_t pos = 0;
  bool negative = false;
  if (pos < trimmed.size() && (trimmed[pos] == '-' || trimmed[pos] == '+')) negative = trimmed[pos++] == '-';
  Int128 value = 0;
  int decimals = 0;
  bool digits = false, point = false;
  // The first digit past the fourth decimal, which alone decides the rounding: 1.23456 collects
  // 12345, keeps 6 here and ends as 12346 units.
  int roundDigit = -1;
  for (; pos < trimmed.size(); ++pos) {
    char c = trimmed[pos];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    digits = true;
    if (point && decimals == 4) {
      if (roundDigit < 0) roundDigit = c - '0';
      continue;
    }
    value = value * 10 + (c - '0');
    if (point) ++decimals;
    // Checked at each digit, so that long input cannot overflow even the 128-bit value.
    if (value > static_cast<Int128>(std::numeric_limits<int64_t>::max())) return false;
  }
  if (!digits) return false;
  for (; decimals < 4; ++decimals) value *= 10;
  if (roundDigit >= 5) ++value;
  // Checked again, as padding to four decimals or rounding up may have passed the limit.
  if (value > static_cast<Int128>(std::numeric_limits<int64_t>::max())) return false;
  units = static_cast<int64_t>(negative ? -value : value);
  return true;
}

int64_t SaturatingUnits(double amount) {
  // Halves go away from zero, as in ParseCurrency.
  double scaled = std::round(amount * Currency::kScale);
  if (std::isnan(scaled)) return 0;
  // The bound lies a little under 2^63, since casting a double outside the int64_t range is
  // undefined.
  if (scaled >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (scaled <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(scaled);
}

}  // namespace

const RecordSet& DatabaseField::Records() const {
  if (!mRecords) throw NilObjectException("The field does not exist.");
  return *mRecords;
}

std::string DatabaseField::Name() const { return Records().ColumnName(mColumn + 1); }

StorageClass DatabaseField::FetchType() const {
  mType = static_cast<int8_t>(Records().ColumnStorageClass(mColumn));
  return static_cast<StorageClass>(mType);
}

std::string_view DatabaseField::Bytes() const {
  // Asked before the value is read: sqlite3_column_text may convert the value in place, and its
  // type is undefined afterwards.
  StorageClass type = Type();
  sqlite3_stmt* statement = mRecords->Statement();
  // An empty view still points somewhere: callers pass it on to memchr and
  // memcpy, which must not see a null pointer even for zero bytes.
  static const char kNothing[] = "";
  if (type == StorageClass::Null) return std::string_view(kNothing, 0);
  const void* data = type == StorageClass::Blob ? sqlite3_column_blob(statement, mColumn)
                                                : static_cast<const void*>(sqlite3_column_text(statement, mColumn));
  // Must follow the call above, which may convert the value and so change its length.
  int size = sqlite3_column_bytes(statement, mColumn);
  if (!data || size <= 0) return std::string_view(kNothing, 0);
  return std::string_view(static_cast<const char*>(data), static_cast<size_t>(size));
}

std::string DatabaseField::StringValue() const { return std::string(Bytes()); }

int64_t DatabaseField::Int64Value() const {
  if (IsNull()) return 0;
  return sqlite3_column_int64(mRecords->Statement(), mColumn);
}

double DatabaseField::DoubleValue() const {
  if (IsNull()) return 0;
  return sqlite3_column_double(mRecords->Statement(), mColumn);
}

Currency DatabaseField::CurrencyValue() const {
  switch (Type()) {
    case StorageClass::Null:
      return Currency{};
    case StorageClass::Integer: {
      int64_t value = Int64Value();
      // Compared by division, as the product itself could overflow.
      if (value > std::numeric_limits<int64_t>::max() / Currency::kScale) return {std::numeric_limits<int64_t>::max()};
      if (value < std::numeric_limits<int64_t>::min() / Currency::kScale) return {std::numeric_limits<int64_t>::min()};
      return Currency{value * Currency::kScale};
    }
    case StorageClass::Text: {
      int64_t units;
      if (ParseCurrency(Bytes(), units)) return Currency{units};
      // Text such as 1e3 is no plain decimal and gets SQLite's own conversion, here 1000.
      return Currency{SaturatingUnits(DoubleValue())};
    }
    default:
      return Currency{SaturatingUnits(DoubleValue())};
  }
}

bool DatabaseField::BooleanValue() const {
  if (Type() == StorageClass::Text) {
    std::string text = Trim(Bytes());
    if (TextEquals(text, "true")) return true;
    if (TextEquals(text, "false")) return false;
  }
  // Other text counts by its leading integer: 2 is true, yes is false.
  return Int64Value() != 0;
}

std::shared_ptr<Date> DatabaseField::DateValue() const {
  if (Type() != StorageClass::Text) return nullptr;
  return Date::FromSQLText(Bytes());
}
