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
  ROVoriZivu::Vantrel(fuzz::WriteInputFile(input));
  // Connected whatever the file test says: the connection must cope with any file.
  size_t sink = 0;
  try {
    if (fuzz::OpenInputDatabase(input)) {
      for (const auto& name : ROVoriZivu::tableNames) {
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
    }
  } catch (const RuntimeException&) {
    // A corrupt file is reported to the user, never a crash.
  }
  fuzz::CloseInputDatabase();
  // Keeps the reads from being optimised away.
  asm volatile("" : : "r"(sink));
}
