/*
 * Checks how declared column types, database files, table columns and SQL names are read or
 * written. The TablTest cases share a fixture that builds a fresh database and opens it before
 * each test. A Tabl made from a name alone reads through the shared db connection, which some
 * cases release on purpose with db.reset(); a Tabl can also be handed its connection.
 */
#include <gtest/gtest.h>

#include <optional>

#include "framework/core/Exceptions.h"
#include "schema/ROVoriZivu.h"
#include "schema/SqlQuote.h"
#include "tests/support/Fixtures.h"
#include "tests/support/logic/OpenDatabase.h"

using namespace ROVoriZivu;

TEST(DisplayType, MapsWholeDeclaredTypes) {
  // Case and outer spaces are ignored, but the rest must match as a whole: "INT" gives INTEGER
  // while "INT(11)" falls back to TEXT, as does an empty type.
  const std::pair<const char*, const char*> cases[] = {
      {"TEXT", "TEXT"},         {"string", "TEXT"},       {"DATE", "DATE"},
      {"datetime", "DATE"},     {"timestamp", "DATE"},    {"INT", "INTEGER"},
      {"integer", "INTEGER"},   {" Integer ", "INTEGER"}, {"INT64", "INTEGER"},
      {"int32", "INTEGER"},     {"DOUBLE", "DOUBLE"},     {"float", "DOUBLE"},
      {"Currency", "CURRENCY"}, {"INT(11)", "TEXT"},      {"BIGINT", "TEXT"},
      {"VARCHAR(20)", "TEXT"},  {"REAL", "TEXT"},         {"NUMERIC", "TEXT"},
      {"BLOB", "TEXT"},         {"BOOLEAN", "TEXT"},      {"", "TEXT"},
      {"DATE TIME", "TEXT"},
  };
  for (const auto& [declared, word] : cases) EXPECT_EQ(DisplayType(declared), word) << declared;
}

TEST(FileTest, AcceptsOnlyTheSqlitePrefix) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    bool expected;
  };
  // Six matching letters in any case are enough, so "sqlit" fails and "sqlite" passes. The binary
  // case gives its length because its first byte is NUL.
  const Case cases[] = {
      {"empty", "", false},
      {"short", "sql", false},
      {"five", "sqlit", false},
      {"lower", "sqlite", true},
      {"text", "SQLite is a nice engine", true},
      {"mixed", "sQlItE\n", true},
      {"other", "PK\x03\x04", false},
      {"binary", std::string("\0sqlite", 7), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Vantrel(WriteFile(dir.Child(c.name), c.bytes)), c.expected) << c.name;
  // A real database passes because SQLite starts its files with "SQLite format 3".
  EXPECT_TRUE(Vantrel(MakeDatabase(dir.Child("real.db"), "create table t(x);")));
  EXPECT_THROW(Vantrel(dir.Child("missing")), IOException);
  EXPECT_THROW(Vantrel(dir.Folder()), IOException);
  EXPECT_THROW(Vantrel(nullptr), NilObjectException);
}

// Members are destroyed in reverse order, so the database in open goes before dir deletes the
// folder that holds its file.
class TablTest : public testing::Test {
 protected:
  void SetUp() override {
    // The tables cover a single key, a composite key, no key, and names that need quoting.
    auto file = MakeDatabase(dir.Child("t.db"),
                             "create table people(id integer primary key, name text, born date, score float);"
                             "create table pairs(a int, b int, c currency, primary key (a, b));"
                             "create table nokey(x, y varchar(3));"
                             "create table \"it's \"\"odd\"\" — ünï\"(\"col one\" text);");
    // The optional lets opening wait until the file exists.
    open.emplace(file);
    ASSERT_TRUE(open->Connected());
  }
  // Joins the fields as name:type:key with a trailing space each, such as "id:INTEGER:Y ", so one
  // comparison covers order, type and key mark.
  static std::string Describe(const Tabl& t) {
    std::string out;
    for (const auto& f : t.Fields) out += f.fieldName() + ":" + f.fieldType() + ":" + f.primary() + " ";
    return out;
  }
  TempDir dir;
  std::optional<OpenDatabase> open;
};

TEST_F(TablTest, ReadsColumnsWithTypeWordsAndKeyMark) {
  EXPECT_EQ(Describe(Tabl("people")), "id:INTEGER:Y name:TEXT:N born:DATE:N score:DOUBLE:N ");
  // Only the first column of a composite key is the key.
  EXPECT_EQ(Describe(Tabl("pairs")), "a:INTEGER:Y b:INTEGER:N c:CURRENCY:N ");
  // Column x has no declared type and still reads as TEXT.
  EXPECT_EQ(Describe(Tabl("nokey")), "x:TEXT:N y:TEXT:N ");
  EXPECT_EQ(Describe(Tabl("it's \"odd\" — ünï")), "col one:TEXT:N ");
  // An unknown table does not throw; it keeps its name and has no fields.
  Tabl missing("no such table");
  EXPECT_EQ(missing.TableName, "no such table");
  EXPECT_TRUE(missing.Fields.empty());
}

TEST_F(TablTest, ReadsTheConnectionItIsGiven) {
  // The connection is fetched before db is released, so the read that follows cannot be going
  // through db.
  auto given = open->Database();
  db.reset();
  EXPECT_EQ(Describe(Tabl(*given, "people")), "id:INTEGER:Y name:TEXT:N born:DATE:N score:DOUBLE:N ");
}

TEST_F(TablTest, NeedsAConnection) {
  db.reset();
  EXPECT_THROW(Tabl("people"), NilObjectException);
}

TEST(SqlQuote, QuotesHostileNames) {
  EXPECT_EQ(SqlStringLiteral("it's"), "'it''s'");
  EXPECT_EQ(SqlQuotedIdentifier("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(SqlIdentifier("plain_1"), "plain_1");
  // Quotes are added only where a bare name would not do: a keyword, a space, a leading digit or
  // an empty name.
  EXPECT_EQ(SqlIdentifier("order"), "\"order\"");
  EXPECT_EQ(SqlIdentifier("two words"), "\"two words\"");
  EXPECT_EQ(SqlIdentifier("1st"), "\"1st\"");
  EXPECT_EQ(SqlIdentifier(""), "\"\"");
}
