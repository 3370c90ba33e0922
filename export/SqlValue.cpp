/*
 * Turns one stored value into SQL text, chosen by the value's own storage class and not by its
 * column, so a text in a currency column still goes out as text.
 */
#include "export/SqlValue.h"

#include "export/SqlReal.h"
#include "export/SqlText.h"
#include "framework/core/NumberText.h"
#include "framework/core/Text.h"

namespace {
constexpr int kCurrencyDecimals = 4;
}

// The match is exact: "currency" in small letters gives Other, and its REALs get no padding.
SqlColumnKind SqlColumnKindOf(const std::string& typeWord) {
  return typeWord == "CURRENCY" ? SqlColumnKind::Currency : SqlColumnKind::Other;
}

void AppendSqlValue(std::string& out, const DatabaseField& field, SqlColumnKind kind) {
  switch (field.Type()) {
    case StorageClass::Null:
      out += "NULL";
      break;
    case StorageClass::Integer:
      AppendInteger(out, field.Int64Value());
      break;
    case StorageClass::Real:
      // Amounts show four decimals where that is exact.
      AppendSqlReal(out, field.DoubleValue(), kind == SqlColumnKind::Currency ? kCurrencyDecimals : 0);
      break;
    case StorageClass::Text:
      AppendSqlText(out, field.Bytes());
      break;
    case StorageClass::Blob:
      AppendSqlBlob(out, field.Bytes());
      break;
  }
}
