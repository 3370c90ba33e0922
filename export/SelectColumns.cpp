#include "export/SelectColumns.h"

#include "framework/core/EventLoop.h"
#include "schema/SqlQuote.h"

namespace {
constexpr int64_t kHiddenInVirtualTable = 1;  // table_xinfo's "hidden": 2 and 3 are generated columns
}

std::vector<SelectColumn> SelectStarColumns(SQLiteDatabase& db, const std::string& tableName) {
  std::vector<SelectColumn> columns;
  auto records = db.SQLSelect("pragma table_xinfo(" + SqlStringLiteral(tableName) + ")");
  if (!records) return columns;
  while (!records->IsEOF()) {
    // An ordinary column has 0 here, so it passes along with 2 and 3.
    if (records->Field("hidden").Int64Value() != kHiddenInVirtualTable)
      columns.push_back({records->Field("name").StringValue(), records->Field("type").StringValue()});
    records->MoveNext();
    YieldToEventLoop();
  }
  return columns;
}
