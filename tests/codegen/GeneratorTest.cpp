/*
 * Runs the generator over databases built from SQL text and checks the document it writes, the
 * dialogs it asks for and the files it leaves in the folder. One test goes further: it evaluates
 * the SQL expressions in the generated code and has SQLite prepare the results against the same
 * database. The last two tests call the identifier functions directly and need no database. Dialog
 * answers are queued before a run, and requests and messages are read back after it.
 */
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
#include "tests/codegen/GeneratorFixture.h"
#include "tests/codegen/XmlCheck.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedDialogs.h"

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

}  // namespace

TEST_F(GeneratorTest, GoldenDocument) {
  Open("shop.sqlite", kShopSql);
  std::string document = Generate();
  ASSERT_EQ(TestDialogs().saveRequests.size(), 1u);
  EXPECT_EQ(TestDialogs().saveRequests[0].filter, "*.xml");
  EXPECT_EQ(TestDialogs().saveRequests[0].defaultName, "db_shop.xml");

  const std::string goldenPath = std::string(VANTREL_SOURCE_DIR) + "/tests/codegen/golden/db_shop.xml";
  std::string golden = ReadFile(FolderItem::FromPath(goldenPath));
  // Compared as one string, byte for byte. A plain condition keeps both documents out of the
  // failure message; the actual text goes to the build directory instead, where it can be compared
  // with the golden file.
  if (document != golden) {
    std::string actual = std::string(VANTREL_BINARY_DIR) + "/db_shop.actual.xml";
    WriteFile(FolderItem::FromPath(actual), document);
    ADD_FAILURE() << "the document differs from " << goldenPath << "; it was written to " << actual;
  }
  auto parsed = ParseXml(document);
  EXPECT_TRUE(parsed.wellFormed) << parsed.error;
  // Nothing but the document is left beside it.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"out.xml", "shop.sqlite"}));
  // One entry for each create statement in kShopSql. The autoincrement column of seq makes SQLite
  // add sqlite_sequence, which must not be counted as a seventh.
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
  // A null answer plays the cancelled dialog. The request is still recorded, so the count below is
  // 1 although no file appears.
  TestDialogs().saveAnswers.push_back(nullptr);
  ROVoriZivu::GenerateSourceCode();
  EXPECT_EQ(TestDialogs().saveRequests.size(), 1u);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"shop.sqlite"});
}

TEST_F(GeneratorTest, ReplacesAnExistingFileWhole) {
  Open("shop.sqlite", kShopSql);
  // A megabyte of filler makes leftovers visible: if the old file were overwritten in place
  // without being cut, x characters would follow the document. The end is therefore checked too;
  // the closing tag is 12 characters and its line end the 13th.
  WriteFile(dir.Child("out.xml"), std::string(1 << 20, 'x'));
  std::string document = Generate();
  EXPECT_EQ(document.rfind("<?xml", 0), 0u);
  EXPECT_EQ(document.substr(document.size() - 13), "</RBProject>\n");
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"out.xml", "shop.sqlite"}));
}

TEST_F(GeneratorTest, EveryRunReadsTheSchemaAgain) {
  Open("shop.sqlite", "create table t(id INTEGER primary key, a TEXT);");
  std::string first = Generate();
  // Alters the same file while the fixture's connection stays open. The table names are not read
  // again, so the new column can reach the second document only if the generator reads the columns
  // on each run.
  MakeDatabase(file, "alter table t add column added_later DOUBLE;");
  std::string second = Generate();
  EXPECT_EQ(first.find("added_later"), std::string::npos);
  EXPECT_NE(second.find("<ItemDeclaration>added_later As Double</ItemDeclaration>"), std::string::npos);
  EXPECT_NE(second.find("<SourceLine>added_later = rs.Field(\"added_later\").DoubleValue</SourceLine>"),
            std::string::npos);
}

TEST_F(GeneratorTest, FailuresRaiseAndLeaveNoFile) {
  Open("shop.sqlite", kShopSql);
  // The folder named missing is never created, so the write fails with the system's message for a
  // path that does not exist.
  auto missing = dir.Child("missing")->Child("out.xml");
  TestDialogs().saveAnswers.push_back(missing);
  try {
    ROVoriZivu::GenerateSourceCode();
    ADD_FAILURE() << "no failure raised";
  } catch (const IOException& error) {
    EXPECT_EQ(error.Message(), "Cannot write \"" + missing->NativePath() + "\": No such file or directory");
  }
  // A failed write must leave neither a partial document nor a temporary file.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"shop.sqlite"});

  // No database open: told, nothing read, no file asked for.
  ROVoriZivu::db.reset();
  TestDialogs().saveAnswers.push_back(dir.Child("out.xml"));
  ROVoriZivu::GenerateSourceCode();
  EXPECT_EQ(TestDialogs().messages, std::vector<std::string>{"Unable to connect."});
  // Still 1, from the first attempt: without a connection the run ends before the dialog, and the
  // answer queued above stays unused.
  EXPECT_EQ(TestDialogs().saveRequests.size(), 1u);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"shop.sqlite"});
}

namespace {

// Evaluates the string expression of a generated `sql` line: literals with
// doubled quotes, joined by " + " with Chr(n) pieces; Str(...) stands for a
// key value of 1; `sql` and `sql.Mid(2)` for the text built so far, whole
// and from its second character.
std::string EvaluateSqlExpression(std::string_view expression, const std::string& sqlSoFar) {
  std::string result;
  size_t i = 0;
  while (i < expression.size()) {
    if (expression[i] == '"') {
      for (++i; i < expression.size(); ++i) {
        if (expression[i] == '"') {
          // A doubled quote stands for one quote and a single one ends the literal, so the literal
          // "say ""hi""" gives say "hi".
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
      // For Chr(10) the closing parenthesis is at i + 6, so two digits are taken from i + 4 and a
      // line feed is appended.
      result += static_cast<char>(std::stoi(std::string(expression.substr(i + 4, end - i - 4))));
      i = end + 1;
    } else if (expression.substr(i, 4) == "Str(") {
      result += "1";
      // Skips to the first closing parenthesis, so the argument of Str must not contain one
      // itself.
      i = expression.find(')', i) + 1;
    } else if (expression.substr(i, 10) == "sql.Mid(2)") {
      // Mid counts from 1, so Mid(2) is substr(1). This branch must come before the plain sql one,
      // which would also match here and leave .Mid(2) behind as unexpected text.
      result += sqlSoFar.substr(1);
      i += 10;
    } else if (expression.substr(i, 3) == "sql") {
      result += sqlSoFar;
      i += 3;
    } else {
      ADD_FAILURE() << "unexpected text in " << expression;
      // Nothing advances i in this branch, so the loop has to be left.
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
  // Preparing a statement compiles it against the real schema without running it, so a wrongly
  // quoted table or column name fails here and the read-only database stays unchanged.
  ASSERT_EQ(sqlite3_open_v2(file->NativePath().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  int statements = 0;
  // The update's set list is built piece by piece: here with every column.
  std::string sql;
  for (const std::string& line : parsed.Texts("SourceLine")) {
    std::string_view expression;
    // 6 and 20 are the lengths of the two prefixes, so what remains is the expression alone.
    if (line.rfind("sql = ", 0) == 0) expression = std::string_view(line).substr(6);
    if (line.rfind("dim sql As String = ", 0) == 0) expression = std::string_view(line).substr(20);
    if (expression.empty()) continue;
    sql = EvaluateSqlExpression(expression, sql);
    // The empty start and the appended pieces are no statements yet. They are kept in sql for the
    // next expression, which may take them in through sql or sql.Mid(2).
    if (expression == "\"\"" || expression.rfind("sql + ", 0) == 0) continue;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(handle);
    sqlite3_finalize(statement);
    ++statements;
  }
  sqlite3_close(handle);
  // Per table with a row-id key the select of loadData and the one that
  // tells whether the row exists, an update (none for the key-only one) and
  // an insert with and one without the key; the table without key has only
  // its insert.
  EXPECT_EQ(statements, 5 + 4 + 1 + 5);
}

TEST(GeneratedIdentifiers, MapNamesToIdentifiersOfTheLanguage) {
  using ROVoriZivu::GeneratedCode::Identifier;
  // A character that cannot stand in an identifier becomes one underscore, counted by character
  // and not by byte: the two characters of 名前 give two. A result starting with a digit or
  // underscore gets an n in front, an empty name becomes n, and a reserved word keeps its spelling
  // with an underscore after it.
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
  // Names are compared without regard to case, so A_B meets a_b and takes 3. The fourth name is
  // free as it stands and uses up a_b_4, so the last one has to move on to 5.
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
    // Only a pk of 1 marks the field as primary.
    f.primary(pk == 1 ? "Y" : "N");
    f.pk(pk);
    return f;
  };
  // A backing field "m" + key meets a column; "me" is a reserved word; the
  // members and locals of the class are taken.
  EXPECT_EQ(ROVoriZivu::GeneratedCode::MemberNames({field("mid", 0), field("id", 1), field("sql", 0)}),
            (std::vector<std::string>{"mid", "id_2", "sql_2"}));
  // Order decides who keeps the name. Here the key comes first and takes both id and its backing
  // field mid, so the column mid gets the number; above, the column came first and the key had to
  // become id_2.
  EXPECT_EQ(ROVoriZivu::GeneratedCode::MemberNames({field("id", 1), field("mid", 0), field("intdb", 0)}),
            (std::vector<std::string>{"id", "mid_2", "intdb_2"}));
  // The key e would need the backing field me, which is reserved, so it becomes e_ with me_ behind
  // it. The column me_ then meets that field and becomes me__2.
  EXPECT_EQ(ROVoriZivu::GeneratedCode::MemberNames({field("e", 1), field("me_", 0)}),
            (std::vector<std::string>{"e_", "me__2"}));
}
