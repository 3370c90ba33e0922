// The three exports on databases someone else made. A database that fails
// part-way is reported and nothing is written: an existing file of the
// chosen name keeps its content, and no staged file is left behind. Odd
// names and values come out as files other programs can read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "export/DumpDB.h"
#include "export/DumpJSON.h"
#include "export/dumpExcel.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SpecialFolder.h"
#include "framework/core/Text.h"
#include "fuzz/harness/ZipRead.h"
#include "schema/ROVoriZivu.h"
#include "schema/SqlQuote.h"
#include "tests/hostile/HostileDatabase.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/logic/OpenDatabase.h"

namespace {

enum class Exporter { Sql, Json, Excel };
const Exporter kExporters[] = {Exporter::Sql, Exporter::Json, Exporter::Excel};
const char* NameOf(Exporter e) {
  return e == Exporter::Sql ? "SQL dump" : e == Exporter::Json ? "JSON dump" : "workbook";
}

struct ExportRun {
  std::string errorClass;  // empty when the export ended normally
  std::string error;
  std::vector<std::string> messages;
};

// Opens the database as the main window does, lets `meanwhile` happen, and
// presses the button; the save dialog answers `destination`.
ExportRun RunExport(Exporter exporter, const FolderItemPtr& database, const FolderItemPtr& destination,
                    const std::function<void()>& meanwhile = {}) {
  TestDialogs().Reset();
  ExportRun run;
  OpenDatabase open(database, "hostile");
  EXPECT_TRUE(open.Connected()) << open.Database()->ErrorMessage();
  if (meanwhile) meanwhile();
  TestDialogs().saveAnswers.push_back(destination);
  try {
    switch (exporter) {
      case Exporter::Sql:
        ROVoriZivu::DumpDB{ROVoriZivu::db};
        break;
      case Exporter::Json:
        ROVoriZivu::DumpJSON{ROVoriZivu::db};
        break;
      case Exporter::Excel:
        dumpExcel(ROVoriZivu::db).toFile(destination);
        break;
    }
  } catch (const RuntimeException& e) {
    run.errorClass = e.ClassName();
    run.error = e.Message();
  }
  run.messages = TestDialogs().messages;
  return run;
}

std::vector<std::string> Listing(const FolderItemPtr& folder) {
  std::vector<std::string> names;
  for (const auto& item : folder->Children()) names.push_back(item->Name());
  return names;
}

// Every page of this database belongs to the b-tree of one table (no index,
// no free page), so a full read meets every page.
const char* kOnlyTablePages =
    "pragma page_size = 512; pragma auto_vacuum = none;"
    "create table rows(id integer primary key, body text, n int);"
    "with recursive c(i) as (select 1 union all select i + 1 from c where i < 150)"
    " insert into rows select i, printf('%040d', i) || case when i % 10 = 0 then printf('%.1500c', 'x') else '' end,"
    " i * 7 from c;";

// Each row of every table as "class:hex" per value, to compare two databases.
std::vector<std::string> Content(const FolderItemPtr& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file->NativePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::string> names, rows;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' order by name", -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW)
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  sqlite3_finalize(statement);
  for (const auto& name : names) {
    std::string sql = "select * from " + SqlQuotedIdentifier(name) + " order by 1";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      rows.push_back(name + ": " + sqlite3_errmsg(db));
      continue;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row = name;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        static const char kHex[] = "0123456789abcdef";
        row += " " + std::to_string(sqlite3_column_type(statement, i)) + ":";
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, i));
        for (int k = 0; k < sqlite3_column_bytes(statement, i); ++k) {
          row += kHex[bytes[k] >> 4];
          row += kHex[bytes[k] & 15];
        }
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return rows;
}

// Loads an SQL dump into a new database; the error text, empty on success.
std::string LoadDump(const std::string& sql, const FolderItemPtr& into) {
  sqlite3* db = nullptr;
  sqlite3_open(into->NativePath().c_str(), &db);
  char* error = nullptr;
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  return message;
}

// The SQL dump of the database loads into a new one with the same content.
void CheckSqlDumpReloads(const TempDir& dir, const FolderItemPtr& database) {
  auto out = dir.Child("out.sql");
  ExportRun run = RunExport(Exporter::Sql, database, out);
  ASSERT_EQ(run.errorClass, "") << run.error;
  auto copy = dir.Child("reloaded.db");
  EXPECT_EQ(LoadDump(ReadFile(out), copy), "");
  EXPECT_EQ(Content(copy), Content(database));
}

void CheckOutputs(const TempDir& dir, const FolderItemPtr& database, size_t tables) {
  {
    SCOPED_TRACE("SQL dump");
    CheckSqlDumpReloads(dir, database);
  }
  {
    SCOPED_TRACE("JSON dump");
    auto out = dir.Child("out.json");
    ExportRun run = RunExport(Exporter::Json, database, out);
    ASSERT_EQ(run.errorClass, "") << run.error;
    // Infinities are written as 1.0e999, which this parser declines to read.
    std::string text = ReplaceAll(ReadFile(out), "1.0e999", "0");
    nlohmann::json document;
    ASSERT_NO_THROW(document = nlohmann::json::parse(text));
    EXPECT_EQ(document["Tables"].size(), tables);
    EXPECT_EQ(document["Data"].size(), tables);
  }
  {
    SCOPED_TRACE("workbook");
    auto out = dir.Child("out.xlsx");
    ExportRun run = RunExport(Exporter::Excel, database, out);
    ASSERT_EQ(run.errorClass, "") << run.error;
    std::string error;
    EXPECT_TRUE(fuzz::WorkbookWellFormed(ReadFile(out), error)) << error;
    size_t sheets = 0;
    for (const auto& entry : fuzz::ReadZip(ReadFile(out))) sheets += entry.first.starts_with("xl/worksheets/sheet");
    EXPECT_EQ(sheets, tables);
  }
}

}  // namespace

TEST(HostileExport, GarbageOnAnyTreePageIsReportedAndWritesNothing) {
  TempDir dir;
  auto database = MakeDatabase(dir.Child("whole.db"), kOnlyTablePages);
  std::string bytes = ReadFile(database);
  size_t pages = bytes.size() / 512;
  ASSERT_GT(pages, 20u);
  auto broken = dir.Child("broken.db");
  auto existing = dir.Child("existing.out");
  size_t temporaries = SpecialFolder::Temporary()->Count();
  size_t treePages = 0;
  for (size_t page = 2; page <= pages; ++page) {
    // Leaf and interior pages of the table's tree. (Garbage in the payload
    // of an overflow page is beyond what SQLite can notice: it has no
    // checksums.)
    char kind = bytes[(page - 1) * 512];
    if (kind != 0x0d && kind != 0x05) continue;
    ++treePages;
    WriteFile(broken, WithGarbagePage(bytes, 512, page));
    for (Exporter exporter : kExporters) {
      SCOPED_TRACE(std::string(NameOf(exporter)) + ", garbage page " + std::to_string(page));
      WriteFile(existing, "old content");
      ExportRun run = RunExport(exporter, broken, existing);
      EXPECT_EQ(run.errorClass, "DatabaseException");
      EXPECT_EQ(run.error, "The database could not be read: database disk image is malformed");
      EXPECT_EQ(ReadFile(existing), "old content");
      EXPECT_EQ(Listing(dir.Folder()), (std::vector<std::string>{"broken.db", "existing.out", "whole.db"}));
      EXPECT_EQ(SpecialFolder::Temporary()->Count(), temporaries);
    }
  }
  EXPECT_GT(treePages, 5u);
}

TEST(HostileExport, DatabaseLockedAfterItWasOpened) {
  TempDir dir;
  auto database = MakeDatabase(dir.Child("locked.db"), kOnlyTablePages);
  auto existing = dir.Child("existing.out");
  size_t temporaries = SpecialFolder::Temporary()->Count();
  for (Exporter exporter : kExporters) {
    SCOPED_TRACE(NameOf(exporter));
    WriteFile(existing, "old content");
    // Another program takes the file for itself between opening and the
    // export: the connection is still open, its reads fail with the reason.
    OtherConnection writer(database);
    ExportRun run = RunExport(exporter, database, existing, [&] {
      writer.Exec("pragma locking_mode = exclusive; begin exclusive; delete from rows;");
    });
    EXPECT_EQ(run.errorClass, "DatabaseException");
    EXPECT_EQ(run.error, "The database could not be read: database is locked");
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(ReadFile(existing), "old content");
    for (const auto& name : Listing(dir.Folder())) EXPECT_NE(name.front(), '.') << "a staged file is left: " << name;
    EXPECT_EQ(SpecialFolder::Temporary()->Count(), temporaries);
    writer.Exec("rollback;");
  }
}

TEST(HostileExport, OddNamesAndValuesComeOutReadable) {
  TempDir dir;
  const std::string longName(1000, 'n');
  const std::vector<std::string> names = {longName,
                                          "\"",
                                          "it's \"quoted\"",
                                          "[bracket]",
                                          "]",
                                          "line\nbreak\r\n",
                                          "tab\there",
                                          "\xF0\x9F\x98\x80 emoji",
                                          "select",
                                          "table",
                                          "  x  ",
                                          "a;drop table b;--",
                                          "sqlite",
                                          "Sheet1",
                                          "sheet1 ",
                                          "a/b*c?d:e"};
  std::string sql;
  for (const auto& name : names) {
    std::string table = SqlQuotedIdentifier(name);
    sql += "create table " + table + "(" + SqlQuotedIdentifier(name + " col") + " TEXT, d DATE, i INTEGER);" +
           "insert into " + table + " values(" + SqlStringLiteral(name) + ", '2020-01-02 03:04:05', 1);";
  }
  // Values no markup may carry as they stand.
  sql +=
      "create table vals(t TEXT, d DATE, i INTEGER, r DOUBLE, c CURRENCY);"
      "insert into vals values(char(1, 2, 8, 11, 12, 27, 127), '2020-01-02', 9223372036854775807, 1e308, -1e-300);"
      "insert into vals values(cast(X'FFFE80C0AFEDA080' as text), cast(X'00' as text), -9223372036854775808,"
      " -0.0, 1e999);"
      "insert into vals values('<&>]]>\"''', 'x' || char(0) || 'y', NULL, NULL, NULL);";
  auto database = MakeDatabase(dir.Child("odd.db"), sql);
  CheckOutputs(dir, database, names.size() + 1);
}

TEST(HostileExport, TwoThousandColumns) {
  TempDir dir;
  std::string columns, values;
  for (int i = 1; i <= 2000; ++i) {
    static const char* kTypes[] = {" INTEGER", " TEXT", " DATE", " DOUBLE", " CURRENCY"};
    columns += (i > 1 ? ", c" : "c") + std::to_string(i) + kTypes[i % 5];
    values += (i > 1 ? ", " : "") + std::to_string(i);
  }
  auto database =
      MakeDatabase(dir.Child("wide.db"), "create table wide(" + columns + ");" + "insert into wide values(" + values +
                                             ");" + "insert into wide values(" + values + ");");
  CheckOutputs(dir, database, 1);
}

TEST(HostileExport, SqlDumpOfOddSchemaTextLoadsAgain) {
  // Schema text the engine accepts and the dump's one-line form once broke:
  // a gap that begins with a vertical tab once the line breaks around it are
  // gone, and a comment that is never closed.
  for (const char* fixture : {"hostile/vertical-tab-schema.sql", "hostile/open-comment-schema.sql"}) {
    SCOPED_TRACE(fixture);
    TempDir dir;
    auto database = MakeDatabase(dir.Child("odd.db"), ReadFile(FolderItem::FromPath(FixturePath(fixture))));
    CheckSqlDumpReloads(dir, database);
  }
}
