// Databases that someone else made: broken, locked, odd. Whatever the file,
// the program answers with a clear error or reads it whole; it never
// crashes, hangs, or passes off part of a table as all of it.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/core/Exceptions.h"
#include "schema/ROVoriZivu.h"
#include "schema/SqlQuote.h"
#include "schema/Tabl.h"
#include "tests/hostile/HostileDatabase.h"
#include "tests/support/Fixtures.h"
#include "tests/support/logic/OpenDatabase.h"

namespace {

// Two tables on 512-byte pages, the second spread over many pages so a cut
// or a garbage page can fall into the middle of its rows.
const char* kTwoTables =
    "pragma page_size = 512; create table small(id integer primary key, name text);"
    "insert into small values(1, 'one'), (2, 'two');"
    "create table big(id integer primary key, body text, n int);"
    "with recursive c(i) as (select 1 union all select i + 1 from c where i < 300)"
    " insert into big select i, printf('%050d', i), i * 7 from c;";
constexpr size_t kTwoTablesRows = 302;

std::vector<std::string> SideFiles(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(HostileDatabase, TruncatedFileIsAnErrorOrReadWhole) {
  TempDir dir;
  std::string bytes = ReadFile(MakeDatabase(dir.Child("whole.db"), kTwoTables));
  ASSERT_GT(bytes.size(), 30u * 512);
  ReadOutcome whole = ReadWholeDatabase(dir.Child("whole.db"));
  ASSERT_TRUE(whole.error.empty()) << whole.error;
  ASSERT_EQ(whole.rows, kTwoTablesRows);

  // Every cut: at the header, inside the first page, at and between page
  // boundaries, one byte short.
  std::vector<size_t> cuts = {6, 16, 99, 100, 101, 511, 512, 513, bytes.size() - 1};
  for (size_t cut = 1024; cut < bytes.size(); cut += 512 * 3) cuts.insert(cuts.end(), {cut, cut + 200});
  for (size_t cut : cuts) {
    // As cut, and with the header's page count marked stale, so SQLite takes
    // the size from the file and meets the missing pages while reading rows.
    for (bool staleCount : {false, true}) {
      SCOPED_TRACE("cut at " + std::to_string(cut) + (staleCount ? ", stale page count" : ""));
      std::string cutBytes = bytes.substr(0, cut);
      if (staleCount && cutBytes.size() > 95) cutBytes[95] = static_cast<char>(cutBytes[95] + 1);
      ReadOutcome outcome = ReadWholeDatabase(WriteFile(dir.Child("cut.db"), cutBytes));
      EXPECT_TRUE(outcome.sqliteFile);
      if (outcome.error.empty() && staleCount && cut <= 108) {
        // Only the schema page's header is left, read as an empty schema
        // page: an empty database, which is all the file still says.
        EXPECT_EQ(outcome.tables, 0u);
      } else if (outcome.error.empty()) {
        EXPECT_EQ(outcome.rows, kTwoTablesRows);
      } else if (outcome.connected) {
        EXPECT_EQ(outcome.errorClass, "DatabaseException");
        EXPECT_LT(outcome.rows, kTwoTablesRows);
      }
    }
  }
}

TEST(HostileDatabase, GarbagePageInTheMiddleOfATableIsAReadError) {
  TempDir dir;
  std::string bytes = ReadFile(MakeDatabase(dir.Child("whole.db"), kTwoTables));
  size_t pages = bytes.size() / 512;
  // A page in the middle of the big table's rows, and the last page.
  for (size_t page : {pages / 2, pages}) {
    SCOPED_TRACE("garbage page " + std::to_string(page));
    auto file = WriteFile(dir.Child("garbage.db"), WithGarbagePage(bytes, 512, page));
    ReadOutcome outcome = ReadWholeDatabase(file);
    EXPECT_TRUE(outcome.connected);
    EXPECT_EQ(outcome.errorClass, "DatabaseException");
    EXPECT_EQ(outcome.error, "The database could not be read: database disk image is malformed");
    EXPECT_LT(outcome.rows, kTwoTablesRows);
  }
  // Garbage in the schema page: the file cannot be used at all.
  ReadOutcome schema = ReadWholeDatabase(WriteFile(dir.Child("schema.db"), WithGarbagePage(bytes, 512, 1)));
  EXPECT_FALSE(schema.connected);
}

TEST(HostileDatabase, LockedByAnotherConnection) {
  TempDir dir;
  auto file = MakeDatabase(dir.Child("locked.db"), kTwoTables);
  {
    // A writer in the middle of its transaction: readers still see the last
    // committed state.
    OtherConnection writer(file);
    writer.Exec("begin immediate; delete from big; insert into small values(3, 'three');");
    ReadOutcome outcome = ReadWholeDatabase(file);
    EXPECT_TRUE(outcome.error.empty()) << outcome.error;
    EXPECT_EQ(outcome.rows, kTwoTablesRows);
  }
  {
    // A writer that holds the file exclusively: after the busy wait, the
    // connection fails with the reason, and nothing is read.
    OtherConnection writer(file);
    writer.Exec("pragma locking_mode = exclusive; begin exclusive; delete from big;");
    ReadOutcome outcome = ReadWholeDatabase(file);
    EXPECT_FALSE(outcome.connected);
    EXPECT_EQ(outcome.error, "database is locked");
    writer.Exec("rollback;");
  }
  EXPECT_EQ(ReadWholeDatabase(file).rows, kTwoTablesRows);
}

TEST(HostileDatabase, WalDatabaseReadsWhatWasCommitted) {
  TempDir dir;
  auto file = MakeDatabase(dir.Child("wal.db"), std::string(kTwoTables) + "pragma journal_mode = wal;");
  OtherConnection writer(file);
  // Committed rows that live only in the write-ahead log, and an open
  // transaction that must stay invisible.
  writer.Exec("pragma wal_autocheckpoint = 0; insert into small values(3, 'three'), (4, 'four');");
  writer.Exec("begin immediate; delete from big;");
  ReadOutcome outcome = ReadWholeDatabase(file);
  EXPECT_TRUE(outcome.error.empty()) << outcome.error;
  EXPECT_EQ(outcome.rows, kTwoTablesRows + 2);
  writer.Exec("rollback;");
}

TEST(HostileDatabase, WalDatabaseWithoutItsLogFiles) {
  TempDir dir;
  auto file = MakeDatabase(dir.Child("wal.db"), std::string(kTwoTables) + "pragma journal_mode = wal;");
  EXPECT_EQ(SideFiles(dir), std::vector<std::string>{"wal.db"});
  ReadOutcome outcome = ReadWholeDatabase(file);
  EXPECT_TRUE(outcome.error.empty()) << outcome.error;
  EXPECT_EQ(outcome.rows, kTwoTablesRows);
}

TEST(HostileDatabase, TwoThousandColumns) {
  TempDir dir;
  std::string columns, values;
  for (int i = 1; i <= 2000; ++i) {
    columns += (i > 1 ? ", c" : "c") + std::to_string(i) + (i % 2 ? " INTEGER" : " TEXT");
    values += (i > 1 ? ", " : "") + std::to_string(i);
  }
  auto file = MakeDatabase(dir.Child("wide.db"),
                           "create table wide(" + columns + "); insert into wide values(" + values + ");");
  ReadOutcome outcome = ReadWholeDatabase(file);
  EXPECT_TRUE(outcome.error.empty()) << outcome.error;
  EXPECT_EQ(outcome.columns, 2000u);
  EXPECT_EQ(outcome.rows, 1u);

  OpenDatabase open(file);
  ASSERT_TRUE(open.Connected());
  ROVoriZivu::Tabl model("wide");
  ASSERT_EQ(model.Fields.size(), 2000u);
  EXPECT_EQ(model.Fields[1999].fieldName(), "c2000");
  EXPECT_EQ(model.Fields[1999].fieldType(), "TEXT");
  EXPECT_EQ(model.Fields[0].fieldType(), "INTEGER");
}

TEST(HostileDatabase, OddNamesAreReadUnderTheirOwnNames) {
  TempDir dir;
  const std::string longName(1000, 'n');
  struct Case {
    std::string table, column;
  } cases[] = {
      {longName, longName + "c"},
      {"\"", "'"},
      {"it's \"quoted\"", "a\"b'c"},
      {"[bracket]", "]"},
      {"line\nbreak\r\n", "tab\there"},
      {"\xF0\x9F\x98\x80 emoji", "\xC3\xA9t\xC3\xA9"},
      {"select", "from"},
      {"table", "order"},
      {"  ", " "},
      {"a;drop table x;--", "b)"},
  };
  std::string sql;
  for (const auto& c : cases)
    sql += "create table " + SqlQuotedIdentifier(c.table) + "(" + SqlQuotedIdentifier(c.column) + " DATE);" +
           "insert into " + SqlQuotedIdentifier(c.table) + " values('2020-01-02');";
  auto file = MakeDatabase(dir.Child("names.db"), sql);
  ReadOutcome outcome = ReadWholeDatabase(file);
  EXPECT_TRUE(outcome.error.empty()) << outcome.error;
  EXPECT_EQ(outcome.tables, std::size(cases));
  EXPECT_EQ(outcome.rows, std::size(cases));

  OpenDatabase open(file);
  ASSERT_TRUE(open.Connected());
  for (const auto& c : cases) {
    ROVoriZivu::Tabl model(c.table);
    ASSERT_EQ(model.Fields.size(), 1u) << c.table;
    EXPECT_EQ(model.Fields[0].fieldName(), c.column);
    EXPECT_EQ(model.Fields[0].fieldType(), "DATE");
  }
}

TEST(HostileDatabase, TextFileBeginningWithSqlite) {
  TempDir dir;
  for (const char* text : {"sqlite", "SQLite is great\n", "sqlite format 3\nnot really", "SQLite format 3"}) {
    SCOPED_TRACE(text);
    auto file = WriteFile(dir.Child("notes.txt"), text);
    ReadOutcome outcome = ReadWholeDatabase(file);
    EXPECT_TRUE(outcome.sqliteFile);
    EXPECT_FALSE(outcome.connected);
    EXPECT_EQ(outcome.error, "file is not a database");
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_EQ(SideFiles(dir), std::vector<std::string>{"notes.txt"});
  }
}
