#include "schema/Tabl.h"

#include "framework/core/EventLoop.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"
#include "schema/ROVoriZivu.h"
#include "schema/SqlQuote.h"

namespace ROVoriZivu {

Tabl::Tabl(const std::string& tableName) : TableName(tableName) {
  auto records = Deref(db).SQLSelect("pragma table_info(" + SqlStringLiteral(TableName) + ")");
  if (!records) return;
  while (!records->IsEOF()) {
    struct_tabl field;
    field.fieldName(records->Field("name").StringValue());
    field.fieldType(DisplayType(records->Field("type").StringValue()));
    field.primary(records->Field("pk").IntegerValue() == 1 ? "Y" : "N");
    Fields.push_back(std::move(field));
    records->MoveNext();
    YieldToEventLoop();
  }
}

}  // namespace ROVoriZivu
