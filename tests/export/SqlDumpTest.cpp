/*
 * Checks that a database written out as SQL text loads again as the same database. Most tests
 * build a small SQLite file, let DumpDB write it to the file a scripted save dialog names, load
 * the result through the sqlite3 shell or the library, and compare query results on both sides.
 * The others call the text helpers directly and pin their exact output. DumpDB does its whole work
 * in the constructor, so dialog answers have to be queued before one is built, and the dialogs'
 * recorded requests and messages add up over a test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "export/DumpDB.h"
#include "export/SqlText.h"
#include "framework/core/Exceptions.h"
#include "framework/core/NumberText.h"
#include "framework/core/Text.h"
#include "schema/SqlQuote.h"
#include "tests/export/ExportSupport.h"
#include "tests/support/ScriptedDialogs.h"

using ROVoriZivu::DumpDB;

namespace {

class SqlDumpTest : public ExportTest {
 protected:
  // Dumps the open database into dir/name and returns the file.
  FolderItemPtr Dump(const std::shared_ptr<SQLiteDatabase>& db, const std::string& name = "out.sql") {
    // The answer is queued first because constructing DumpDB already asks for the file and writes
    // it; the object itself is not needed afterwards.
    auto file = dir.Child(name);
    TestDialogs().saveAnswers.push_back(file);
    DumpDB dump(db);
    return file;
  }
  std::vector<std::string> Lines(const FolderItemPtr& file) { return Split(ReadFile(file), "\n"); }
};

TEST_F(SqlDumpTest, ReloadsIntoTheSameDatabase) {
  auto source = Open(kRichFixture);
  auto dump = Dump(source);
  // One request means the user is asked once per dump. The suggested name is "Dump_" plus the
  // database's file name with its extension changed, so fixture.db gives Dump_fixture.sql.
  ASSERT_EQ(TestDialogs().saveRequests.size(), 1u);
  EXPECT_EQ(TestDialogs().saveRequests[0].filter, "*.sql");
  EXPECT_EQ(TestDialogs().saveRequests[0].defaultName, "Dump_fixture.sql");
  EXPECT_TRUE(TestDialogs().messages.empty());

  auto reloadedFile = dir.Child("reloaded.db");
  // The whole result is compared, so any text besides the exit line fails as well as a non-zero
  // exit. It is an ASSERT because the comparisons below mean nothing without a loaded file.
  ASSERT_EQ(RunSqlite3(reloadedFile, dump), "exit 0\n") << ReadFile(dump);
  SQLiteDatabase reloaded;
  reloaded.DatabaseFile = reloadedFile;
  ASSERT_TRUE(reloaded.Connect());

  // The sql column is left out on purpose: the dump rewrites the layout and quoting of the
  // statements, so the stored texts may differ although the objects are the same.
  const char* schema = "select type, name, tbl_name from sqlite_master order by type, name";
  EXPECT_EQ(Rows(reloaded, schema), Rows(*source, schema));
  // The two name lists have to agree before the loop, which walks the source's names only and
  // would not notice an extra table in the reloaded file.
  auto names = TableNames(*source);
  EXPECT_EQ(TableNames(reloaded), names);
  for (const auto& name : names) {
    std::string rows = "select * from " + SqlQuotedIdentifier(name);
    EXPECT_EQ(Rows(reloaded, rows, true), Rows(*source, rows, true)) << name;
    std::string columns = "pragma table_xinfo(" + SqlStringLiteral(name) + ")";
    EXPECT_EQ(Rows(reloaded, columns), Rows(*source, columns)) << name;
  }
  // Keys of tables with an integer key, the full-text index and the
  // AUTOINCREMENT counter come back too; the trigger exists but did not fire.
  for (const char* query :
       {"select id, t from kinds order by id", "select rowid, title from ft where ft match 'hello'",
        "select * from sqlite_sequence", "select * from log", "select * from v_kinds", "pragma integrity_check"})
    EXPECT_EQ(Rows(reloaded, query), Rows(*source, query)) << query;
  // The loop above would also pass if the counter were missing on both sides, so its value is
  // pinned here. Going through Rows for the 9 gives both sides the same form.
  EXPECT_EQ(Rows(reloaded, "select seq from sqlite_sequence"), Rows(reloaded, "select 9"));
}

// Pins the order of the sections: tables, indexes, views, rows, triggers. Triggers come after the
// rows because a trigger that already existed could fire while the rows load and change them.
TEST_F(SqlDumpTest, WritesOneStatementPerLineInOrder) {
  auto db = Open(
      "create table person (id integer, name text, born date, amount currency, score double);"
      "insert into person values (7, 'Ann', NULL, 12.5, 1.0);"
      "insert into person values (0, 'O''Brien', '1999-12-31', 3, 0.1);"
      "create index person_name on person (name);"
      "create table b (k text primary key);"
      "create view adults as\n  select *\n    from person;"
      "create trigger t after delete on b begin delete from person; end;");
  auto lines = Lines(Dump(db));
  // The lone ";" belongs to the index SQLite makes by itself for b's text primary key; such an
  // index has no SQL text, and an empty statement becomes ";". In the currency column the real
  // 12.5 is written with four decimals as 12.5000, while 3 is stored as an integer and stays 3.
  const std::vector<std::string> expected = {
      "PRAGMA foreign_keys=OFF;",
      "BEGIN TRANSACTION;",
      "CREATE TABLE b (k text primary key);",
      "CREATE TABLE person (id integer,name text,born date,amount currency,score double);",
      "CREATE INDEX person_name on person (name);",
      ";",
      "CREATE VIEW adults as select * from person;",
      "insert into b (k) values ('x');",
      "insert into person (id,name,born,amount,score) values (7,'Ann',NULL,12.5000,1.0);",
      "insert into person (id,name,born,amount,score) values (0,'O''Brien','1999-12-31',3,0.1);",
      "CREATE TRIGGER t after delete on b begin delete from person; end;",
      "COMMIT;",
  };
  // b gets a row only now, so that its line stands where a row of b stands.
  MakeDatabase(dir.Child("fixture.db"), "insert into b values ('x');");
  // The row of b was added through another connection to the same file, so this second dump
  // through the already open db also shows that it reads the file's present state.
  lines = Lines(Dump(db, "again.sql"));
  EXPECT_EQ(lines, expected);
  EXPECT_NE(ReadFile(dir.Child("again.sql")).back(), '\n');  // no line end after the last line
}

TEST_F(SqlDumpTest, LoadsWholeWithForeignKeysOnAndNotAtAllWhenCut) {
  // The child table comes before its parent in name order.
  auto db = Open(
      "pragma foreign_keys = on;"
      "create table artist (id integer primary key, name text);"
      "create table album (id integer primary key, artist integer not null references artist (id), title text);"
      "insert into artist values (1, 'A'), (2, 'B');"
      "insert into album values (1, 1, 'x'), (2, 2, 'y'), (3, 1, 'z');");
  std::string dump = ReadFile(Dump(db));
  const std::string loaderSetting = "PRAGMA foreign_keys=ON;\n";
  // Folds both tables into one row, so a single comparison covers them: the artists give "1A,2B"
  // and the albums "11x,22y,31z".
  const char* content =
      "select (select group_concat(id || name) from artist), (select group_concat(id || artist || title) from album)";
  // Counts schema objects, not rows, so even an empty table left over from a partial load is
  // noticed.
  const char* nothing = "select count(*) from sqlite_master";

  auto throughShell = dir.Child("shell.db");
  ASSERT_EQ(RunSqlite3(throughShell, WriteFile(dir.Child("fk.sql"), loaderSetting + dump)), "exit 0\n") << dump;
  // The same text goes through two loaders because they may treat errors and the end of input
  // differently; the file has to work with both.
  auto throughLibrary = MakeDatabase(dir.Child("library.db"), loaderSetting + dump);
  for (const auto& file : {throughShell, throughLibrary}) {
    SQLiteDatabase loaded;
    loaded.DatabaseFile = file;
    ASSERT_TRUE(loaded.Connect()) << file->NativePath();
    EXPECT_EQ(Rows(loaded, content), Rows(*db, content)) << file->NativePath();
  }

  // Cut after the child's rows (a file that loads without an error) and in
  // the middle of a parent's row.
  size_t childRows = dump.find("insert into artist");
  // Without this check a missing text would make the cuts npos and, after wrapping round, 19, and
  // the loop would test something else entirely.
  ASSERT_NE(childRows, std::string::npos) << dump;
  // The first cut ends on a complete statement, so only the missing COMMIT can undo the load. The
  // second adds 20 characters, "insert into artist (", and so ends inside a statement.
  for (size_t cut : {childRows, childRows + 20}) {
    std::string part = loaderSetting + dump.substr(0, cut);
    // The cut position in the name gives each round new databases; tables left by the first round
    // would otherwise blur the second.
    auto shell = dir.Child("cut-shell-" + Str(int64_t(cut)) + ".db");
    // The shell's result is not checked here, as only what remains in the database counts.
    RunSqlite3(shell, WriteFile(dir.Child("cut.sql"), part));
    auto library = dir.Child("cut-library-" + Str(int64_t(cut)) + ".db");
    try {
      MakeDatabase(library, part);
    } catch (const std::runtime_error&) {
      // The cut statement fails; what came before must not stay either.
    }
    for (const auto& file : {shell, library}) {
      SQLiteDatabase loaded;
      loaded.DatabaseFile = file;
      ASSERT_TRUE(loaded.Connect()) << file->NativePath();
      EXPECT_EQ(Rows(loaded, nothing), Rows(loaded, "select 0")) << file->NativePath() << "\n" << part;
    }
  }
}

TEST_F(SqlDumpTest, NormalisesCreateStatementsOutsideQuotes) {
  struct Case {
    // A string_view, because one case has a NUL in the middle and a plain C string would end
    // there.
    std::string_view stored;
    const char* line;
  };
  const Case cases[] = {
      {"CREATE TABLE t (\n    a INTEGER,\r\n    b   TEXT\n)", "CREATE TABLE t (a INTEGER,b TEXT );"},
      {"  create table t(a);  ", "create table t(a);"},
      {"create table t(a);", "create table t(a);"},
      {"", ";"},
      {"CREATE TABLE \"plain_1\" (\"x\" TEXT)", "CREATE TABLE plain_1 (x TEXT);"},
      {"CREATE TABLE \"order\" (\"select\" INT, \"a b\" INT, \"q\"\"x\" INT, \"1st\" INT)",
       "CREATE TABLE \"order\" (\"select\" INT,\"a b\" INT,\"q\"\"x\" INT,\"1st\" INT);"},
      {"CREATE TABLE t (a TEXT DEFAULT 'x,  y\n( z', b CHECK (b <> \"a,  b\"))",
       "CREATE TABLE t (a TEXT DEFAULT 'x,  y\n( z',b CHECK (b <> \"a,  b\"));"},
      {"CREATE TABLE t ([a  ,b] INT, `c  , d` INT)", "CREATE TABLE t ([a  ,b] INT,`c  , d` INT);"},
      {"CREATE TABLE t (\n  a INT, -- it's the key\n  b INT -- last\n)",
       "CREATE TABLE t (a INT,/* it's the key*/ b INT /* last*/ );"},
      {"CREATE TABLE t (a INT -- no */ here\n)", "CREATE TABLE t (a INT );"},
      {"CREATE TABLE t (a /* one\ntwo */ INT)", "CREATE TABLE t (a /* one two */ INT);"},
      {"CREATE VIEW v AS SELECT \"a\"FROM t", "CREATE VIEW v AS SELECT \"a\"FROM t;"},
      // Text after the statement (a hostile schema) is not the object's.
      {"CREATE TABLE t(a); ATTACH 'x.db' AS p", "CREATE TABLE t(a);"},
      {"CREATE TABLE t(a DEFAULT ';')", "CREATE TABLE t(a DEFAULT ';');"},
      {"CREATE TEMP\tTRIGGER r AFTER INSERT ON t BEGIN SELECT 1; SELECT 'x;'; END; DROP TABLE t",
       "CREATE TEMP\tTRIGGER r AFTER INSERT ON t BEGIN SELECT 1; SELECT 'x;'; END;"},
      {"CREATE TRIGGER r AFTER INSERT ON t BEGIN SELECT CASE WHEN 1 THEN 2 END; END",
       "CREATE TRIGGER r AFTER INSERT ON t BEGIN SELECT CASE WHEN 1 THEN 2 END; END;"},
      {std::string_view("CREATE TABLE t(a)\0; DROP TABLE u", 32), "CREATE TABLE t(a);"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormaliseStatement(c.stored), c.line) << c.stored;
}

TEST_F(SqlDumpTest, StatementsAddedToTheSchemaDoNotRunOnReload) {
  auto planted = dir.Child("planted.db");
  // writable_schema lets the update append text to the stored statements of t and r. The path is
  // quoted twice: SqlStringLiteral makes it a literal of the update itself, and quote() makes it a
  // literal again inside the text that is stored.
  auto db = Open(
      "create table t (a); insert into t values (1);"
      "create trigger r after insert on t begin select 1; end;"
      "pragma writable_schema = on;"
      "update sqlite_master set sql = sql || '; ATTACH ' || quote(" +
      SqlStringLiteral(planted->NativePath()) + ") || ' AS p; CREATE TABLE p.x (y)' where name in ('t', 'r');");
  auto dump = Dump(db);
  auto reloadedFile = dir.Child("reloaded.db");
  ASSERT_EQ(RunSqlite3(reloadedFile, dump), "exit 0\n") << ReadFile(dump);
  // Had the appended ATTACH and CREATE TABLE run, SQLite would have created this file, so its
  // absence shows that neither statement reached the loader.
  EXPECT_FALSE(planted->Exists()) << ReadFile(dump);
  SQLiteDatabase reloaded;
  reloaded.DatabaseFile = reloadedFile;
  ASSERT_TRUE(reloaded.Connect());
  // The object names are compared along with the rows: t and r must both still be there, and
  // nothing besides them.
  const char* everything = "select (select group_concat(a) from t), (select group_concat(name) from sqlite_master)";
  EXPECT_EQ(Rows(reloaded, everything), Rows(*db, everything)) << ReadFile(dump);
}

TEST_F(SqlDumpTest, DoubleQuotedWordsThatNameNothingStayQuoted) {
  // SQLite takes a double-quoted word that names no column for a string
  // literal; bare, it would no longer load and the table would be lost.
  auto db = Open(
      "create table \"t\" (\"a\" text check (\"a\" <> \"x\"), b int default \"none\");"
      "insert into t values ('y', 1);"
      "create table s (status text); insert into s values ('active'), ('gone');"
      "create view v as select * from \"s\" where status = \"active\";");
  auto dump = Dump(db);
  std::string text = ReadFile(dump);
  // "t" and "a" name the table and its column, so they lose their quotes; "x" and "none" name
  // nothing here and must stay as they are.
  EXPECT_NE(text.find("CREATE TABLE t (a text check (a <> \"x\"),b int default \"none\");"), std::string::npos) << text;
  // In the view no quotes are removed, not even those around "s", which does name a table.
  EXPECT_NE(text.find("CREATE VIEW v as select * from \"s\" where status = \"active\";"), std::string::npos) << text;
  auto reloadedFile = dir.Child("reloaded.db");
  ASSERT_EQ(RunSqlite3(reloadedFile, dump), "exit 0\n") << text;
  SQLiteDatabase reloaded;
  reloaded.DatabaseFile = reloadedFile;
  ASSERT_TRUE(reloaded.Connect());
  for (const char* query : {"select * from t", "select * from v"})
    EXPECT_EQ(Rows(reloaded, query), Rows(*db, query)) << query;
  // With a set of known names a word goes bare only if it is in the set, whatever its letter case:
  // "T" and "A" match t and a, while "b" is missing and stays quoted.
  const NameSet known{"t", "a"};
  EXPECT_EQ(NormaliseStatement("CREATE TABLE \"T\" (\"A\" CHECK (\"A\" <> \"b\"))", &known),
            "CREATE TABLE T (A CHECK (A <> \"b\"));");
}

TEST_F(SqlDumpTest, WritesValuesThatReadBackExactly) {
  struct Case {
    const char* text;
    const char* expression;
  };
  const Case texts[] = {
      {"plain", "'plain'"},
      {"O'Brien", "'O''Brien'"},
      {"a\nb", "replace('a\\nb','\\n',char(10))"},
      {"a\r\nb\\n", "replace(replace('a\\r\\012b\\n','\\012',char(10)),'\\r',char(13))"},
      {"", "''"},
      {"'", "''''"},
      {"caf\xC3\xA9 'x''", "'caf\xC3\xA9 ''x'''''"},
      {"'\n'", "replace('''\\n''','\\n',char(10))"},
      {"\r", "replace('\\r','\\r',char(13))"},
      {"\n\\n\\012\\x0a\\u000a", "cast(X'0A5C6E5C3031325C7830615C7530303061' as text)"},
  };
  for (const auto& c : texts) {
    std::string out;
    AppendSqlText(out, c.text);
    EXPECT_EQ(out, c.expression) << c.text;
  }
  // Long texts are scanned eight bytes at a time: the byte that needs care
  // is found wherever it stands.
  for (size_t at = 0; at <= 20; ++at) {
    // The text is 21 bytes long after the insert, so the special byte visits both full blocks of
    // eight and the five bytes left over. insert and replace change text in place: the quote put
    // in here is later swapped for a line feed and then a NUL at the same position.
    std::string text(20, 'a'), out;
    AppendSqlText(out, text.insert(at, "'"));
    EXPECT_EQ(out, "'" + std::string(at, 'a') + "''" + std::string(20 - at, 'a') + "'") << at;
    out.clear();
    AppendSqlText(out, text.replace(at, 1, "\n"));
    EXPECT_EQ(out, "replace('" + std::string(at, 'a') + "\\n" + std::string(20 - at, 'a') + "','\\n',char(10))") << at;
    out.clear();
    // The NUL is built by count because the literal "\0" would be taken as an empty string and
    // merely delete the character.
    AppendSqlText(out, text.replace(at, 1, std::string(1, '\0')));
    EXPECT_EQ(out.substr(0, 7), "cast(X'") << at;
  }
  std::string nul;
  // The explicit length keeps the bytes after the NUL. The result is hex for the whole text, 61 00
  // 27, where the quote needs no doubling.
  AppendSqlText(nul, std::string("a\0'", 3));
  EXPECT_EQ(nul, "cast(X'610027' as text)");
  std::string blob;
  AppendSqlBlob(blob, std::string("\x00\xff\x10", 3));
  EXPECT_EQ(blob, "X'00FF10'");

  // A fraction is always present, since "1" would be read back as an integer. Plain digits are
  // used up to 1e15 and down to 1e-16 among these values; 1e16 and 1.5e-17 take an exponent.
  // Digits are as few as still give the same double: 0.1 needs one, 0.30000000000000004 needs
  // seventeen.
  const std::pair<double, const char*> reals[] = {
      {1.0, "1.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1e15, "1000000000000000.0"},
      {1e16, "1.0e+16"},
      {1e-20, "1.0e-20"},
      {1.5e300, "1.5e+300"},
      {0.30000000000000004, "0.30000000000000004"},
      {1e-16, "0.0000000000000001"},
      {123456789.123456789, "123456789.12345679"},
      {1.5e-17, "1.5e-17"},
      {0.00001234, "0.00001234"},
  };
  for (const auto& [value, text] : reals) {
    EXPECT_EQ(RoundTripDouble(value), text);
    EXPECT_EQ(std::stod(text), value) << text;
  }
}

TEST_F(SqlDumpTest, EmptyDatabaseCancelAndConnectionFailureWriteNothing) {
  auto existing = WriteFile(dir.Child("keep.sql"), "old content");
  // Setting user_version gives a real database file that holds no table.
  auto empty = Open("pragma user_version = 1;", "empty.db");
  TestDialogs().saveAnswers.push_back(existing);
  // The braces matter: DumpDB(empty); would declare a variable called empty instead of running a
  // dump.
  DumpDB{empty};
  EXPECT_EQ(ReadFile(existing), "old content");

  TestDialogs().saveAnswers.push_back(nullptr);  // cancelled
  DumpDB{Open(kRichFixture)};
  EXPECT_TRUE(TestDialogs().messages.empty());

  auto broken = std::make_shared<SQLiteDatabase>();
  broken->DatabaseFile = WriteFile(dir.Child("text.db"), "no database");
  TestDialogs().saveAnswers.push_back(existing);
  DumpDB{broken};
  // The whole message list is compared, so neither the empty database nor the cancelled dialog may
  // have added one.
  EXPECT_EQ(TestDialogs().messages, std::vector<std::string>{"Unable to connect."});
  EXPECT_EQ(ReadFile(existing), "old content");
  // The four files are keep.sql, empty.db, fixture.db and text.db.
  EXPECT_EQ(dir.Folder()->Count(), 4u) << "no staged file left behind";
}

TEST_F(SqlDumpTest, ReadErrorRaisesAndKeepsTheFile) {
  auto db = OpenFile(MakeCorruptDatabase(dir));
  auto existing = WriteFile(dir.Child("keep.sql"), "old content");
  TestDialogs().saveAnswers.push_back(existing);
  // The exception leaves the constructor, since that is where the rows are read.
  EXPECT_THROW(DumpDB{db}, DatabaseException);
  EXPECT_EQ(ReadFile(existing), "old content");
  // Only the corrupt database and keep.sql may remain, so the partly written output has to be
  // removed while the exception passes through.
  EXPECT_EQ(dir.Folder()->Count(), 2u) << "no staged file left behind";
}

}  // namespace
