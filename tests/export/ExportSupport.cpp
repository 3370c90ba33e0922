/*
 * Builds throwaway SQLite databases from SQL text and reads results back in forms the export tests
 * can compare exactly. A test calls Open, which makes a file in the test's own directory and hands
 * it to OpenFile, the shared step that connects it. Rows and TableNames then query a database
 * in-process, while RunSqlite3 loads a dump through the command line tool, with Capture running
 * the shell command and ShellQuote guarding the paths. The helpers report trouble through EXPECT
 * or through their return value, so a test goes on after a failure and callers must cope with
 * empty results.
 */
#include "tests/export/ExportSupport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "framework/core/SpecialFolder.h"

// The order of the statements matters. The trigger comes after the first seven rows of kinds, so
// log holds just "inserted 8" and "inserted 9", and deleting row 9 leaves its log line behind.
// ANALYZE stands last so that its statistics cover the tables and indexes made before it.
const char* const kRichFixture = R"SQL(
CREATE TABLE "order" (      -- a keyword as table name
  "select" INTEGER PRIMARY KEY,   -- and as column names
  "group"  TEXT   DEFAULT 'a,  b ( c',
  plain    TEXT CHECK (plain <> 'x  ,  y')
);
INSERT INTO "order" VALUES (1, 'first', 'p'), (2, NULL, NULL);
CREATE TABLE kinds (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  t TEXT, d DATE, i INTEGER, r DOUBLE, c CURRENCY, n NUMERIC, b BLOB, x, v VARCHAR(30), f REAL, ts TIMESTAMP
);
INSERT INTO kinds (t, d, i, r, c, n, b, x, v, f, ts) VALUES
  ('text', '2024-01-05', 42, 1.5, 12.5, 7, X'00FF', 'any', 'vc', 0.1, '2024-01-05 13:45:10'),
  (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('O''Brien', 'not a date', 'abc', 'xyz', 'cash', 'nan?', 'text in blob', 2.0, 17, -0.5, '1899-12-31'),
  ('line1' || char(10) || 'line2', 20240105, 3.5, 1e-20, 0.12345, 1e300, 5, 9007199254740993, X'', 1e999, 1700000000),
  ('crlf' || char(13, 10) || 'x\n', '', X'01', 0.30000000000000004, 12, -1e999, -7.25, -9223372036854775808, NULL, 123456789.123456789, ''),
  (cast(X'61006200' AS TEXT), '2024-02-30', -5, -2.5, -3.75, 0, NULL, cast(X'FF61C3' AS TEXT), 'Grüße ☃ 𝄞', 1e15, NULL),
  ('', '2023-12-31 00:00:00', 0, 0.0, 0, 1.0, NULL, 'tab	end', '', 1e16, '2023-06-01');
CREATE TABLE "odd name ""q"" é" ("col one" TEXT, "col""2" INTEGER, [brack et] TEXT, `back` TEXT);
INSERT INTO "odd name ""q"" é" VALUES ('a b', 2, 'c', 'd');
CREATE TABLE gen (a INTEGER, b INTEGER GENERATED ALWAYS AS (a * 2) VIRTUAL, c TEXT, d INTEGER AS (a + 1) STORED);
INSERT INTO gen (a, c) VALUES (1, 'one'), (2, 'two');
CREATE TABLE wr (k TEXT PRIMARY KEY, v INTEGER) WITHOUT ROWID;
INSERT INTO wr VALUES ('b', 2), ('a', 1);
CREATE TABLE st (id INTEGER PRIMARY KEY, n INT, r REAL, t TEXT, a ANY) STRICT;
INSERT INTO st VALUES (1, 5, 2.5, 'x', X'AB'), (2, NULL, 3.0, NULL, 4.5), (3, -1, -0.25, 'y', 'text');
CREATE VIRTUAL TABLE ft USING fts5(title, body);
INSERT INTO ft (rowid, title, body) VALUES (10, 'hello world', 'first body'), (20, 'second', 'hello again');
CREATE TABLE log (msg TEXT);
CREATE TRIGGER kinds_log AFTER INSERT ON kinds BEGIN
  INSERT INTO log VALUES ('inserted ' || new.id);
END;
INSERT INTO kinds (t) VALUES ('logged'), ('gone');
DELETE FROM kinds WHERE t = 'gone';
CREATE INDEX kinds_i ON kinds (i, "r");
CREATE UNIQUE INDEX wr_v ON wr (v);
CREATE VIEW v_kinds AS
  SELECT id, t FROM kinds WHERE t <> 'a,  b';
ANALYZE;
)SQL";

std::shared_ptr<SQLiteDatabase> ExportTest::OpenFile(const FolderItemPtr& file) {
  // A second database opened in the same test takes the first one's place.
  open.reset();
  // The connection lives in the fixture, not in the caller. As open is declared after dir, it is
  // destroyed first, before the directory that holds its file.
  open.emplace(file, "fixture");
  EXPECT_TRUE(open->Connected()) << open->Database()->ErrorMessage();
  return open->Database();
}

std::shared_ptr<SQLiteDatabase> ExportTest::Open(const std::string& sql, const std::string& name) {
  return OpenFile(MakeDatabase(dir.Child(name), sql));
}

std::vector<std::string> Rows(SQLiteDatabase& db, const std::string& sql, bool sorted) {
  static const char* const kClass[] = {"null", "int", "real", "text", "blob"};
  std::vector<std::string> rows;
  auto records = db.SQLSelect(sql);
  EXPECT_TRUE(records) << sql << ": " << db.ErrorMessage();
  // EXPECT_TRUE does not end the function, so a failed query has to return here before records is
  // dereferenced.
  if (!records) return rows;
  while (!records->IsEOF()) {
    std::string row;
    for (int i = 1; i <= records->FieldCount(); ++i) {
      auto field = records->IdxField(i);
      // The storage class is used as an index, so kClass must keep the order of the StorageClass
      // enumerators. An integer 1 becomes "int:31 " and a NULL becomes "null: ".
      row += kClass[static_cast<int>(field.Type())];
      row += ':';
      // A REAL by its 64 bits: its text shows only 15 digits.
      double real = field.DoubleValue();
      // The view points into the local real, which lives until the end of this pass, long enough
      // for the loop below.
      std::string_view bytes = field.Type() == StorageClass::Real
                                   ? std::string_view(reinterpret_cast<const char*>(&real), sizeof real)
                                   : field.Bytes();
      // Unsigned, since a negative char shifted right would index before kHex; 0xFF gives 15 and
      // 15, "ff".
      for (unsigned char c : bytes) {
        static const char kHex[] = "0123456789abcdef";
        row += kHex[c >> 4];
        row += kHex[c & 15];
      }
      row += ' ';
    }
    rows.push_back(row);
    records->MoveNext();
  }
  if (sorted) std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<std::string> TableNames(SQLiteDatabase& db) {
  std::vector<std::string> names;
  // This also returns SQLite's own tables, such as sqlite_sequence, and the shadow tables behind
  // an FTS5 table; callers drop what they do not expect.
  auto records = db.SQLSelect("select name from sqlite_master where type = 'table' order by name");
  while (records && !records->IsEOF()) {
    names.push_back(records->Field("name").StringValue());
    records->MoveNext();
  }
  return names;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  // Inside single quotes the shell has no escape, so a quote closes the string, adds an escaped
  // quote and opens it again: O'Brien becomes 'O'\''Brien'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Capture(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  // A command that cannot be started gives the same empty string as one that prints nothing.
  if (!pipe) return output;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  ::pclose(pipe);
  return output;
}

std::string RunSqlite3(const FolderItemPtr& database, const FolderItemPtr& input) {
  // With -bail the tool stops at the first SQL error. The exit code is echoed because Capture
  // drops the status from pclose, so a silent, successful run returns exactly "exit 0\n".
  return Capture("sqlite3 -bail " + ShellQuote(database->NativePath()) + " < " + ShellQuote(input->NativePath()) +
                 " 2>&1; echo \"exit $?\"");
}

FolderItemPtr MakeCorruptDatabase(const TempDir& dir) {
  auto file = MakeDatabase(dir.Child("corrupt.db"),
                           "pragma page_size = 1024;"
                           "create table big (id integer primary key, t text);"
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000)"
                           "  insert into big select i, printf('%.100c', 'x') from n;");
  // Page 1 holds the schema and page 2 the table's root; a leaf page in the
  // middle is overwritten with garbage.
  std::fstream stream(file->NativePath(), std::ios::in | std::ios::out | std::ios::binary);
  // Pages count from 1, so this offset is the start of page 101. About nine rows of 100 characters
  // fit a page of 1024 bytes, so 2000 rows take over 200 pages and the damage lies well inside the
  // table.
  stream.seekp(1024 * 100);
  std::string garbage(1024, '\xEE');
  stream.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  // The stream's destructor flushes the garbage on return, before a caller can open the file.
  return file;
}

size_t SpecialFolderCount() { return SpecialFolder::Temporary()->Count(); }
