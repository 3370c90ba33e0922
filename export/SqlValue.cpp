#include "export/SqlValue.h"

#include <cmath>

#include "export/SqlText.h"
#include "framework/core/NumberText.h"
#include "framework/core/Text.h"

namespace {
constexpr int kCurrencyDecimals = 4;
}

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
    case StorageClass::Real: {
      int decimals = AppendRoundTripDouble(out, field.DoubleValue());
      // Amounts show four decimals where that is exact.
      if (kind == SqlColumnKind::Currency && decimals >= 0 && decimals < kCurrencyDecimals)
        out.append(static_cast<size_t>(kCurrencyDecimals - decimals), '0');
      break;
    }
    case StorageClass::Text:
      AppendSqlText(out, field.Bytes());
      break;
    case StorageClass::Blob:
      AppendSqlBlob(out, field.Bytes());
      break;
  }
}
