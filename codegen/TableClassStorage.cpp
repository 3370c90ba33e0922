#include "codegen/TableClassStorage.h"

#include <initializer_list>
#include <string_view>

#include "codegen/GeneratedCode.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Text.h"

namespace ROVoriZivu {

using namespace GeneratedCode;

namespace {

using Columns = std::vector<const struct_tabl*>;

// One generated line: the parts joined, then the line end.
void Line(std::string& body, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) body.append(part);
  body.append(EndOfLine);
}

// The identifiers generated code reads a table's columns from: each
// column's property, and for the key column its backing field.
class ColumnValues {
 public:
  explicit ColumnValues(const std::vector<struct_tabl>& fields) : mFields(fields), mNames(MemberNames(fields)) {}
  const std::string& Property(const struct_tabl* column) const { return mNames[column - mFields.data()]; }
  std::string Value(const struct_tabl* column) const {
    return TextEquals(column->primary(), "Y") ? "m" + Property(column) : Property(column);
  }

 private:
  const std::vector<struct_tabl>& mFields;
  std::vector<std::string> mNames;
};

// Binds the columns' values to the parameters from `first` on, in order.
void AppendBinds(std::string& body, size_t first, const Columns& columns, const ColumnValues& values) {
  for (size_t i = 0; i < columns.size(); ++i) {
    std::string position = Str(static_cast<int64_t>(first + i));
    std::string_view typeWord = columns[i]->fieldType();
    Line(body, {"ps.BindType(", position, ", ", TypeOf(typeWord).bindType, ")"});
    Line(body, {"ps.Bind(", position, ", ", BindValue(values.Value(columns[i]), typeWord), ")"});
    YieldToEventLoop();
  }
}

// "K = ? and K2 = ?": the row of these key values.
std::string KeyCondition(const Columns& keys) {
  std::string sql;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) sql += " and ";
    sql += SqlNameInLiteral(keys[i]->fieldName()) + " = ?";
  }
  return sql;
}

// "Insert into T(a,b) values (?,?)", or with default values when there is
// no column to write.
std::string InsertStatement(const std::string& table, const Columns& columns) {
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

// "Update T set a = ?, b = ? where K = ? and K2 = ?"
std::string UpdateStatement(const std::string& table, const Columns& columns, const Columns& keys) {
  std::string sql = "Update " + SqlNameInLiteral(table) + " set ";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += SqlNameInLiteral(columns[i]->fieldName()) + " = ?";
    YieldToEventLoop();
  }
  return sql + " where " + KeyCondition(keys);
}

// The columns, then the key columns: the one parameter order of both the
// update and the insert of a key that is no row id.
Columns Concat(Columns columns, const Columns& more) {
  columns.insert(columns.end(), more.begin(), more.end());
  return columns;
}

// A key that SQLite assigns: update when the key is set, else insert without
// it and take the new row id.
void AppendRowIdSave(std::string& body, const std::string& table, const Columns& columns, const Columns& keys,
                     const ColumnValues& values) {
  std::string backing = values.Value(keys[0]);
  std::string insert = "sql = \"" + InsertStatement(table, columns) + "\"";
  if (!columns.empty()) {
    Line(body, {"if ", backing, " <> 0 then"});
    Line(body, {"sql = \"", UpdateStatement(table, columns, keys), "\""});
    Line(body, {"else"});
    Line(body, {insert});
    Line(body, {"end if"});
  } else {
    // Nothing but the key: an existing row has nothing to update.
    Line(body, {"if ", backing, " <> 0 then"});
    Line(body, {"return"});
    Line(body, {"end if"});
    Line(body, {insert});
  }
  Line(body, {});
  Line(body, {"dim ps As SQLitePreparedStatement = intDB.Prepare(sql)"});
  AppendBinds(body, 0, columns, values);
  if (!columns.empty()) {
    Line(body, {"if ", backing, " <> 0 then"});
    AppendBinds(body, columns.size(), keys, values);
    Line(body, {"end if"});
  }
  Line(body, {});
  Line(body, {"ps.SQLExecute"});
  Line(body, {});
  // A failed insert must not take the id of an earlier row as its key.
  Line(body, {"if ", backing, " = 0 and not intDB.Error then"});
  Line(body, {backing, " = lastID"});
  Line(body, {"end if"});
}

// A key the program chooses (any other single key, a composite key): a set
// key does not tell whether its row exists yet, so the row is looked up by
// all key columns; it is then updated, else inserted with its key.
void AppendChosenKeySave(std::string& body, const std::string& table, const Columns& columns, const Columns& keys,
                         const ColumnValues& values) {
  Line(body, {"sql = \"Select 1 from ", SqlNameInLiteral(table), " where ", KeyCondition(keys), "\""});
  Line(body, {"dim ps As SQLitePreparedStatement = intDB.Prepare(sql)"});
  AppendBinds(body, 0, keys, values);
  Line(body, {"dim rs As RecordSet = ps.SQLSelect"});
  Line(body, {"if rs <> nil and not rs.eof then"});
  if (!columns.empty()) {
    Line(body, {"sql = \"", UpdateStatement(table, columns, keys), "\""});
    Line(body, {"else"});
  } else {
    // Nothing but the key: an existing row has nothing to update.
    Line(body, {"return"});
    Line(body, {"end if"});
  }
  const Columns written = Concat(columns, keys);
  Line(body, {"sql = \"", InsertStatement(table, written), "\""});
  if (!columns.empty()) Line(body, {"end if"});
  Line(body, {});
  Line(body, {"ps = intDB.Prepare(sql)"});
  AppendBinds(body, 0, written, values);
  Line(body, {});
  Line(body, {"ps.SQLExecute"});
}

}  // namespace

void AddMeth_LoadData(RBClass& c, const std::vector<struct_tabl>& fields, const std::string& tableName) {
  const Columns keys = KeyColumns(fields);
  if (keys.empty()) return;
  const ColumnValues values(fields);
  c.Method_New("loadData", 1);
  std::string body;
  body.reserve(300 + fields.size() * 100);
  Line(body, {"dim rs As Recordset"});
  Line(body,
       {"dim sql As String = \"Select * from ", SqlNameInLiteral(tableName), " where ", KeyCondition(keys), "\""});
  Line(body, {"dim ps As SQLitePreparedStatement = intDB.Prepare(sql)"});
  AppendBinds(body, 0, keys, values);
  Line(body, {"rs = ps.SQLSelect"});
  Line(body, {});
  Line(body, {"if rs <> nil and not rs.eof then"});
  for (const struct_tabl* column : NonKeyColumns(fields)) {
    const std::string& property = values.Property(column);
    const std::string field = "rs.Field(" + Literal(column->fieldName()) + ")";
    const TypeEntry& type = TypeOf(column->fieldType());
    if (type.word == "DATE") {
      // NULL, or text that is no date, gives no Date: the property keeps
      // the one it has.
      Line(body, {"if not (", field, ".DateValue is nil) then"});
      Line(body, {property, ".TotalSeconds = ", field, ".", type.recordAccessor});
      Line(body, {"end if"});
    } else {
      Line(body, {property, " = ", field, ".", type.recordAccessor});
    }
    YieldToEventLoop();
  }
  Line(body, {"end if"});
  c.Method_SourceLines(body);
}

void AddMeth_SaveData(RBClass& c, const std::vector<struct_tabl>& fields, const std::string& tableName) {
  const Columns keys = KeyColumns(fields);
  const Columns columns = DataColumns(fields);
  const ColumnValues values(fields);
  c.Method_New("SaveData", 0);
  std::string body;
  body.reserve(500 + fields.size() * 200);
  Line(body, {"dim sql As String"});
  Line(body, {});
  if (keys.empty()) {
    Line(body, {"sql = \"", InsertStatement(tableName, columns), "\""});
    Line(body, {});
    Line(body, {"dim ps As SQLitePreparedStatement = intDB.Prepare(sql)"});
    AppendBinds(body, 0, columns, values);
    Line(body, {});
    Line(body, {"ps.SQLExecute"});
  } else if (KeyIsRowId(fields)) {
    AppendRowIdSave(body, tableName, columns, keys, values);
  } else {
    AppendChosenKeySave(body, tableName, columns, keys, values);
  }
  c.Method_SourceLines(body);
}

}  // namespace ROVoriZivu
