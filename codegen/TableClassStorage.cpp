#include "codegen/TableClassStorage.h"

#include <initializer_list>
#include <string_view>

#include "codegen/GeneratedCode.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Text.h"

namespace ROVoriZivu {

using namespace GeneratedCode;

namespace {

// One generated line: the parts joined, then the line end.
void Line(std::string& body, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) body.append(part);
  body.append(EndOfLine);
}

void AppendBind(std::string& body, size_t index, const std::string& value, std::string_view typeWord) {
  std::string position = Str(static_cast<int64_t>(index));
  Line(body, {"ps.BindType(", position, ", ", TypeOf(typeWord).bindType, ")"});
  Line(body, {"ps.Bind(", position, ", ", BindValue(value, typeWord), ")"});
}

// "Insert into T(a,b) values (?,?)", or with default values when the table
// has no column besides the key.
std::string InsertStatement(const std::string& table, const std::vector<const struct_tabl*>& columns) {
  std::string sql = "Insert into " + SqlNameInLiteral(table);
  if (columns.empty()) return sql + " default values";
  sql += "(";
  std::string values;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) {
      sql += ",";
      values += ",";
    }
    sql += SqlNameInLiteral(columns[i]->fieldName());
    values += "?";
    YieldToEventLoop();
  }
  return sql + ") values (" + values + ")";
}

// "Update T set a = ?, b = ? where K = ?"
std::string UpdateStatement(const std::string& table, const std::vector<const struct_tabl*>& columns,
                            const std::string& key) {
  std::string sql = "Update " + SqlNameInLiteral(table) + " set ";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += SqlNameInLiteral(columns[i]->fieldName()) + " = ?";
    YieldToEventLoop();
  }
  return sql + " where " + SqlNameInLiteral(key) + " = ?";
}

}  // namespace

void AddMeth_LoadData(RBClass& c, const std::vector<struct_tabl>& fields, const std::string& tableName) {
  const struct_tabl* key = KeyColumn(fields);
  if (!key) return;
  const std::string& k = key->fieldName();
  c.Method_New("loadData", 1);
  std::string body;
  body.reserve(200 + fields.size() * 80);
  Line(body, {"dim rs As Recordset"});
  Line(body, {"dim sql As String = \"Select * from ", SqlNameInLiteral(tableName), " where ", SqlNameInLiteral(k),
              " = \" + Str(m", k, ")"});
  Line(body, {"rs = intDB.SQLSelect(sql)"});
  Line(body, {});
  Line(body, {"if rs <> nil and not rs.eof then"});
  for (const struct_tabl* column : NonKeyColumns(fields)) {
    const std::string& f = column->fieldName();
    const TypeEntry& type = TypeOf(column->fieldType());
    std::string_view target = type.word == "DATE" ? ".TotalSeconds" : "";
    Line(body, {f, target, " = rs.Field(", Literal(f), ").", type.recordAccessor});
    YieldToEventLoop();
  }
  Line(body, {"end if"});
  c.Method_SourceLines(body);
}

void AddMeth_SaveData(RBClass& c, const std::vector<struct_tabl>& fields, const std::string& tableName) {
  const struct_tabl* key = KeyColumn(fields);
  const std::vector<const struct_tabl*> columns = NonKeyColumns(fields);
  c.Method_New("SaveData", 0);
  std::string body;
  body.reserve(400 + fields.size() * 160);
  Line(body, {"dim sql As String"});
  Line(body, {});
  std::string insert = "sql = \"" + InsertStatement(tableName, columns) + "\"";
  std::string backing = key ? "m" + key->fieldName() : "";
  if (key && !columns.empty()) {
    Line(body, {"if ", backing, " <> 0 then"});
    Line(body, {"sql = \"", UpdateStatement(tableName, columns, key->fieldName()), "\""});
    Line(body, {"else"});
    Line(body, {insert});
    Line(body, {"end if"});
  } else if (key) {
    // Nothing but the key: an existing row has nothing to update.
    Line(body, {"if ", backing, " <> 0 then"});
    Line(body, {"return"});
    Line(body, {"end if"});
    Line(body, {insert});
  } else {
    Line(body, {insert});
  }
  Line(body, {});
  Line(body, {"dim ps As SQLitePreparedStatement = intDB.Prepare(sql)"});
  for (size_t i = 0; i < columns.size(); ++i) {
    AppendBind(body, i, columns[i]->fieldName(), columns[i]->fieldType());
    YieldToEventLoop();
  }
  if (key && !columns.empty()) {
    Line(body, {"if ", backing, " <> 0 then"});
    AppendBind(body, columns.size(), backing, key->fieldType());
    Line(body, {"end if"});
  }
  Line(body, {});
  Line(body, {"ps.SQLExecute"});
  if (key) {
    Line(body, {});
    // A failed insert must not take the id of an earlier row as its key.
    Line(body, {"if ", backing, " = 0 and not intDB.Error then"});
    Line(body, {backing, " = lastID"});
    Line(body, {"end if"});
  }
  c.Method_SourceLines(body);
}

}  // namespace ROVoriZivu
