#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>

#include "export/DumpDB.h"
#include "export/SqlReal.h"
#include "framework/core/Text.h"
#include "tests/export/ExportSupport.h"
#include "tests/support/ScriptedDialogs.h"

using ROVoriZivu::DumpDB;

namespace {

// A database made from one create statement and rows bound to an insert
// statement, so values reach it as they are, with no SQL text between.
FolderItemPtr MakeBoundDatabase(const FolderItemPtr& file, const std::string& create, const std::string& insert,
                                size_t rows, const std::function<void(sqlite3_stmt*, size_t)>& bind) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  auto check = [&](int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
  };
  check(sqlite3_open(file->NativePath().c_str(), &db));
  check(sqlite3_exec(db, ("begin;" + create).c_str(), nullptr, nullptr, nullptr));
  check(sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr));
  for (size_t row = 0; row < rows; ++row) {
    bind(statement, row);
    check(sqlite3_step(statement));
    check(sqlite3_reset(statement));
  }
  sqlite3_finalize(statement);
  check(sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr));
  sqlite3_close(db);
  return file;
}

uint64_t Bits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double FromBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Each value of a column in id order, as its storage class and its bytes
// (a REAL's 64 bits): compact enough for a million rows.
struct Column {
  std::vector<StorageClass> classes;
  std::vector<uint64_t> reals;
  std::vector<std::string> texts;
};

Column ReadColumn(SQLiteDatabase& db, const std::string& query) {
  Column column;
  auto records = db.SQLSelect(query);
  EXPECT_TRUE(records) << db.ErrorMessage();
  for (; records && !records->IsEOF(); records->MoveNext()) {
    auto field = records->IdxField(1);
    column.classes.push_back(field.Type());
    column.reals.push_back(field.Type() == StorageClass::Real ? Bits(field.DoubleValue()) : 0);
    column.texts.push_back(field.Type() == StorageClass::Real ? std::string() : field.StringValue());
  }
  return column;
}

class SqlDumpReloadTest : public ExportTest {
 protected:
  // Dumps the database, then loads the dump into a fresh database through
  // the linked library and another through the sqlite3 shell; returns the
  // dump's text and both reloaded databases.
  struct Reloaded {
    std::string text;
    std::shared_ptr<SQLiteDatabase> library, shell;
  };
  Reloaded DumpAndReload(const std::shared_ptr<SQLiteDatabase>& source) {
    auto dump = dir.Child("out.sql");
    TestDialogs().saveAnswers.push_back(dump);
    DumpDB{source};
    Reloaded result;
    result.text = ReadFile(dump);
    auto loadedByLibrary = MakeDatabase(dir.Child("library.db"), result.text);
    auto loadedByShell = dir.Child("shell.db");
    EXPECT_EQ(RunSqlite3(loadedByShell, dump), "exit 0\n");
    for (auto [file, db] : {std::pair{loadedByLibrary, &result.library}, std::pair{loadedByShell, &result.shell}}) {
      *db = std::make_shared<SQLiteDatabase>();
      (*db)->DatabaseFile = file;
      EXPECT_TRUE((*db)->Connect());
    }
    return result;
  }

  // Compares a column of the reloaded databases with the source's, value
  // by value; a REAL that differs is shown with its dump text.
  void ExpectSameColumn(SQLiteDatabase& source, const Reloaded& reloaded, const std::string& query) {
    Column expected = ReadColumn(source, query);
    for (auto* db : {reloaded.library.get(), reloaded.shell.get()}) {
      Column got = ReadColumn(*db, query);
      ASSERT_EQ(got.classes.size(), expected.classes.size()) << query;
      int shown = 0;
      for (size_t i = 0; i < expected.classes.size() && shown < 10; ++i) {
        if (got.classes[i] == expected.classes[i] && got.reals[i] == expected.reals[i] &&
            got.texts[i] == expected.texts[i])
          continue;
        ++shown;
        std::string written;
        AppendSqlReal(written, FromBits(expected.reals[i]));
        ADD_FAILURE() << query << ", row " << i + 1 << ": " << static_cast<int>(got.classes[i]) << "/" << std::hexfloat
                      << FromBits(got.reals[i]) << " instead of " << static_cast<int>(expected.classes[i]) << "/"
                      << FromBits(expected.reals[i]) << ", written as " << written;
      }
    }
  }
};

// Values where reading decimals goes wrong most easily: both zeros, the
// ends of the subnormal and normal ranges, infinities, the neighbours of
// every power of two, values SQLite reads one bit off from their shortest
// decimal, and some it reaches through no decimal at all.
std::vector<double> EdgeReals() {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0,
                                5e-324,
                                FromBits(0x000fffffffffffff),
                                DBL_MIN,
                                DBL_MAX,
                                kInfinity,
                                28.678979000000001775,
                                0.1,
                                1.0 / 3,
                                12.5,
                                1e15 + 0.5,
                                1e22,
                                1e23,
                                9007199254740993.0,
                                9223372036854775807.0,
                                18446744073709551616.0,
                                123456789.123456789,
                                0x1.f1afaa25a1949p-1021,
                                0x1.fa1ce92a1bb8bp-978,
                                0x1.b7a1425cf2b47p-977,
                                1e-300,
                                1e300};
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    double power = std::ldexp(1.0, exponent);
    values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, kInfinity)});
  }
  for (size_t i = 0, count = values.size(); i < count; ++i) values.push_back(-values[i]);
  return values;
}

TEST_F(SqlDumpReloadTest, EveryRealReloadsBitForBit) {
  std::vector<double> values = EdgeReals();
  size_t edges = values.size();
  // Random bit patterns: every exponent alike, subnormals and the largest
  // included; NaN is no value SQLite stores.
  std::mt19937_64 random(20240105);
  while (values.size() < edges + 1000000) {
    double value = FromBits(random());
    if (!std::isnan(value)) values.push_back(value);
  }
  // The edge values also in a CURRENCY column, whose amounts get four
  // decimals where that is exact.
  auto file = MakeBoundDatabase(dir.Child("reals.db"), "create table t (id integer primary key, x, c currency);",
                                "insert into t values (?, ?, ?)", values.size(), [&](sqlite3_stmt* s, size_t row) {
                                  sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(row + 1));
                                  sqlite3_bind_double(s, 2, values[row]);
                                  if (row < edges)
                                    sqlite3_bind_double(s, 3, values[row]);
                                  else
                                    sqlite3_bind_null(s, 3);
                                });
  auto source = OpenFile(file);
  Reloaded reloaded = DumpAndReload(source);
  EXPECT_NE(reloaded.text.find(",28.678979000000002,"), std::string::npos);
  EXPECT_NE(reloaded.text.find(",12.5,12.5000);"), std::string::npos);
  ExpectSameColumn(*source, reloaded, "select x from t order by id");
  ExpectSameColumn(*source, reloaded, "select c from t order by id");
}

TEST_F(SqlDumpReloadTest, RealsAreWrittenShortWhereSQLiteReadsThemRight) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int minimumDecimals;
    const char* text;
  };
  const Case cases[] = {
      {0.1, 0, "0.1"},
      {-0.0, 0, "-0.0"},
      {1.0, 0, "1.0"},
      {5e-324, 0, "5.0e-324"},
      {-1.5e300, 0, "-1.5e+300"},
      {kInfinity, 0, "1.0e999"},
      {-kInfinity, 4, "-1.0e999"},
      {12.5, 4, "12.5000"},
      {-3.0, 4, "-3.0000"},
      {0.12345, 4, "0.12345"},
      // SQLite reads the shortest decimal, 28.678979, one bit lower.
      {28.678979000000001775, 0, "28.678979000000002"},
      {28.678979000000001775, 4, "28.678979000000002"},
      // Reached through no decimal: the product of two that are.
      {0x1.f1afaa25a1949p-1021, 0, "2.8999321735444383e-154*2.983336292480083e-154"},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    AppendSqlReal(out, c.value, c.minimumDecimals);
    EXPECT_EQ(out, std::string("x") + c.text) << c.text;
  }
}

// Text is scanned eight bytes at a time: a byte that needs care is found
// wherever it stands in a run, next to the run's start and end too.
TEST_F(SqlDumpReloadTest, TextWithASpecialByteAnywhereStaysOnItsLineAndReloads) {
  std::vector<std::string> texts;
  for (char special : {'\'', '\n', '\r', '\0'})
    for (size_t length = 20; length <= 40; ++length)
      for (size_t at = 0; at < length; ++at) {
        std::string text(length, 'a');
        text[at] = special;
        texts.push_back(text);
      }
  auto file = MakeBoundDatabase(dir.Child("texts.db"), "create table t (id integer primary key, s text);",
                                "insert into t values (?, ?)", texts.size(), [&](sqlite3_stmt* s, size_t row) {
                                  sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(row + 1));
                                  sqlite3_bind_text(s, 2, texts[row].data(), static_cast<int>(texts[row].size()),
                                                    SQLITE_STATIC);
                                });
  auto source = OpenFile(file);
  Reloaded reloaded = DumpAndReload(source);
  EXPECT_EQ(reloaded.text.find('\r'), std::string::npos);
  // The two opening lines, the table, one line per row and COMMIT.
  auto lines = Split(reloaded.text, "\n");
  ASSERT_EQ(lines.size(), texts.size() + 4);
  for (size_t row = 0; row < texts.size(); ++row)
    EXPECT_EQ(lines[row + 3].rfind("insert into t (id,s) values (" + Str(int64_t(row + 1)) + ",", 0), 0u) << row;
  ExpectSameColumn(*source, reloaded, "select s from t order by id");
}

}  // namespace
