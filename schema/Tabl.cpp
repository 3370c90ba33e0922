#include "schema/Tabl.h"

#include "framework/core/EventLoop.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"
#include "schema/ROVoriZivu.h"
#include "schema/SqlQuote.h"

namespace ROVoriZivu {

Tabl::Tabl(const std::string& tableName) : Tabl(Deref(ROVoriZivu::db), tableName) {}

Tabl::Tabl(SQLiteDatabase& db, const std::string& tableName) : TableName(tableName) {
  auto records = db.SQLSelect("pragma table_info(" + SqlStringLiteral(TableName) + ")");
  if (!records) return;
  while (!records->IsEOF()) {
    struct_tabl field;
    field.fieldName(records->Field("name").StringValue());
    field.declaredType(records->Field("type").StringValue());
    field.fieldType(DisplayType(field.declaredType()));
    int64_t pk = records->Field("pk").IntegerValue();
    field.primary(pk == 1 ? "Y" : "N");
    field.pk(pk);
    Fields.push_back(std::move(field));
    records->MoveNext();
    YieldToEventLoop();
  }
  MarkRowIdKey(db);
}

void Tabl::MarkRowIdKey(SQLiteDatabase& db) {
  struct_tabl* key = nullptr;
  for (auto& field : Fields) {
    if (field.pk() == 0) continue;
    if (key) return;  // a composite key is never the row id
    key = &field;
  }
  if (!key) return;
  // SQLite builds an index of origin "pk" for every key that is not the row
  // id: a single key of another declared type, a WITHOUT ROWID table, and
  // its own quirk "INTEGER PRIMARY KEY DESC". Asking it beats repeating its
  // rules.
  auto indexes = db.SQLSelect("pragma index_list(" + SqlStringLiteral(TableName) + ")");
  if (!indexes) return;
  for (; !indexes->IsEOF(); indexes->MoveNext()) {
    if (TextEquals(indexes->Field("origin").StringValue(), "pk")) return;
  }
  key->rowId(true);
}

}  // namespace ROVoriZivu
