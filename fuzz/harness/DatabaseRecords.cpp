#include <string>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/db/SQLiteDatabase.h"
#include "fuzz/harness/FuzzSupport.h"
#include "fuzz/harness/Harness.h"
#include "schema/ROVoriZivu.h"
#include "schema/SqlQuote.h"
#include "schema/Tabl.h"

namespace {

// Touches every reading of a field; the values themselves are not checked
// here, only that reading them is safe.
size_t ReadField(const DatabaseField& field) {
  size_t sum = field.Name().size() + static_cast<size_t>(field.Type());
  sum += field.StringValue().size() + field.Bytes().size();
  sum += static_cast<size_t>(field.Int64Value()) + static_cast<size_t>(field.DoubleValue() != 0);
  sum += static_cast<size_t>(field.CurrencyValue().units) + static_cast<size_t>(field.BooleanValue());
  if (auto date = field.DateValue()) sum += date->SQLDateTime().size();
  return sum;
}

}  // namespace

void FuzzDatabaseRecords(std::string_view input) {
  auto file = fuzz::WriteInputFile(input);
  ROVoriZivu::Vantrel(file);
  // Connected whatever the file test says: the connection must cope with any file.
  ROVoriZivu::db = std::make_shared<SQLiteDatabase>();
  ROVoriZivu::db->DatabaseFile = file;
  size_t sink = 0;
  try {
    if (!ROVoriZivu::db->Connect()) return;
    std::vector<std::string> names;
    if (auto tables = ROVoriZivu::db->SQLSelect(
            "select name from sqlite_master where type = 'table' order by name")) {
      for (; !tables->IsEOF(); tables->MoveNext()) names.push_back(tables->Field("name").StringValue());
    }
    for (const auto& name : names) {
      ROVoriZivu::Tabl model(name);
      auto rows = ROVoriZivu::db->SQLSelect("select * from " + SqlQuotedIdentifier(name));
      if (!rows) continue;
      for (; !rows->IsEOF(); rows->MoveNext()) {
        for (int i = 1; i <= rows->FieldCount(); ++i) sink += ReadField(rows->IdxField(i));
        for (const auto& column : model.Fields) {
          if (auto field = rows->Field(column.fieldName())) sink += ReadField(field);
        }
      }
    }
  } catch (const RuntimeException&) {
    // A corrupt file is reported to the user, never a crash.
  }
  ROVoriZivu::db.reset();
  // Keeps the reads from being optimised away.
  asm volatile("" : : "r"(sink));
}
