#include "export/DumpDB.h"

#include "export/ReadSnapshot.h"
#include "export/RowReader.h"
#include "export/SqlText.h"
#include "export/SqlValue.h"
#include "export/TableModels.h"
#include "framework/core/DialogService.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Streams.h"
#include "framework/core/Text.h"
#include "schema/ROVoriZivu.h"
#include "schema/SqlQuote.h"

namespace ROVoriZivu {

namespace {

bool IsInternalTable(const std::string& name) { return Lowercase(name.substr(0, 7)) == "sqlite_"; }
bool IsStatisticsTable(const std::string& name) {
  std::string lower = Lowercase(name);
  return lower.size() == 12 && lower.compare(0, 11, "sqlite_stat") == 0;
}

}  // namespace

DumpDB::DumpDB(std::shared_ptr<SQLiteDatabase> db) : intDB(std::move(db)) { DumpDatabase(); }

void DumpDB::DumpDatabase() {
  dumpFile = GetSaveFolderItem("*.sql", "Dump_" + databaseName + ".sql");
  if (!dumpFile) return;
  if (!ConnectOrReport(intDB)) return;  // nothing is open: nothing is written
  mStaged = std::make_unique<StagedFile>(dumpFile);
  ReadSnapshot snapshot(intDB);
  GetTables();
  dumpCreateTables();
  dumpCreateIndexes();
  dumpCreateViews();
  dumpTableData();
  // Counters and triggers come after the rows: the rows must not move the
  // counters, and no trigger may fire while the dump is loaded.
  dumpSequences();
  dumpCreateTriggers();
  snapshot.End();
  saveDump();
}

void DumpDB::AddLine(std::string_view line) {
  auto& stream = *mStaged;
  if (mLineCount++ == 0) {
    // Foreign keys off, so that a child table loaded before its parent
    // keeps its rows (the pragma does nothing inside a transaction, hence
    // first); one transaction, so that the load is quick and a cut or
    // failing file loads nothing. COMMIT is written by saveDump.
    stream.WriteLine("PRAGMA foreign_keys=OFF;");
    stream.WriteLine("BEGIN TRANSACTION;");
  } else {
    stream.Write(EndOfLine);
  }
  stream.Write(line);
}

void DumpDB::GetTables() {
  TableList = LoadTableModels(*intDB);
  // Virtual tables keep their rows in shadow tables of their own.
  if (auto virtuals =
          intDB->SQLSelect("select name from pragma_table_list where schema = 'main' and type = 'virtual'")) {
    for (; !virtuals->IsEOF(); virtuals->MoveNext()) mVirtualTables.insert(virtuals->Field("name").StringValue());
  }
}

void DumpDB::dumpCreateTables() {
  for (const auto& table : TableList) {
    const std::string& name = table->TableName;
    if (IsStatisticsTable(name)) {
      // The statistics tables cannot be created by name; analysing the
      // schema table creates them empty, and their rows follow as inserts.
      AddLine("ANALYZE sqlite_master;");
      continue;
    }
    if (IsInternalTable(name)) continue;
    auto records = intDB->SQLSelect("select sqlite_master.sql from sqlite_master where sqlite_master.tbl_name = " +
                                    SqlStringLiteral(name) + " and sqlite_master.type = 'table'");
    if (records && !records->IsEOF()) {
      // A table's own statement can only mean its own name and columns.
      NameSet ownNames{Lowercase(name)};
      for (const auto& field : table->Fields) ownNames.insert(Lowercase(field.fieldName()));
      std::string statement = NormaliseStatement(records->Field("sql").StringValue(), &ownNames);
      if (mVirtualTables.count(name)) {
        // Creating the virtual table would create fresh shadow tables, which
        // the dumped ones then collide with: enter it into the schema as it
        // stands and let the shadow tables bring their own rows.
        statement.pop_back();
        AddLine("PRAGMA writable_schema=ON;");
        AddLine("INSERT INTO sqlite_master(type,name,tbl_name,rootpage,sql) VALUES('table'," + SqlStringLiteral(name) +
                "," + SqlStringLiteral(name) + ",0," + SqlStringLiteral(statement) + ");");
        AddLine("PRAGMA writable_schema=RESET;");
      } else {
        AddLine(statement);
      }
    }
    YieldToEventLoop();
  }
}

// Indexes, views and triggers may name columns of any table, and a quoted
// word that names none of those in its place is a string literal to SQLite:
// their double quotes stay as stored, the only form that keeps the meaning.
void DumpDB::DumpSchemaOfType(const std::string& type) {
  static const NameSet kNoNames;
  auto records =
      intDB->SQLSelect("Select sqlite_master.sql From sqlite_master Where sqlite_master.type = '" + type + "'");
  if (!records) return;
  while (!records->IsEOF()) {
    AddLine(NormaliseStatement(records->Field("sql").StringValue(), &kNoNames));
    records->MoveNext();
    YieldToEventLoop();
  }
}

void DumpDB::dumpCreateIndexes() { DumpSchemaOfType("index"); }
void DumpDB::dumpCreateViews() { DumpSchemaOfType("view"); }
void DumpDB::dumpCreateTriggers() { DumpSchemaOfType("trigger"); }

void DumpDB::dumpTableData() {
  for (const auto& table : TableList) {
    if (table->Fields.empty() || mVirtualTables.count(table->TableName) ||
        (IsInternalTable(table->TableName) && !IsStatisticsTable(table->TableName)))
      continue;
    std::string head = "insert into " + SqlIdentifier(table->TableName) + " (";
    for (const auto& field : table->Fields) head += SqlIdentifier(field.fieldName()) + ",";
    head.pop_back();
    head += ") values (";
    DumpRows(*table, head);
    YieldToEventLoop();
  }
}

// One insert line per row, the values in the model's column order.
class DumpDB::InsertWriter final : public RowWriter {
 public:
  InsertWriter(DumpDB& dump, const Tabl& table, const std::string& head) : mDump(dump), mHead(head) {
    for (const auto& field : table.Fields) mKinds.push_back(SqlColumnKindOf(field.fieldType()));
  }
  bool BeginRow() override {
    mDump.mLine.assign(mHead);
    return true;
  }
  void Cell(size_t column, const DatabaseField& field) override {
    AppendSqlValue(mDump.mLine, field, mKinds[column]);
    mDump.mLine += ',';
  }
  void EndRow() override {
    mDump.mLine.back() = ')';
    mDump.mLine += ';';
    mDump.AddLine(mDump.mLine);
  }

 private:
  DumpDB& mDump;
  const std::string& mHead;
  std::vector<SqlColumnKind> mKinds;
};

void DumpDB::DumpRows(const Tabl& table, const std::string& head) {
  InsertWriter writer(*this, table, head);
  ReadRows(*intDB, table, writer);
}

void DumpDB::dumpSequences() {
  // The counters of AUTOINCREMENT tables: the inserts above have moved
  // them to the largest key, the stored values may be higher.
  auto records = intDB->SQLSelect("select name, seq from sqlite_sequence");
  if (!records || records->IsEOF()) return;
  AddLine("delete from sqlite_sequence;");
  while (!records->IsEOF()) {
    mLine.assign("insert into sqlite_sequence (name,seq) values (");
    AppendSqlValue(mLine, records->Field("name"), SqlColumnKind::Other);
    mLine += ',';
    AppendSqlValue(mLine, records->Field("seq"), SqlColumnKind::Other);
    mLine += ");";
    AddLine(mLine);
    records->MoveNext();
    YieldToEventLoop();
  }
}

void DumpDB::saveDump() {
  if (mLineCount == 0) {
    mStaged->Discard();
    return;
  }
  mStaged->Write(EndOfLine);
  mStaged->Write("COMMIT;");
  mStaged->Commit();
}

}  // namespace ROVoriZivu
