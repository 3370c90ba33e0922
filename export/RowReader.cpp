#include "export/RowReader.h"

#include "framework/core/EventLoop.h"
#include "schema/SqlQuote.h"

bool ReadRows(SQLiteDatabase& db, const std::string& tableName, const std::vector<std::string>& columnNames,
              RowWriter& writer) {
  auto records = db.SQLSelect("select * from " + SqlQuotedIdentifier(tableName));
  if (!records) return true;
  // 0-based result columns, -1 for a name the result lacks; checked here
  // once, so the cells need no lookup nor bounds check per row.
  std::vector<int> columns;
  columns.reserve(columnNames.size());
  for (const auto& name : columnNames) columns.push_back(records->ColumnIndex(name) - 1);
  while (!records->IsEOF()) {
    if (!writer.BeginRow()) return false;
    for (size_t c = 0; c < columns.size(); ++c)
      writer.Cell(c, columns[c] >= 0 ? DatabaseField(records.get(), columns[c]) : DatabaseField());
    writer.EndRow();
    records->MoveNext();
    YieldToEventLoop();
  }
  return true;
}

bool ReadRows(SQLiteDatabase& db, const ROVoriZivu::Tabl& table, RowWriter& writer) {
  std::vector<std::string> names;
  names.reserve(table.Fields.size());
  for (const auto& field : table.Fields) names.push_back(field.fieldName());
  return ReadRows(db, table.TableName, names, writer);
}
