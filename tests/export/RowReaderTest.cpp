/*
 * Checks how ReadRows hands a table's rows to a RowWriter. RecordingWriter turns the calls into
 * strings: BeginRow opens an entry, Cell appends to it and EndRow is counted, so a test can
 * compare content, column order and the pairing of calls. The tests ask for columns by name and
 * through a table model, stop part-way, and name a table that does not exist.
 */
#include <gtest/gtest.h>

#include "export/RowReader.h"
#include "framework/core/Exceptions.h"
#include "tests/export/ExportSupport.h"

namespace {

// Writes each row as "class:bytes" per cell ("nil" for an invalid field)
// and stops before the row numbered stopAt.
class RecordingWriter : public RowWriter {
 public:
  explicit RecordingWriter(size_t stopAt = 0) : mStopAt(stopAt) {}
  std::vector<std::string> rows;
  size_t ended = 0;

  bool BeginRow() override {
    // Rows count from 1, so the default stopAt of 0 matches none. With 2, the second call returns
    // false before adding an entry.
    if (rows.size() + 1 == mStopAt) return false;
    rows.emplace_back();
    return true;
  }
  void Cell(size_t column, const DatabaseField& field) override {
    std::string& row = rows.back();
    row += (column ? "|" : "") + std::to_string(column) + "=";
    // A column the table lacks still gets its cell, with an invalid field whose Type() throws.
    if (!field) {
      EXPECT_THROW(field.Type(), NilObjectException);
      row += "nil";
      return;
    }
    static const char* const kClasses[] = {"null", "integer", "real", "text", "blob"};
    row += kClasses[static_cast<int>(field.Type())] + (":" + std::string(field.Bytes()));
  }
  void EndRow() override { ++ended; }

 private:
  size_t mStopAt;
};

class RowReaderTest : public ExportTest {};

TEST_F(RowReaderTest, HandsOnTheAskedColumnsOfEveryRowInTheAskedOrder) {
  auto db = Open(
      "CREATE TABLE gen (a INTEGER, b INTEGER AS (a * 2), \"C c\" TEXT, d INTEGER AS (a + 1) STORED, e);"
      "INSERT INTO gen (a, \"C c\", e) VALUES (1, 'one', X'6869'), (2.5, NULL, 'x');");
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> rows;
  } cases[] = {
      // Result columns found ignoring case, in the order asked, however the
      // table orders them; generated columns only when asked for.
      {{"c C", "A", "e"}, {"0=text:one|1=integer:1|2=blob:hi", "0=null:|1=real:2.5|2=text:x"}},
      {{"d", "missing"}, {"0=integer:2|1=nil", "0=real:3.5|1=nil"}},
      {{}, {"", ""}},
  };
  for (const auto& c : cases) {
    RecordingWriter writer;
    EXPECT_TRUE(ReadRows(*db, "gen", c.names, writer));
    EXPECT_EQ(writer.rows, c.rows) << c.names.size();
    // With no names asked for, both rows are still begun and ended, without cells.
    EXPECT_EQ(writer.ended, c.rows.size());
  }

  // A model's columns: the stored ones, in the table's order.
  RecordingWriter model;
  EXPECT_TRUE(ReadRows(*db, ROVoriZivu::Tabl(*db, "gen"), model));
  // Columns b and d are generated and left out, so e gets index 2.
  EXPECT_EQ(model.rows, (std::vector<std::string>{"0=integer:1|1=text:one|2=blob:hi", "0=real:2.5|1=null:|2=text:x"}));
}

TEST_F(RowReaderTest, AWriterStopsTheReadingAndATableThatCannotBeReadHandsOnNothing) {
  auto db = Open("CREATE TABLE t (v); INSERT INTO t VALUES (1), (2), (3);");
  RecordingWriter stopping(2);
  EXPECT_FALSE(ReadRows(*db, "t", {"v"}, stopping));
  EXPECT_EQ(stopping.rows, (std::vector<std::string>{"0=integer:1"}));
  // The refused second row gets no EndRow.
  EXPECT_EQ(stopping.ended, 1u);

  RecordingWriter none;
  // True here means the writer did not stop the reading, not that a table was read.
  EXPECT_TRUE(ReadRows(*db, "no such table", {"v"}, none));
  EXPECT_TRUE(none.rows.empty());
}

}  // namespace
