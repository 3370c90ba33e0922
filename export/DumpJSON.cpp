#include "export/DumpJSON.h"

#include "export/ReadSnapshot.h"
#include "export/RowReader.h"
#include "export/SelectColumns.h"
#include "export/TableModels.h"
#include "framework/core/DialogService.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Streams.h"
#include "framework/core/Text.h"
#include "framework/json/JSONNode.h"
#include "schema/ROVoriZivu.h"

namespace ROVoriZivu {

DumpJSON::DumpJSON(std::shared_ptr<SQLiteDatabase> db)
    : intDB(std::move(db)), mWriter([this](std::string_view piece) { mStaged.Write(piece); }) {
  if (!ConnectOrReport(intDB)) return;  // nothing is open: nothing is written
  {
    ReadSnapshot snapshot(intDB);
    mWriter.BeginObject();
    mWriter.Key("DatabaseName");
    mWriter.String(databaseName);
    LoadTables();
    LoadData();
    mWriter.EndObject();
    mWriter.Flush();
  }
  saveDump();
}

void DumpJSON::LoadTables() {
  TableList = LoadTableModels(*intDB);
  // The schema part is small: it is built as a tree and written whole.
  JSONNode tables = JSONNode::NewArrayNode("Tables");
  for (const auto& table : TableList) {
    JSONNode tableNode;
    tableNode.AppendNode(JSONNode("TableName", table->TableName));
    JSONNode fields = JSONNode::NewArrayNode("Fields");
    for (const auto& field : table->Fields) {
      JSONNode fieldNode;
      fieldNode.AppendNode(JSONNode("FieldName", field.fieldName()));
      fieldNode.AppendNode(JSONNode("FieldType", field.fieldType()));
      fieldNode.AppendNode(JSONNode("PrimaryField", field.primary() == "Y"));
      fields.AppendNode(fieldNode);
      YieldToEventLoop();
    }
    tableNode.AppendNode(fields);
    tables.AppendNode(tableNode);
    YieldToEventLoop();
  }
  mWriter.Node(tables);
}

void DumpJSON::LoadData() {
  mWriter.Key("Data");
  mWriter.BeginArray();
  for (const auto& table : TableList) {
    GetTableData(*table);
    YieldToEventLoop();
  }
  mWriter.EndArray();
}

std::vector<int64_t> DumpJSON::GetFType(const std::string& tableName) const {
  std::vector<int64_t> codes;
  for (const auto& table : TableList) {
    if (!TextEquals(table->TableName, tableName)) continue;
    for (const auto& field : table->Fields) {
      const std::string& word = field.fieldType();
      if (word == "TEXT")
        codes.push_back(1);
      else if (word == "DATE")
        codes.push_back(2);
      else if (word == "INTEGER")
        codes.push_back(3);
      else if (word == "DOUBLE" || word == "CURRENCY")
        codes.push_back(4);
    }
    break;
  }
  return codes;
}

namespace {

// One object per row, a member per column, named as the column (escaped
// once per table) and written by its storage class.
class ObjectWriter final : public RowWriter {
 public:
  ObjectWriter(JSONWriter& writer, const std::vector<std::string>& names) : mWriter(writer) {
    for (const auto& name : names) mKeys.push_back(JSONWriter::PrepareKey(name));
  }
  bool BeginRow() override {
    mWriter.BeginObject();
    return true;
  }
  void Cell(size_t column, const DatabaseField& field) override {
    mWriter.PreparedKey(mKeys[column]);
    switch (field.Type()) {
      case StorageClass::Null:
        mWriter.Null();
        break;
      case StorageClass::Integer:
        mWriter.Integer(field.Int64Value());
        break;
      case StorageClass::Real:
        mWriter.Double(field.DoubleValue());
        break;
      case StorageClass::Text:
        mWriter.String(field.Bytes());
        break;
      case StorageClass::Blob:
        mWriter.Base64(field.Bytes());
        break;
    }
  }
  void EndRow() override { mWriter.EndObject(); }

 private:
  JSONWriter& mWriter;
  std::vector<std::string> mKeys;
};

}  // namespace

void DumpJSON::GetTableData(const Tabl& table) {
  mWriter.BeginObject();
  mWriter.Key("TableName");
  mWriter.String(table.TableName);
  mWriter.Key("datavalues");
  mWriter.BeginArray();
  // Every column of the rows, generated ones too: they are part of what the
  // table holds, though the table model leaves them out.
  std::vector<std::string> names;
  for (auto& column : SelectStarColumns(*intDB, table.TableName)) names.push_back(std::move(column.name));
  ObjectWriter rows(mWriter, names);
  ReadRows(*intDB, table.TableName, names, rows);
  mWriter.EndArray();
  mWriter.EndObject();
}

void DumpJSON::saveDump() {
  FolderItemPtr file = GetSaveFolderItem(".json", "JSONDump.json");
  if (!file) return;  // the staged document is deleted with this object
  mStaged.Commit(file);
}

}  // namespace ROVoriZivu
