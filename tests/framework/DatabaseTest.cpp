/*
 * Reads real SQLite files through the database classes and checks what a caller gets back: a
 * read-only connection, typed fields, a null record set for a query that cannot be started, and an
 * exception when running one fails. The database tests build a file in a TempDir with
 * MakeDatabase, open it through Open, and must Connect before SQLSelect gives rows. Rows are then
 * walked with MoveNext until IsEOF, and fields are taken by position from 1 or by name. The last
 * test needs no file: it feeds growing text to IsWholeStatement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/db/SQLiteDatabase.h"
#include "framework/db/SQLiteSyntax.h"
#include "tests/support/Fixtures.h"

namespace {
// Only names the file; connecting is left to the caller, so that a test can check what Connect
// returns.
std::shared_ptr<SQLiteDatabase> Open(const FolderItemPtr& file) {
  auto db = std::make_shared<SQLiteDatabase>();
  db->DatabaseFile = file;
  return db;
}
}  // namespace

TEST(SQLiteDatabase, ConnectsReadOnlyAndNeverCreates) {
  TempDir dir;
  EXPECT_FALSE(Open(dir.Child("missing.db"))->Connect());
  EXPECT_FALSE(dir.Child("missing.db")->Exists());
  EXPECT_FALSE(Open(dir.Folder())->Connect());
  // SQLite opens files lazily and would notice the wrong format only on the first read, so a false
  // here means that Connect reads from the file too.
  EXPECT_FALSE(Open(WriteFile(dir.Child("text.db"), "sqlite is not a format"))->Connect());
  // SQLite takes an empty file for an empty database; it stays empty.
  EXPECT_TRUE(Open(WriteFile(dir.Child("empty.db"), ""))->Connect());
  EXPECT_EQ(dir.Child("empty.db")->Length(), 0);

  auto db = Open(MakeDatabase(dir.Child("a.db"), "create table t(x); insert into t values(1);"));
  ASSERT_TRUE(db->Connect());
  EXPECT_TRUE(db->Connect());  // again, on the connected database
  // A write is valid SQL and fails only when it runs, which raises; a query that cannot be
  // prepared gives null instead, as the next test shows.
  EXPECT_THROW(db->SQLSelect("insert into t values(2)"), DatabaseException);
  auto rs = db->SQLSelect("select count(*) from t");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->IdxField(1).IntegerValue(), 1);  // the insert did not run: read-only
}

TEST(SQLiteDatabase, FailingQueryGivesNoRecordSet) {
  TempDir dir;
  auto db = Open(MakeDatabase(dir.Child("a.db"), "create table t(x);"));
  ASSERT_TRUE(db->Connect());
  EXPECT_EQ(db->SQLSelect("select * from nowhere"), nullptr);
  EXPECT_NE(db->ErrorMessage().find("nowhere"), std::string::npos);
  // Empty text and a database that was never connected give null as well, without an exception.
  EXPECT_EQ(db->SQLSelect(""), nullptr);
  SQLiteDatabase unconnected;
  EXPECT_EQ(unconnected.SQLSelect("select 1"), nullptr);
}

TEST(RecordSet, ValuesNullRulesAndStorageClasses) {
  TempDir dir;
  // The columns declare no type, so SQLite converts nothing and each value keeps the storage class
  // of its literal: '12.34567' stays text.
  auto db = Open(MakeDatabase(dir.Child("a.db"),
                              "create table t(a, b, c, d, e);"
                              "insert into t values(NULL, 42, 2.5, 'x''y', x'00ff');"
                              "insert into t values('2024-05-06 07:08:09', '12.34567', -1, '', 'no date');"));
  ASSERT_TRUE(db->Connect());
  auto rs = db->SQLSelect("select * from t order by rowid");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->FieldCount(), 5);
  // Lookup ignores case, but Name gives the column's own spelling.
  auto a = rs->Field("A");
  EXPECT_EQ(a.Name(), "a");
  EXPECT_EQ(a.Type(), StorageClass::Null);
  EXPECT_EQ(a.StringValue(), "");
  EXPECT_EQ(a.IntegerValue(), 0);
  EXPECT_EQ(a.DoubleValue(), 0);
  EXPECT_EQ(a.CurrencyValue(), Currency{0});
  EXPECT_EQ(a.DateValue(), nullptr);
  EXPECT_EQ(rs->Field("b").Type(), StorageClass::Integer);
  EXPECT_EQ(rs->Field("b").StringValue(), "42");
  // Currency counts ten-thousandths, so 42 becomes 420000.
  EXPECT_EQ(rs->Field("b").CurrencyValue(), Currency{420000});
  EXPECT_EQ(rs->Field("c").Type(), StorageClass::Real);
  EXPECT_EQ(rs->Field("c").DoubleValue(), 2.5);
  EXPECT_EQ(rs->Field("d").StringValue(), "x'y");
  EXPECT_EQ(rs->Field("e").Type(), StorageClass::Blob);
  // The length is given because the first byte is zero and would end a C string at once.
  EXPECT_EQ(rs->Field("e").Bytes(), std::string_view("\0\xff", 2));
  // An unknown name or a position outside 1 to 5 gives a field that tests false; the exception
  // comes only when its value is read.
  EXPECT_FALSE(rs->Field("nope"));
  EXPECT_THROW(rs->Field("nope").StringValue(), NilObjectException);
  EXPECT_FALSE(rs->IdxField(0));
  EXPECT_FALSE(rs->IdxField(6));
  rs->MoveNext();
  ASSERT_FALSE(rs->IsEOF());
  ASSERT_TRUE(rs->IdxField(1).DateValue());
  EXPECT_EQ(rs->IdxField(1).DateValue()->Hour(), 7);
  // 12.34567 is 123456.7 ten-thousandths; cutting it off would give 123456.
  EXPECT_EQ(rs->IdxField(2).CurrencyValue(), Currency{123457});  // exact decimal, rounded
  EXPECT_EQ(rs->IdxField(3).CurrencyValue(), Currency{-10000});
  EXPECT_EQ(rs->IdxField(5).DateValue(), nullptr);
  rs->MoveNext();
  EXPECT_TRUE(rs->IsEOF());
  // Moving on from the end is allowed and stays at the end.
  rs->MoveNext();
  EXPECT_TRUE(rs->IsEOF());
}

TEST(RecordSet, NestedRecordSetsOnOneConnection) {
  TempDir dir;
  auto db = Open(MakeDatabase(dir.Child("a.db"),
                              "create table a(x); create table b(y, z);"
                              "insert into b values(1, 2);"));
  ASSERT_TRUE(db->Connect());
  auto tables = db->SQLSelect("select name from sqlite_master where type = 'table' order by name");
  ASSERT_TRUE(tables);
  std::vector<std::string> seen;
  while (!tables->IsEOF()) {
    // Two record sets are open at once here. Stepping the inner one must not move the outer one,
    // whose name is read again for each column.
    auto columns = db->SQLSelect("pragma table_info('" + tables->Field("name").StringValue() + "')");
    ASSERT_TRUE(columns);
    while (!columns->IsEOF()) {
      seen.push_back(tables->Field("name").StringValue() + "." + columns->Field("name").StringValue());
      columns->MoveNext();
    }
    tables->MoveNext();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a.x", "b.y", "b.z"}));
  // A record set keeps the connection alive after the database object is gone.
  auto rs = db->SQLSelect("select y from b");
  db.reset();
  EXPECT_EQ(rs->IdxField(1).IntegerValue(), 1);
}

TEST(RecordSet, CorruptPageIsAnErrorNotTheEnd) {
  TempDir dir;
  auto file = MakeDatabase(dir.Child("big.db"),
                           "pragma page_size = 4096; create table t(v);"
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000)"
                           " insert into t select printf('%0200d', i) from n;");
  {
    // About 2000 rows of 200 characters fill some 100 pages. Overwriting the 31st leaves the
    // header and the schema on the first page intact, so connecting and preparing succeed and the
    // damage is met only while rows are read.
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 40u * 4096);
    std::fill(bytes.begin() + 30 * 4096, bytes.begin() + 31 * 4096, '\xab');
    WriteFile(file, bytes);
  }
  auto db = Open(file);
  ASSERT_TRUE(db->Connect());
  auto read = [&] {
    auto rs = db->SQLSelect("select v from t");
    // A null record set returns quietly and so fails the EXPECT_THROW below: the error must arrive
    // as an exception.
    if (!rs) return;
    while (!rs->IsEOF()) rs->MoveNext();
  };
  EXPECT_THROW(read(), DatabaseException);
}

TEST(RecordSet, FieldByNameFindsTheFirstColumnOfThatNameInAnyOrder) {
  TempDir dir;
  auto db = Open(MakeDatabase(dir.Child("a.db"), "create table t(x);"));
  ASSERT_TRUE(db->Connect());
  // The third column differs from the first only by case, so its value 3 cannot be reached by
  // name.
  auto rs = db->SQLSelect("select 1 as a, 2 as b, 3 as A, 4 as c");
  ASSERT_TRUE(rs);
  // In column order, out of order, repeated, and a name that two columns share.
  const std::pair<const char*, int64_t> lookups[] = {{"a", 1}, {"b", 2}, {"A", 1}, {"c", 4}, {"C", 4},
                                                     {"b", 2}, {"a", 1}, {"a", 1}, {"B", 2}};
  for (const auto& [name, value] : lookups) EXPECT_EQ(rs->Field(name).IntegerValue(), value) << name;
  // A name that is not found must not disturb the lookups after it.
  EXPECT_FALSE(rs->Field("d"));
  EXPECT_EQ(rs->Field("c").IntegerValue(), 4);
}

TEST(SQLiteSyntax, WholeStatementsEndWhereTheInputReaderEndsThem) {
  // Pieces of one text, each up to a ";" outside literals and comments;
  // `whole` is the piece after which the statement is whole.
  struct Case {
    std::vector<std::string> pieces;
    size_t whole;
  };
  // A ";" inside a trigger body does not end the statement; the END of the trigger does. An "end"
  // that closes a CASE, a quoted "END" or a quoted "TRIGGER" must not be taken for the keyword,
  // while EXPLAIN in front or a comment before the last ";" changes nothing.
  const Case cases[] = {
      {{"CREATE TABLE t(a);"}, 0},
      {{"CREATE TABLE \"TRIGGER\"(a);"}, 0},
      {{"CREATE TRIGGER r AFTER INSERT ON t BEGIN SELECT 1;", " SELECT 'x;';", " END;"}, 2},
      {{"create temp trigger r after insert on t begin select case when 1 then 2 end;", " end;"}, 1},
      {{"CREATE TRIGGER r AFTER INSERT ON t BEGIN SELECT 1;", " \"END\";", " END -- done\n;"}, 2},
      {{"EXPLAIN CREATE TRIGGER r AFTER INSERT ON t BEGIN SELECT 1;", " END;"}, 1},
  };
  for (const auto& c : cases) {
    std::string text;
    // Length of the text already found not to be whole. The third case passes 0, then 50, then 63.
    size_t open = 0;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      text += c.pieces[i];
      // Resuming after the pieces that were not whole reads as the whole text does.
      EXPECT_EQ(IsWholeStatement(text, open), i == c.whole) << text;
      EXPECT_EQ(IsWholeStatement(text), i == c.whole) << text;
      open = text.size();
    }
  }
}
