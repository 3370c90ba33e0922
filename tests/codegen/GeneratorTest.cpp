#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "codegen/GenerateSourceCode.h"
#include "codegen/GeneratedCode.h"
#include "codegen/RBModule.h"
#include "framework/core/Exceptions.h"
#include "schema/ROVoriZivu.h"
#include "tests/codegen/GeneratedProgram.h"
#include "tests/codegen/XmlCheck.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/logic/OpenDatabase.h"

namespace {

// The golden fixture: the kinds of table the generator must serve.
const char kShopSql[] =
    "create table items(id INTEGER primary key, title TEXT, added DATE, ratio DOUBLE, price CURRENCY);"
    "create table pairs(a INT, b INT, note TEXT, primary key (a, b));"
    "create table log(msg TEXT, at DATETIME);"
    "create table seq(id INTEGER primary key autoincrement, name TEXT);"
    "create table tags(id INTEGER primary key);"
    "create table \"order lines\"(\"select\" TEXT, \"line no\" INTEGER primary key, id INT, idx INT,"
    " \"say \"\"hi\"\"\" TEXT);";

class GeneratorTest : public testing::Test {
 protected:
  // Opens the database the way the main window does: connection, name and
  // the table names of sqlite_master without sqlite_sequence.
  void Open(const std::string& fileName, const std::string& sql) {
    file = MakeDatabase(dir.Child(fileName), sql);
    open.emplace(file);
    ASSERT_TRUE(open->Connected());
    ReadTableNames();
  }

  void ReadTableNames() {
    ROVoriZivu::tableNames.clear();
    auto rs = ROVoriZivu::db->SQLSelect("select name from sqlite_master where type = 'table' order by name");
    ASSERT_TRUE(rs);
    for (; !rs->IsEOF(); rs->MoveNext()) {
      std::string name = rs->Field("name").StringValue();
      if (name != "sqlite_sequence") ROVoriZivu::tableNames.push_back(name);
    }
  }

  // Generates into out.xml of the test folder and returns what was written.
  // Every document is held to the identifier check.
  std::string Generate() {
    auto out = dir.Child("out.xml");
    TestDialogs().saveAnswers.push_back(out);
    ROVoriZivu::GenerateSourceCode();
    std::string document = ReadFile(out);
    for (const std::string& offence : IdentifierOffences(document)) ADD_FAILURE() << offence;
    return document;
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  FolderItemPtr file;
  std::optional<OpenDatabase> open;
};

}  // namespace

TEST_F(GeneratorTest, GoldenDocument) {
  Open("shop.sqlite", kShopSql);
  std::string document = Generate();
  ASSERT_EQ(TestDialogs().saveRequests.size(), 1u);
  EXPECT_EQ(TestDialogs().saveRequests[0].filter, "*.xml");
  EXPECT_EQ(TestDialogs().saveRequests[0].defaultName, "db_shop.xml");

  const std::string goldenPath = std::string(VANTREL_SOURCE_DIR) + "/tests/codegen/golden/db_shop.xml";
  std::string golden = ReadFile(FolderItem::FromPath(goldenPath));
  if (document != golden) {
    std::string actual = std::string(VANTREL_BINARY_DIR) + "/db_shop.actual.xml";
    WriteFile(FolderItem::FromPath(actual), document);
    ADD_FAILURE() << "the document differs from " << goldenPath << "; it was written to " << actual;
  }
  auto parsed = ParseXml(document);
  EXPECT_TRUE(parsed.wellFormed) << parsed.error;
  // Nothing but the document is left beside it.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"out.xml", "shop.sqlite"}));
  EXPECT_EQ(ROVoriZivu::tabls.size(), 6u);
}

TEST_F(GeneratorTest, EmptyDatabaseGivesTheModuleAlone) {
  Open("blank.db", "pragma user_version = 1;");
  std::string document = Generate();
  RBModule expected;
  expected.ModuleName = "db_blank";
  EXPECT_EQ(document, expected.SourceCode());
  EXPECT_EQ(LinesOf(document).size(), 46u);
  EXPECT_EQ(TestDialogs().saveRequests.at(0).defaultName, "db_blank.xml");
}

TEST_F(GeneratorTest, CancelWritesNothing) {
  Open("shop.sqlite", kShopSql);
  TestDialogs().saveAnswers.push_back(nullptr);
  ROVoriZivu::GenerateSourceCode();
  EXPECT_EQ(TestDialogs().saveRequests.size(), 1u);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"shop.sqlite"});
}

TEST_F(GeneratorTest, ReplacesAnExistingFileWhole) {
  Open("shop.sqlite", kShopSql);
  WriteFile(dir.Child("out.xml"), std::string(1 << 20, 'x'));
  std::string document = Generate();
  EXPECT_EQ(document.rfind("<?xml", 0), 0u);
  EXPECT_EQ(document.substr(document.size() - 13), "</RBProject>\n");
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"out.xml", "shop.sqlite"}));
}

TEST_F(GeneratorTest, EveryRunReadsTheSchemaAgain) {
  Open("shop.sqlite", "create table t(id INTEGER primary key, a TEXT);");
  std::string first = Generate();
  MakeDatabase(file, "alter table t add column added_later DOUBLE;");
  std::string second = Generate();
  EXPECT_EQ(first.find("added_later"), std::string::npos);
  EXPECT_NE(second.find("<ItemDeclaration>added_later As Double</ItemDeclaration>"), std::string::npos);
  EXPECT_NE(second.find("<SourceLine>added_later = rs.Field(\"added_later\").DoubleValue</SourceLine>"),
            std::string::npos);
}

TEST_F(GeneratorTest, FailuresRaiseAndLeaveNoFile) {
  Open("shop.sqlite", kShopSql);
  auto missing = dir.Child("missing")->Child("out.xml");
  TestDialogs().saveAnswers.push_back(missing);
  try {
    ROVoriZivu::GenerateSourceCode();
    ADD_FAILURE() << "no failure raised";
  } catch (const IOException& error) {
    EXPECT_EQ(error.Message(), "Cannot write \"" + missing->NativePath() + "\": No such file or directory");
  }
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"shop.sqlite"});

  // No database open: told, nothing read, no file asked for.
  ROVoriZivu::db.reset();
  TestDialogs().saveAnswers.push_back(dir.Child("out.xml"));
  ROVoriZivu::GenerateSourceCode();
  EXPECT_EQ(TestDialogs().messages, std::vector<std::string>{"Unable to connect."});
  EXPECT_EQ(TestDialogs().saveRequests.size(), 1u);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"shop.sqlite"});
}

namespace {

// Evaluates the string expression of a generated `sql` line: literals with
// doubled quotes, joined by " + " with Chr(n) pieces; Str(...) stands for a
// key value of 1.
std::string EvaluateSqlExpression(std::string_view expression) {
  std::string result;
  size_t i = 0;
  while (i < expression.size()) {
    if (expression[i] == '"') {
      for (++i; i < expression.size(); ++i) {
        if (expression[i] == '"') {
          if (i + 1 < expression.size() && expression[i + 1] == '"') {
            result += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          result += expression[i];
        }
      }
    } else if (expression.substr(i, 3) == " + ") {
      i += 3;
    } else if (expression.substr(i, 4) == "Chr(") {
      size_t end = expression.find(')', i);
      result += static_cast<char>(std::stoi(std::string(expression.substr(i + 4, end - i - 4))));
      i = end + 1;
    } else if (expression.substr(i, 4) == "Str(") {
      result += "1";
      i = expression.find(')', i) + 1;
    } else {
      ADD_FAILURE() << "unexpected text in " << expression;
      break;
    }
  }
  return result;
}

}  // namespace

TEST_F(GeneratorTest, GeneratedSqlIsValidForAnyName) {
  Open("odd.db",
       "create table \"it's \"\"odd\"\"\"(\"my id\" INTEGER primary key, \"from\" TEXT, \"q\"\"\" DATE, id INT, idx "
       "INT);"
       "create table \"select\"(\"order\" INTEGER primary key);"
       "create table \"two\nlines\"(\"a\tb\" TEXT, \"new\nline\" DOUBLE);"
       "create table \"名前\"(\"列\" CURRENCY, \"キー\" INTEGER primary key);");
  std::string document = Generate();
  auto parsed = ParseXml(document);
  ASSERT_TRUE(parsed.wellFormed) << parsed.error;

  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file->NativePath().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  int statements = 0;
  for (const std::string& line : parsed.Texts("SourceLine")) {
    std::string_view expression;
    if (line.rfind("sql = ", 0) == 0) expression = std::string_view(line).substr(6);
    if (line.rfind("dim sql As String = ", 0) == 0) expression = std::string_view(line).substr(20);
    if (expression.empty()) continue;
    std::string sql = EvaluateSqlExpression(expression);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(handle);
    sqlite3_finalize(statement);
    ++statements;
  }
  sqlite3_close(handle);
  // Per keyed table a select, an update (none for the key-only one) and an
  // insert; the table without key has only its insert.
  EXPECT_EQ(statements, 3 + 2 + 1 + 3);
}

TEST(GeneratedIdentifiers, MapNamesToIdentifiersOfTheLanguage) {
  using ROVoriZivu::GeneratedCode::Identifier;
  const std::pair<std::string, std::string> cases[] = {
      {"plain_Name1", "plain_Name1"},
      {"Order Details", "Order_Details"},
      {"say \"hi\"", "say__hi_"},
      {"it's", "it_s"},
      {"new\nline", "new_line"},
      {"x\ndim evil As Integer", "x_dim_evil_As_Integer"},
      {"1st", "n1st"},
      {"_x", "n_x"},
      {"", "n"},
      {"名前", "n__"},
      {"bad\xff", "bad_"},
      {"select", "select_"},
      {"End", "End_"},
      {"date", "date_"},
      {"Color", "Color_"},
      {"single", "single_"},
      {"UInt64", "UInt64_"},
  };
  for (const auto& [name, identifier] : cases) EXPECT_EQ(Identifier(name), identifier) << name;
}

TEST(GeneratedIdentifiers, NamesThatMeetGetNumbersInTableOrder) {
  ROVoriZivu::GeneratedCode::IdentifierTable table;
  EXPECT_EQ(table.Take("a b"), "a_b");
  EXPECT_EQ(table.Take("a_b"), "a_b_2");
  EXPECT_EQ(table.Take("A-B"), "A_B_3");
  EXPECT_EQ(table.Take("a_b_4"), "a_b_4");
  EXPECT_EQ(table.Take("a.b"), "a_b_5");

  auto field = [](std::string name, int64_t pk) {
    ROVoriZivu::struct_tabl f;
    f.fieldName(std::move(name));
    f.fieldType("INTEGER");
    f.primary(pk == 1 ? "Y" : "N");
    f.pk(pk);
    return f;
  };
  // A backing field "m" + key meets a column; "me" is a reserved word; the
  // members and locals of the class are taken.
  EXPECT_EQ(ROVoriZivu::GeneratedCode::MemberNames({field("mid", 0), field("id", 1), field("sql", 0)}),
            (std::vector<std::string>{"mid", "id_2", "sql_2"}));
  EXPECT_EQ(ROVoriZivu::GeneratedCode::MemberNames({field("id", 1), field("mid", 0), field("intdb", 0)}),
            (std::vector<std::string>{"id", "mid_2", "intdb_2"}));
  EXPECT_EQ(ROVoriZivu::GeneratedCode::MemberNames({field("e", 1), field("me_", 0)}),
            (std::vector<std::string>{"e_", "me__2"}));
}

namespace {

// Tables of real databases that a naive generator gets wrong: keys that are
// no row id, composite keys, keys elsewhere than in the first column, NULL
// dates, and names that are no identifiers. Each table has three rows or
// more, so a statement touching the wrong row shows.
const char kTrickySql[] =
    "create table customers(CustomerID TEXT primary key, CompanyName TEXT, since DATE);"
    "insert into customers values ('ALFKI', 'Alfreds', '2001-01-01 00:00:00'), ('ANATR', 'Ana', NULL),"
    " ('it''s', 'Quote \"Co\"', '2003-03-03 00:00:00');"
    "create table readings(taken DATE primary key, level DOUBLE);"
    "insert into readings values ('2020-01-01 10:00:00', 1.5), ('2020-01-02 10:00:00', 2.5),"
    " ('2020-01-03 10:00:00', 3.5);"
    "create table codes(code INT primary key, label TEXT, amount CURRENCY);"
    "insert into codes values (1, 'one', 1.25), (2, 'two', 2.5), (3, 'three', 3.75);"
    "create table \"Order Details\"(id INTEGER primary key, \"col with space\" TEXT, price CURRENCY, shipped DATE,"
    " mid INT);"
    "insert into \"Order Details\" values (1, 'a', 1.25, '2010-01-01 00:00:00', 7), (2, 'b', 2.5, NULL, 8),"
    " (3, 'c', 3.5, '2012-01-01 00:00:00', 9);"
    "create table PlaylistTrack(PlaylistId INTEGER, TrackId INTEGER, primary key (PlaylistId, TrackId));"
    "insert into PlaylistTrack values (1, 1), (1, 2), (1, 3), (2, 1);"
    "create table grid(z TEXT, note TEXT, x INT, y INT, primary key (x, y, z));"
    "insert into grid values ('a', 'n1', 1, 1), ('b', 'n2', 1, 1), ('a', 'n3', 1, 2), ('a', 'n4', 2, 1);"
    "create table kv(k INTEGER primary key, v TEXT) without rowid;"
    "insert into kv values (1, 'x'), (2, 'y'), (3, 'z');"
    "create table later(label TEXT, \"the key\" BIGINT primary key, \"select\" TEXT, \"1st\" INTEGER);"
    "insert into later values ('l1', 10, 's1', 1), ('l2', 20, 's2', 2), ('l3', 30, 's3', 3);"
    "create table quirk(a TEXT, id INTEGER primary key desc);"
    "insert into quirk values ('q1', 1), ('q2', 2), ('q3', 3);"
    "create table \"Order_Details\"(\"a b\" TEXT, a_b TEXT, \"say \"\"hi\"\"\" TEXT, \"new\nline\" TEXT, sql TEXT,"
    " e INTEGER primary key);"
    "insert into \"Order_Details\" values ('1', '2', '3', '4', '5', 1), ('6', '7', '8', '9', '10', 2),"
    " ('11', '12', '13', '14', '15', 3);"
    "create table \"select\"(rs TEXT, value DOUBLE, \"x\ndim evil As Integer\" INTEGER, \"名前\" TEXT, \"end\" TEXT);"
    "insert into \"select\" values ('r1', 1.5, 1, 'n1', 'e1'), ('r2', 2.5, 2, 'n2', 'e2'), ('r3', 3.5, 3, 'n3', 'e3');"
    "create table tags(id INTEGER primary key);"
    "insert into tags values (1), (2), (3);"
    "create table \"Date\"(at DATE, intdb TEXT, ID TEXT primary key);"
    "insert into \"Date\" values ('2001-01-01 00:00:00', 'i1', 'k1'), (NULL, 'i2', 'k2'), (NULL, 'i3', 'k3');";

// Every row of a table, each value with its storage class, sorted: two
// snapshots are equal exactly when the table holds the same rows.
std::vector<std::string> Rows(sqlite3* db, const std::string& table) {
  std::vector<std::string> rows;
  sqlite3_stmt* statement = nullptr;
  std::string sql = "select * from \"" + table + "\"";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db);
    return rows;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
      row += std::to_string(sqlite3_column_type(statement, c)) + ":" + (text ? text : "") + "|";
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<std::string> Minus(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// A value for a column of the given type word, distinct for each seed.
ProgramValue TestValue(const std::string& typeWord, int seed) {
  if (typeWord == "INTEGER") return ProgramValue::Int(1000 + seed);
  if (typeWord == "DOUBLE") return ProgramValue::Real(0.5 + seed);
  if (typeWord == "CURRENCY") return ProgramValue::Real(0.25 + seed);
  if (typeWord == "DATE") return ProgramValue::Str("2030-01-" + std::to_string(10 + seed % 18) + " 12:00:00");
  return ProgramValue::Str("v" + std::to_string(seed) + " it's \"q\"\nline");
}

// The value a stored SQL value gives the property of the type word.
ProgramValue FromStored(sqlite3_stmt* statement, int column, const std::string& typeWord) {
  if (typeWord == "INTEGER") return ProgramValue::Int(sqlite3_column_int64(statement, column));
  if (typeWord == "DOUBLE" || typeWord == "CURRENCY")
    return ProgramValue::Real(sqlite3_column_double(statement, column));
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return ProgramValue::Str(text ? text : "");
}

}  // namespace

TEST_F(GeneratorTest, KeyPositionsAndTheRowIdAsSQLiteDecidesIt) {
  Open("tricky.db", kTrickySql);
  ROVoriZivu::GetBackgroundData();
  std::map<std::string, std::string> keys;  // table -> its key columns "name:pk", and "rowid" for a row id
  for (const auto& table : ROVoriZivu::tabls) {
    std::string described;
    for (const auto& f : table->Fields) {
      if (f.pk() > 0) described += f.fieldName() + ":" + std::to_string(f.pk()) + (f.rowId() ? ":rowid " : " ");
      EXPECT_EQ(f.primary(), f.pk() == 1 ? "Y" : "N");
    }
    keys[table->TableName] = described;
  }
  EXPECT_EQ(keys["customers"], "CustomerID:1 ");
  EXPECT_EQ(keys["codes"], "code:1 ");
  EXPECT_EQ(keys["Order Details"], "id:1:rowid ");
  EXPECT_EQ(keys["grid"], "z:3 x:1 y:2 ");
  EXPECT_EQ(keys["kv"], "k:1 ");
  EXPECT_EQ(keys["later"], "the key:1 ");
  EXPECT_EQ(keys["quirk"], "id:1 ");
  EXPECT_EQ(keys["Order_Details"], "e:1:rowid ");
  EXPECT_EQ(keys["select"], "");
}

TEST_F(GeneratorTest, GeneratedClassesReadAndWriteExactlyTheirRow) {
  Open("tricky.db", kTrickySql);
  std::string document = Generate();
  std::vector<GeneratedClass> classes = ReadClasses(document);
  ASSERT_EQ(classes.size(), ROVoriZivu::tabls.size());

  for (size_t t = 0; t < classes.size(); ++t) {
    const ROVoriZivu::Tabl& table = *ROVoriZivu::tabls[t];
    SCOPED_TRACE(table.TableName);
    const auto names = ROVoriZivu::GeneratedCode::MemberNames(table.Fields);
    auto property = [&](const ROVoriZivu::struct_tabl* column) { return names[column - table.Fields.data()]; };
    const auto keys = ROVoriZivu::GeneratedCode::KeyColumns(table.Fields);
    const auto data = ROVoriZivu::GeneratedCode::DataColumns(table.Fields);
    const bool rowId = ROVoriZivu::GeneratedCode::KeyIsRowId(table.Fields);

    // Each table on a fresh copy of the fixture.
    auto copy = dir.Child("copy.db");
    if (copy->Exists()) copy->Delete();
    WriteFile(copy, ReadFile(file));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(copy->NativePath().c_str(), &db), SQLITE_OK);
    std::vector<std::string> failures;
    int seed = static_cast<int>(t) * 10;

    // Loads a fresh object by the given key values (the key property last,
    // as its Set code loads the row).
    auto load = [&](const std::vector<ProgramValue>& keyValues) {
      auto object = std::make_unique<GeneratedObject>(classes[t], db, failures);
      for (size_t k = keys.size(); k-- > 0;) object->Assign(property(keys[k]), keyValues[k]);
      return object;
    };
    auto expectSame = [&](const GeneratedObject& a, const GeneratedObject& b) {
      for (const auto* column : data) EXPECT_EQ(a.Get(property(column)), b.Get(property(column))) << property(column);
    };

    // A new object inserts exactly one row, which a reload reads back.
    const std::vector<std::string> before = Rows(db, table.TableName);
    GeneratedObject fresh(classes[t], db, failures);
    for (const auto* column : data) fresh.Assign(property(column), TestValue(column->fieldType(), ++seed));
    std::vector<ProgramValue> newKey;
    for (const auto* column : keys) newKey.push_back(TestValue(column->fieldType(), 50 + ++seed));
    if (!rowId)
      for (size_t k = keys.size(); k-- > 0;) fresh.Assign(property(keys[k]), newKey[k]);
    fresh.Call("SaveData");
    EXPECT_FALSE(fresh.DatabaseError());
    const std::vector<std::string> inserted = Rows(db, table.TableName);
    EXPECT_EQ(Minus(inserted, before).size(), 1u);
    EXPECT_TRUE(Minus(before, inserted).empty());
    if (keys.empty()) {
      for (const std::string& failure : failures) ADD_FAILURE() << failure;
      sqlite3_close(db);
      continue;
    }
    if (rowId) {
      newKey = {fresh.Get("m" + property(keys[0]))};
      EXPECT_EQ(newKey[0], ProgramValue::Int(sqlite3_last_insert_rowid(db)));
    }
    expectSame(fresh, *load(newKey));

    // A loaded object's save changes exactly its row; a reload reads back
    // what was saved. The second row is taken: its neighbours share key
    // columns with it where the key is composite.
    std::vector<ProgramValue> rowKey;
    sqlite3_stmt* statement = nullptr;
    std::string sql = "select * from \"" + table.TableName + "\" limit 1 offset 1";
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    for (const auto* column : keys)
      rowKey.push_back(FromStored(statement, static_cast<int>(column - table.Fields.data()), column->fieldType()));
    sqlite3_finalize(statement);
    auto loaded = load(rowKey);
    for (const auto* column : data) loaded->Assign(property(column), TestValue(column->fieldType(), 80 + ++seed));
    loaded->Call("SaveData");
    EXPECT_FALSE(loaded->DatabaseError());
    const std::vector<std::string> saved = Rows(db, table.TableName);
    EXPECT_EQ(saved.size(), inserted.size());
    EXPECT_EQ(Minus(inserted, saved).size(), data.empty() ? 0u : 1u);
    EXPECT_EQ(Minus(saved, inserted).size(), data.empty() ? 0u : 1u);
    expectSame(*loaded, *load(rowKey));
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    sqlite3_close(db);
  }
}
