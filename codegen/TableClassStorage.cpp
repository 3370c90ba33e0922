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
// column's property, for the key column its backing field, and the hidden
// members that remember the row as loaded or last saved.
class ColumnValues {
 public:
  explicit ColumnValues(const std::vector<struct_tabl>& fields) : mFields(fields), mNames(LoadedMemberNames(fields)) {}
  const std::string& Property(const struct_tabl* column) const { return mNames.columns[Index(column)]; }
  std::string Value(const struct_tabl* column) const {
    return TextEquals(column->primary(), "Y") ? "m" + Property(column) : Property(column);
  }
  // What is compared with, and kept as, the loaded value.
  std::string Current(const struct_tabl* column) const { return BindValue(Value(column), column->fieldType()); }
  const std::string& Loaded(const struct_tabl* column) const { return mNames.values[Index(column)]; }
  const std::string& LoadedFlag() const { return mNames.flag; }

 private:
  size_t Index(const struct_tabl* column) const { return static_cast<size_t>(column - mFields.data()); }

  const std::vector<struct_tabl>& mFields;
  LoadedNames mNames;
};

// Binds the columns' values to the parameters from `first` on, in order.
void AppendBinds(std::string& body, size_t first, const Columns& columns, const ColumnValues& values) {
  for (size_t i = 0; i < columns.size(); ++i) {
    std::string position = Str(static_cast<int64_t>(first + i));
    Line(body, {"ps.BindType(", position, ", ", BindType(*columns[i]), ")"});
    Line(body, {"ps.Bind(", position, ", ", values.Current(columns[i]), ")"});
    YieldToEventLoop();
  }
}

// The parameter bound at `index`: "?" in the selects, bound in the order
// they name their parameters; "?" + its number in the update, whose set
// list varies, and in the inserts, which share its binds.
std::string Parameter(bool numbered, size_t index) {
  return numbered ? "?" + Str(static_cast<int64_t>(index + 1)) : "?";
}

// "K = ? and K2 = ?": the row of these key values. A date is compared as
// SQLite reads dates, so "2020-01-01" is found by the Date 2020-01-01 00:00:00;
// to the millisecond, as julianday() keeps it, so that keys apart by a
// fraction of a second stay apart (datetime() would make them one).
std::string KeyCondition(const Columns& keys, bool numbered, size_t first) {
  std::string sql;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) sql += " and ";
    const std::string name = SqlNameInLiteral(keys[i]->fieldName());
    const std::string parameter = Parameter(numbered, first + i);
    if (TypeOf(keys[i]->fieldType()).word == "DATE") {
      sql += "julianday(" + name + ") = julianday(" + parameter + ")";
    } else {
      sql += name + " = " + parameter;
    }
  }
  return sql;
}

// "Insert into T(a,b) values (?1,?2)", or with default values when there is
// no column to write.
std::string InsertStatement(const std::string& table, const Columns& columns) {
  std::string sql = "Insert into " + SqlNameInLiteral(table);
  if (columns.empty()) return sql + " default values";
  sql += "(";
  std::string parameters;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) {
      sql += ",";
      parameters += ",";
    }
    sql += SqlNameInLiteral(columns[i]->fieldName());
    parameters += Parameter(true, i);
    YieldToEventLoop();
  }
  return sql + ") values (" + parameters + ")";
}

// "F <> mLoaded_F", or "StrComp(F, mLoaded_F, 0) <> 0" for a String: true
// when the column's value differs from the one loaded. The language's "<>"
// ignores letter case on Strings, so a String (a TEXT, a BLOB's bytes, a
// date's text) is compared byte for byte.
std::string DiffersFromLoaded(const struct_tabl* column, const ColumnValues& values) {
  if (LoadedValueType(column->fieldType()) == "String")
    return "StrComp(" + values.Current(column) + ", " + values.Loaded(column) + ", 0) <> 0";
  return values.Current(column) + " <> " + values.Loaded(column);
}

// "not mLoaded or " and the test above: true when the update must write the
// column, because the program changed it or the object holds no stored row.
std::string MustWrite(const struct_tabl* column, const ColumnValues& values) {
  return "not " + values.LoadedFlag() + " or " + DiffersFromLoaded(column, values);
}

// "Update T set a = ?1, c = ?3 where K = ?4" with only the columns to write;
// nothing at all is written when there is none. Every column keeps its
// parameter number, so the binds after it are the same for every set list.
// A key changed since the load names another row than the one loaded: all
// of that row is written.
void AppendUpdate(std::string& body, const std::string& table, const Columns& columns, const Columns& keys,
                  const ColumnValues& values) {
  std::string keyChanged;
  for (const struct_tabl* key : keys) {
    if (!keyChanged.empty()) keyChanged += " or ";
    keyChanged += DiffersFromLoaded(key, values);
  }
  Line(body, {"if ", keyChanged, " then"});
  Line(body, {values.LoadedFlag(), " = false"});
  Line(body, {"end if"});
  Line(body, {"sql = \"\""});
  for (size_t i = 0; i < columns.size(); ++i) {
    Line(body, {"if ", MustWrite(columns[i], values), " then"});
    Line(body, {"sql = sql + \", ", SqlNameInLiteral(columns[i]->fieldName()), " = ", Parameter(true, i), "\""});
    Line(body, {"end if"});
    YieldToEventLoop();
  }
  Line(body, {"if sql = \"\" then"});
  Line(body, {"return"});
  Line(body, {"end if"});
  Line(body, {"sql = \"Update ", SqlNameInLiteral(table), " set\" + sql.Mid(2) + \" where ",
              KeyCondition(keys, true, columns.size()), "\""});
}

// After a load, or a save that landed, the object holds the row as stored.
void AppendKeepLoaded(std::string& body, const std::vector<struct_tabl>& fields, const ColumnValues& values) {
  for (const struct_tabl& field : fields) {
    const struct_tabl* column = &field;
    Line(body, {values.Loaded(column), " = ", values.Current(column)});
    YieldToEventLoop();
  }
  Line(body, {values.LoadedFlag(), " = true"});
}

// The columns, then the key columns: the one parameter order of both the
// update and the insert.
Columns Concat(Columns columns, const Columns& more) {
  columns.insert(columns.end(), more.begin(), more.end());
  return columns;
}

// A keyed table: a set key does not tell whether its row exists yet, so the
// row is looked up by all key columns; it is then updated, else inserted
// with its key. Only a row-id key may be left 0: that row is inserted
// without it and takes the id SQLite gives it.
void AppendKeyedSave(std::string& body, const std::vector<struct_tabl>& fields, const std::string& table,
                     const ColumnValues& values) {
  const Columns keys = KeyColumns(fields);
  const Columns columns = DataColumns(fields);
  const bool rowId = KeyIsRowId(fields);
  const std::string keySet = values.Value(keys[0]) + " <> 0";
  Line(body, {"dim ps As SQLitePreparedStatement"});
  Line(body, {"dim rs As RecordSet"});
  Line(body, {});
  if (rowId) Line(body, {"if ", keySet, " then"});
  Line(body, {"sql = \"Select 1 from ", SqlNameInLiteral(table), " where ", KeyCondition(keys, false, 0), "\""});
  Line(body, {"ps = intDB.Prepare(sql)"});
  AppendBinds(body, 0, keys, values);
  Line(body, {"rs = ps.SQLSelect"});
  if (rowId) Line(body, {"end if"});
  Line(body, {"if rs <> nil and not rs.eof then"});
  if (columns.empty()) {
    // Nothing but the key: an existing row has nothing to update.
    Line(body, {"return"});
  } else {
    AppendUpdate(body, table, columns, keys, values);
  }
  Line(body, {"else"});
  if (rowId) Line(body, {"if ", keySet, " then"});
  Line(body, {"sql = \"", InsertStatement(table, Concat(columns, keys)), "\""});
  if (rowId) {
    Line(body, {"else"});
    Line(body, {"sql = \"", InsertStatement(table, columns), "\""});
    Line(body, {"end if"});
  }
  Line(body, {"end if"});
  Line(body, {});
  Line(body, {"ps = intDB.Prepare(sql)"});
  AppendBinds(body, 0, columns, values);
  if (rowId) Line(body, {"if ", keySet, " then"});
  AppendBinds(body, columns.size(), keys, values);
  if (rowId) Line(body, {"end if"});
  Line(body, {});
  Line(body, {"ps.SQLExecute"});
  if (!rowId && columns.empty()) return;
  Line(body, {});
  // A failed save keeps the key unset and what the program changed unsaved.
  Line(body, {"if not intDB.Error then"});
  if (rowId) {
    Line(body, {"if ", values.Value(keys[0]), " = 0 then"});
    Line(body, {values.Value(keys[0]), " = lastID"});
    Line(body, {"end if"});
  }
  if (!columns.empty()) AppendKeepLoaded(body, fields, values);
  Line(body, {"end if"});
}

}  // namespace

void AddProp_Loaded(RBClass& c, const std::vector<struct_tabl>& fields) {
  const Columns columns = DataColumns(fields);
  if (KeyColumns(fields).empty() || columns.empty()) return;
  const ColumnValues values(fields);
  auto hidden = [&c](const std::string& name, std::string_view type) {
    c.Property_New(name, false, true);
    c.Property_Type(std::string(type));
    c.Property_Style(1);
    c.Property_InView(false);
  };
  hidden(values.LoadedFlag(), "Boolean");
  for (const struct_tabl& field : fields) {
    hidden(values.Loaded(&field), LoadedValueType(field.fieldType()));
    YieldToEventLoop();
  }
}

void AddMeth_LoadData(RBClass& c, const std::vector<struct_tabl>& fields, const std::string& tableName) {
  const Columns keys = KeyColumns(fields);
  if (keys.empty()) return;
  const Columns columns = DataColumns(fields);
  const ColumnValues values(fields);
  c.Method_New("loadData", 1);
  std::string body;
  body.reserve(300 + fields.size() * 150);
  Line(body, {"dim rs As Recordset"});
  Line(body, {"dim sql As String = \"Select * from ", SqlNameInLiteral(tableName), " where ",
              KeyCondition(keys, false, 0), "\""});
  Line(body, {"dim ps As SQLitePreparedStatement = intDB.Prepare(sql)"});
  AppendBinds(body, 0, keys, values);
  Line(body, {"rs = ps.SQLSelect"});
  Line(body, {});
  if (!columns.empty()) Line(body, {values.LoadedFlag(), " = false"});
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
  if (!columns.empty()) AppendKeepLoaded(body, fields, values);
  Line(body, {"end if"});
  c.Method_SourceLines(body);
}

void AddMeth_SaveData(RBClass& c, const std::vector<struct_tabl>& fields, const std::string& tableName) {
  const Columns keys = KeyColumns(fields);
  const Columns columns = DataColumns(fields);
  const ColumnValues values(fields);
  c.Method_New("SaveData", 0);
  std::string body;
  body.reserve(800 + fields.size() * 400);
  Line(body, {"dim sql As String"});
  if (keys.empty()) {
    Line(body, {});
    Line(body, {"sql = \"", InsertStatement(tableName, columns), "\""});
    Line(body, {});
    Line(body, {"dim ps As SQLitePreparedStatement = intDB.Prepare(sql)"});
    AppendBinds(body, 0, columns, values);
    Line(body, {});
    Line(body, {"ps.SQLExecute"});
  } else {
    AppendKeyedSave(body, fields, tableName, values);
  }
  c.Method_SourceLines(body);
}

}  // namespace ROVoriZivu
