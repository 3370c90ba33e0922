/*
 * Exports databases with dumpExcel and checks the workbooks by reading them back from their XML.
 * Export writes the file, Read unpacks its parts and resolves styles into number formats, and the
 * tests compare the resulting sheets and cells with values computed from the database or written
 * out by hand. Reading back does not go through the exporter, so an error in writing is not hidden
 * by the same error in reading. The failure tests start from a file with known content and require
 * that it survives and that nothing is left beside it.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <map>

#include "export/dumpExcel.h"
#include "framework/core/Date.h"
#include "framework/core/Exceptions.h"
#include "framework/core/NumberText.h"
#include "framework/core/Text.h"
#include "framework/core/Utf8.h"
#include "framework/excel/ExcelWriterWorksheet.h"
#include "schema/SqlQuote.h"
#include "tests/export/ExportSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Serves for cells read back and for expected ones alike. "blank" is no type of the file format:
// Read gives it to a number cell that has no value.
struct Cell {
  std::string type;    // "n" for a number, "inlineStr" for a text, "blank" for a formatted empty cell
  std::string format;  // the number format of its style ("" for the default)
  std::string value;   // the number's text or the text
};

// What a workbook holds, read back from its XML parts.
struct Workbook {
  // The four vectors run in step: index s means the same sheet in each of them.
  std::vector<std::string> sheets;
  std::vector<std::map<std::string, Cell>> cells;  // per sheet, by reference ("B2")
  std::vector<std::map<int, double>> widths;       // per sheet, by column (0-based)
  std::vector<std::string> zooms;
};

// unzip -p sends only the part's bytes to standard output, so the result can go straight to the
// XML reader. Both names are quoted because they pass through a shell.
std::string Part(const FolderItemPtr& file, const std::string& part) {
  return Capture("unzip -p " + ShellQuote(file->NativePath()) + " " + ShellQuote(part));
}

// A cell's text as a spreadsheet program shows it: "_xHHHH_" stands for
// the character HHHH.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t pos = 0; pos < text.size();) {
    // An escape is seven characters long, with the closing underscore at offset 6. Text that
    // merely looks like one is stored with its first underscore escaped: "_x005F_x0041_" yields
    // "_" for the first seven characters, then "x0041_" is copied, giving "_x0041_" and not "A".
    // The code is narrowed to one byte, which is enough for the ASCII characters escaped here.
    if (text.compare(pos, 2, "_x") == 0 && pos + 7 <= text.size() && text[pos + 6] == '_') {
      out += static_cast<char>(std::stoi(text.substr(pos + 2, 4), nullptr, 16));
      pos += 7;
    } else {
      out += text[pos++];
    }
  }
  return out;
}

// A missing attribute comes back as an empty string; Read relies on that for cells without a type
// or style.
std::string Attribute(const QXmlStreamReader& xml, const char* name) {
  return xml.attributes().value(QString::fromLatin1(name)).toString().toStdString();
}

// The styles are read first, as a cell refers to its format only by position in that list.
Workbook Read(const FolderItemPtr& file) {
  Workbook book;
  // Ids 0 and 14 are built into the format and have no numFmt element, so they are entered by
  // hand. An id found in neither place ends up with an empty code through operator[].
  std::map<int, std::string> formatCodes = {{0, ""}, {14, "m/d/yyyy"}};
  std::vector<std::string> styleFormats;
  QXmlStreamReader styles(QByteArray::fromStdString(Part(file, "xl/styles.xml")));
  bool inCellXfs = false;
  // atEnd() is also true after an XML error, so a damaged part ends the loop and shows up as
  // missing sheets or cells in the comparisons.
  while (!styles.atEnd()) {
    styles.readNext();
    if (styles.isStartElement() && styles.name() == u"numFmt")
      formatCodes[std::stoi(Attribute(styles, "numFmtId"))] = Attribute(styles, "formatCode");
    // Only the xf elements inside cellXfs count. cellStyleXfs holds xf elements too, and taking
    // those in would shift the positions that the cells refer to.
    if (styles.name() == u"cellXfs") inCellXfs = styles.isStartElement();
    if (inCellXfs && styles.isStartElement() && styles.name() == u"xf")
      styleFormats.push_back(formatCodes[std::stoi(Attribute(styles, "numFmtId"))]);
  }
  QXmlStreamReader workbook(QByteArray::fromStdString(Part(file, "xl/workbook.xml")));
  while (!workbook.atEnd())
    if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == u"sheet")
      book.sheets.push_back(Attribute(workbook, "name"));
  for (size_t s = 0; s < book.sheets.size(); ++s) {
    // The part's name is derived from the sheet's position, counted from 1, instead of being
    // looked up in the workbook's relations.
    QXmlStreamReader sheet(QByteArray::fromStdString(Part(file, "xl/worksheets/sheet" + Str(int64_t(s + 1)) + ".xml")));
    std::map<std::string, Cell> cells;
    std::map<int, double> widths;
    // ref outlives one round of the loop because a cell's value arrives as a later element than
    // the cell itself.
    std::string zoom, ref;
    while (!sheet.atEnd()) {
      sheet.readNext();
      if (!sheet.isStartElement()) continue;
      if (sheet.name() == u"sheetView") zoom = Attribute(sheet, "zoomScale");
      // One col element can cover a range of columns counted from 1; it is spread over 0-based
      // keys, so min 1 and max 2 fill keys 0 and 1.
      if (sheet.name() == u"col")
        for (int c = std::stoi(Attribute(sheet, "min")); c <= std::stoi(Attribute(sheet, "max")); ++c)
          widths[c - 1] = std::stod(Attribute(sheet, "width"));
      if (sheet.name() == u"c") {
        ref = Attribute(sheet, "r");
        std::string type = Attribute(sheet, "t");
        std::string style = Attribute(sheet, "s");
        // No type attribute means a number and no style the default format. at() throws on a style
        // position outside the list, so a bad reference fails the test instead of passing as
        // unformatted.
        cells[ref] = Cell{type.empty() ? "n" : type, style.empty() ? "" : styleFormats.at(std::stoul(style)), ""};
      }
      if (sheet.name() == u"v") cells[ref].value = sheet.readElementText().toStdString();
      if (sheet.name() == u"t") cells[ref].value = Unescape(sheet.readElementText().toStdString());
    }
    // Whether a value follows is known only once the sheet has been read, so blanks are told apart
    // from numbers here and not when the cell starts.
    for (auto& [ref, cell] : cells)
      if (cell.type == "n" && cell.value.empty()) cell.type = "blank";
    book.cells.push_back(cells);
    book.widths.push_back(widths);
    book.zooms.push_back(zoom);
  }
  return book;
}

// Both arguments count from 0. Column letters have no zero digit, hence the c - 1 in each step:
// column 27 starts with c = 28, gives "B", goes on with c = 1, gives "A", and ends as "AB".
std::string Reference(uint32_t column, uint32_t row) {
  std::string letters;
  for (uint32_t c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
  return letters + Str(int64_t(row + 1));
}

std::string Repeat(const std::string& text, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

// The sections of a format stand for positive, negative and zero. With this one -3 shows as (3),
// and a zero shows as a blank although the cell still holds 0.
const char* const kInteger = "#;(#); ";
const char* const kCurrency = "#,###,###,##0.00;[Red] (#,###,###,##0.00); ";
const char* const kDouble = "#,###,###,##0.000000;[Red] (#,###,###,##0.000000); ";
const char* const kDate = "dd-mmm-yyyy";
const char* const kDateTime = "dd-mmm-yyyy hh:mm:ss";

// The Excel serial number of a date (days since 1899-12-30 for dates after
// February 1900).
double Serial(const Date& date) { return (date.TotalSeconds() - Date(1899, 12, 30).TotalSeconds()) / 86400.0; }

class WorkbookTest : public ExportTest {
 protected:
  // The constructor only takes the database; the workbook is written by toFile, which is given its
  // target directly, so no dialog answer is queued.
  FolderItemPtr Export(const std::shared_ptr<SQLiteDatabase>& db, const std::string& name = "book.xlsx") {
    auto file = dir.Child(name);
    dumpExcel dump(db);
    dump.toFile(file);
    return file;
  }
};

TEST_F(WorkbookTest, HoldsEveryValueInATypedCell) {
  auto db = Open(kRichFixture);
  Workbook book = Read(Export(db));
  EXPECT_EQ(book.sheets, TableNames(*db));  // sqlite_sequence and the statistics too, in name order
  for (size_t s = 0; s < book.sheets.size(); ++s) {
    const std::string& table = book.sheets[s];
    EXPECT_EQ(book.zooms[s], "125");
    // Every column select * returns, generated ones included, with its
    // declared type.
    std::map<std::string, std::string> declared;
    // Types are lowercased to be compared without regard to letter case. table_xinfo is needed
    // because the generated columns returned by select * would be missing from table_info, and the
    // at() below would throw.
    for (auto info = db->SQLSelect("pragma table_xinfo(" + SqlStringLiteral(table) + ")"); !info->IsEOF();
         info->MoveNext())
      declared[info->Field("name").StringValue()] = Lowercase(info->Field("type").StringValue());
    std::vector<std::string> names, types;
    auto all = db->SQLSelect("select * from " + SqlQuotedIdentifier(table));
    for (int i = 1; i <= all->FieldCount(); ++i) {
      names.push_back(all->ColumnName(i));
      types.push_back(declared.at(names.back()));
    }
    std::map<std::string, Cell> expected;
    // Row 0 holds the column names, as texts without a format, so the first record lands in row
    // index 1, which is "A2" for the first column.
    for (uint32_t c = 0; c < names.size(); ++c) expected[Reference(c, 0)] = {"inlineStr", "", names[c]};
    uint32_t row = 1;
    // The row number advances with each record, also for one that is entirely NULL and leaves no
    // cell, so later records keep their place.
    for (auto records = db->SQLSelect("select * from " + SqlQuotedIdentifier(table)); !records->IsEOF();
         records->MoveNext(), ++row) {
      for (uint32_t c = 0; c < names.size(); ++c) {
        auto field = records->Field(names[c]);
        const std::string& type = types[c];
        // Null here means that the declared type sets no format; the format then follows from the
        // stored value, integer or real.
        const char* numberFormat = type == "currency" ? kCurrency : type == "double" ? kDouble : nullptr;
        bool isDate = type == "date" || type == "datetime" || type == "timestamp";
        std::string ref = Reference(c, row);
        // An empty text gives a cell without a value. The expected text goes through the writer's
        // own FitCellText, so this test does not prove the cutting rules;
        // SheetNamesAndTextsAreMadeValid pins those with fixed results.
        auto text = [&] {
          if (field.Bytes().empty()) return Cell{"blank", "", ""};
          std::string fitted;
          ExcelWriterWorksheet::FitCellText(fitted, field.Bytes());
          return Cell{"inlineStr", "", Unescape(fitted)};
        };
        // No expected entry means that no cell may exist, which the comparison of sizes below
        // enforces.
        if (field.Type() == StorageClass::Null) continue;
        if (type == "text") {
          expected[ref] = text();  // whatever is stored, as its text
          continue;
        }
        // DateValue() gives null for a value that is no date, and such a value goes on to the
        // switch like one in a number column.
        if (auto date = isDate ? field.DateValue() : nullptr) {
          // A date cell, or the text of a date a workbook cannot hold; a
          // value that is no date is written as in a number column.
          if (date->Year() >= 1900) {
            bool long_ = date->Hour() || date->Minute() || date->Second();
            expected[ref] = {"n", long_ ? kDateTime : kDate, RoundTripDouble(Serial(*date))};
          } else {
            expected[ref] = text();
          }
          continue;
        }
        switch (field.Type()) {
          // NULL was dealt with above and is listed to keep the switch complete. A BLOB outside a
          // text column gets no cell.
          case StorageClass::Null:
          case StorageClass::Blob:
            break;
          case StorageClass::Integer:
            expected[ref] = {"n", numberFormat ? numberFormat : kInteger, Str(field.Int64Value())};
            break;
          case StorageClass::Real:
            // A number cell cannot hold an infinity, so it is written as a word.
            if (std::isinf(field.DoubleValue())) {
              expected[ref] = {"inlineStr", "", field.DoubleValue() < 0 ? "-Infinity" : "Infinity"};
              break;
            }
            // A real number takes the six-decimal format even in a column declared integer; only
            // currency has its own.
            expected[ref] = {"n", type == "currency" ? kCurrency : kDouble, RoundTripDouble(field.DoubleValue())};
            break;
          case StorageClass::Text:
            expected[ref] = text();
        }
      }
    }
    // Number texts are compared as numbers: the writer keeps 16 digits.
    ASSERT_EQ(book.cells[s].size(), expected.size()) << table;
    for (const auto& [ref, cell] : expected) {
      auto found = book.cells[s].find(ref);
      ASSERT_NE(found, book.cells[s].end()) << table << " " << ref;
      EXPECT_EQ(found->second.type, cell.type) << table << " " << ref;
      if (cell.type == "n") {
        // The tolerance is relative, so it grows with the value: about 4.5e-11 for 45296. For 0 it
        // is 0, and the cell must then hold exactly 0.
        EXPECT_NEAR(std::stod(found->second.value), std::stod(cell.value), std::fabs(std::stod(cell.value)) * 1e-15)
            << table << " " << ref;
        EXPECT_EQ(found->second.format, cell.format) << table << " " << ref;
      } else {
        EXPECT_EQ(found->second.value, cell.value) << table << " " << ref;
      }
    }
  }
}

TEST_F(WorkbookTest, FormatsWidthsAndTheDateWidthRule) {
  // The types are chosen to tell the rules apart: "Currency" tests letter case, int and
  // varchar(30) are spellings beside integer and text, and i has no type at all.
  auto db = Open(
      "create table t (a text, b integer, c Currency, d double, e date, f datetime, g int, h varchar(30), i);"
      "insert into t values ('x', -3, -1234.5, 0.25, '2024-01-05', '2024-01-05', 1, 'v', 2);"
      "insert into t values ('y', 0, 0, 0, '2024-01-06', '2024-01-06 08:30:00', 2, 'w', 'z');"
      "insert into t values ('z', 1, 1, 1, '2024-01-07', '2024-01-07', 3, NULL, NULL);"
      "insert into t values (0, 'abc', 2.5, X'01', 'no date', 45000, 2.5, NULL, NULL);");
  Workbook book = Read(Export(db));
  ASSERT_EQ(book.sheets, std::vector<std::string>{"t"});
  // Only columns a to f have a width of their own. The comparison of sizes makes sure that g, h
  // and i are given none.
  const std::map<int, double> widths = {{0, 30}, {1, 10}, {2, 15}, {3, 15}, {4, 12}, {5, 20}};
  ASSERT_EQ(book.widths[0].size(), widths.size());
  // The width in the file can carry a fraction on top of the one asked for, so only its whole part
  // is compared.
  for (const auto& [column, width] : widths) EXPECT_EQ(std::floor(book.widths[0].at(column)), width) << column;
  // Date formats are chosen per value, not per column: in the datetime column F2 and F4 have no
  // time of day and get the short format, while F3 with 08:30 gets the long one.
  const std::map<std::string, std::string> formats = {
      {"B2", kInteger},  {"C2", kCurrency}, {"D2", kDouble},  {"E2", kDate},    {"F2", kDate},
      {"F3", kDateTime}, {"F4", kDate},     {"G2", kInteger}, {"I2", kInteger}, {"I3", ""}};
  for (const auto& [ref, format] : formats) EXPECT_EQ(book.cells[0].at(ref).format, format) << ref;
  // Written out as a number so that it does not depend on Serial: 2024-01-05 is 45296 days after
  // 1899-12-30.
  EXPECT_EQ(book.cells[0].at("E2").value, "45296");
  EXPECT_EQ(book.cells[0].at("I3").type, "inlineStr");  // text in a column of no group
  EXPECT_EQ(book.cells[0].count("H4"), 0u);             // NULL: no cell

  // A text column shows what is stored as text; a number column, and a date
  // column for a value that is no date, keeps a text as text and a number
  // as it is; a BLOB in a number column leaves its cell empty.
  const std::map<std::string, Cell> last = {{"A5", {"inlineStr", "", "0"}},   {"B5", {"inlineStr", "", "abc"}},
                                            {"C5", {"n", kCurrency, "2.5"}},  {"E5", {"inlineStr", "", "no date"}},
                                            {"F5", {"n", kInteger, "45000"}}, {"G5", {"n", kDouble, "2.5"}}};
  for (const auto& [ref, cell] : last) {
    EXPECT_EQ(book.cells[0].at(ref).type, cell.type) << ref;
    EXPECT_EQ(book.cells[0].at(ref).format, cell.format) << ref;
    EXPECT_EQ(book.cells[0].at(ref).value, cell.value) << ref;
  }
  EXPECT_EQ(book.cells[0].count("D5"), 0u);
}

TEST_F(WorkbookTest, DateColumnsKeepEveryValue) {
  struct Case {
    const char* stored;  // an SQL expression
    Cell cell;           // type "" for no cell
  };
  // Midnight of the sample day, 45296. A time adds its share of 86400 seconds: 10:11:12 is 36672
  // seconds, so that cell holds about 45296.42444.
  const double day = Serial(Date(2024, 1, 5));
  // The cases fall into three groups: ISO texts become date cells; texts with AM/PM, with an
  // offset from UTC or from before 1900 stay texts; and plain numbers stay numbers, so 20240105 is
  // not taken for a date.
  const Case cases[] = {
      {"'2024-01-05'", {"n", kDate, RoundTripDouble(day)}},
      {"'2024-01-05T10:11:12Z'", {"n", kDateTime, RoundTripDouble(day + (10 * 3600 + 11 * 60 + 12) / 86400.0)}},
      {"'2024-01-05T10:11'", {"n", kDateTime, RoundTripDouble(day + (10 * 3600 + 11 * 60) / 86400.0)}},
      // Any part of the time of day makes a date-time; fractions of a
      // second are kept.
      {"'2024-01-05 00:00:30'", {"n", kDateTime, RoundTripDouble(day + 30 / 86400.0)}},
      {"'2024-01-05 00:07:00'", {"n", kDateTime, RoundTripDouble(day + 7 * 60 / 86400.0)}},
      {"'2024-01-05 13:00:00'", {"n", kDateTime, RoundTripDouble(day + 13 * 3600 / 86400.0)}},
      {"'2024-01-05 17:44:33.606'", {"n", kDateTime, RoundTripDouble(day + (17 * 3600 + 44 * 60 + 33.606) / 86400.0)}},
      {"'2024-01-05 17:44:33.999'", {"n", kDateTime, RoundTripDouble(day + (17 * 3600 + 44 * 60 + 33.999) / 86400.0)}},
      {"'2024-01-05T00:00:00.25Z'", {"n", kDateTime, RoundTripDouble(day + 0.25 / 86400.0)}},
      {"'7/4/1996 12:00:00 AM'", {"inlineStr", "", "7/4/1996 12:00:00 AM"}},
      {"'2024-01-05T10:11:12+02:00'", {"inlineStr", "", "2024-01-05T10:11:12+02:00"}},
      {"'1899-12-31'", {"inlineStr", "", "1899-12-31"}},
      {"20240105", {"n", kInteger, "20240105"}},
      {"-3", {"n", kInteger, "-3"}},
      {"2460000.5", {"n", kDouble, "2460000.5"}},
      {"NULL", {"", "", ""}},
      {"X'01'", {"", "", ""}},
  };
  std::string sql = "create table t (d date, ts TimeStamp);";
  // Each expression goes into both columns, so date and TimeStamp are held to the same rules,
  // including the match regardless of letter case.
  for (const auto& c : cases) sql += "insert into t values (" + std::string(c.stored) + ", " + c.stored + ");";
  Workbook book = Read(Export(Open(sql)));
  for (uint32_t i = 0; i < std::size(cases); ++i) {
    const Cell& want = cases[i].cell;
    for (uint32_t column : {0u, 1u}) {
      // Case i stands in row i + 1, below the header, so the first case is checked in A2 and B2.
      std::string ref = Reference(column, i + 1);
      auto found = book.cells[0].find(ref);
      if (want.type.empty()) {
        EXPECT_EQ(found, book.cells[0].end()) << cases[i].stored;
        continue;
      }
      ASSERT_NE(found, book.cells[0].end()) << cases[i].stored;
      EXPECT_EQ(found->second.type, want.type) << cases[i].stored;
      EXPECT_EQ(found->second.format, want.format) << cases[i].stored;
      // The tolerance is still finer than the data: one millisecond is about 1.16e-8 of a day, so
      // a lost or rounded millisecond would fail.
      if (want.type == "n")  // to a tenth of a millisecond (a day is 86,400,000 ms)
        EXPECT_NEAR(std::stod(found->second.value), std::stod(want.value), 1e-9) << cases[i].stored;
      else
        EXPECT_EQ(found->second.value, want.value) << cases[i].stored;
    }
  }
}

TEST_F(WorkbookTest, SheetNamesAndTextsAreMadeValid) {
  std::string longText(40000, 'a');
  // The first three names become the same sheet name once forbidden characters turn into "_" and
  // letter case is ignored. The others are too long, begin and end with an apostrophe, are
  // reserved by Excel, or are empty.
  auto db = Open(
      "create table \"a/b:c*d?e[f]g\\h\" (x text);"
      "create table \"A?b_c_d_e_f_g_h\" (x text);"
      "create table \"a_b_c_d_e_f_g_h\" (x text);"
      "create table \"a table name that is much longer than thirty-one characters\" (x text);"
      "create table \"'quoted'\" (x text);"
      "create table history (x text);"
      "create table \"\" (x text);"
      "create table long (x text, y text);"
      "insert into long values ('" +
      longText +
      "', cast(X'41FF42' as text));"
      "insert into long values ('_x0041_', 'tab\tand\x01');"
      // A BLOB of no text and a text of three-byte characters, both longer
      // than a cell.
      "insert into long values (X'" +
      std::string(400000, 'F') + "', '" + Repeat("\xE2\x98\x83", 40000) + "');");
  Workbook book = Read(Export(db));
  // Sheets follow the byte order of the table names, so "A?b_c_d_e_f_g_h" comes first and keeps
  // its name; "a/b:c*d?e[f]g\h" then gets ~2 and "a_b_c_d_e_f_g_h" ~3. The long name is cut to 31
  // characters. "history" counts as taken from the start and so gets ~2 although no other table
  // has that name.
  EXPECT_EQ(book.sheets,
            (std::vector<std::string>{"Sheet", "_quoted_", "A_b_c_d_e_f_g_h", "a table name that is much longe",
                                      "a_b_c_d_e_f_g_h~2", "a_b_c_d_e_f_g_h~3", "history~2", "long"}));
  // Index 7 is the sheet of the table long, the last in the list above.
  const auto& cells = book.cells[7];
  // A cell holds at most 32767 characters, so the 40000 are cut.
  EXPECT_EQ(cells.at("A2").value, std::string(32767, 'a'));
  // The byte FF is not valid UTF-8 and turns into U+FFFD. The literal is split because the B would
  // otherwise be read as another digit of \xBD.
  EXPECT_EQ(cells.at("B2").value,
            "A\xEF\xBF\xBD"
            "B");
  // A text that looks like an escape must come back as typed, not as "A".
  EXPECT_EQ(cells.at("A3").value, "_x0041_");
  // XML 1.0 has no way to write the character 01, so it can only return through the _xHHHH_ form
  // that Unescape reverses.
  EXPECT_EQ(cells.at("B3").value, "tab\tand\x01");
  // The BLOB has 200000 bytes, each of them invalid on its own and replaced by one character, and
  // the result is then cut to the limit.
  EXPECT_EQ(cells.at("A4").value, Repeat("\xEF\xBF\xBD", 32767));
  // The limit counts characters, not bytes: 32767 snowmen take 98301 bytes. A cut by bytes would
  // keep fewer and could split one.
  EXPECT_EQ(cells.at("B4").value, Repeat("\xE2\x98\x83", 32767));
}

TEST_F(WorkbookTest, SheetNamesThatDifferOnlyInLetterCaseOfAnyScriptAreMadeDistinct) {
  auto db = Open(
      "create table \"Ärger\" (x text); create table \"ärger\" (x text);"
      "create table \"STRASSE\" (x text); create table \"Straße\" (x text); create table \"STRAẞE\" (x text);"
      "create table \"ΣΊΣΥΦΟΣ\" (x text); create table \"σίσυφος\" (x text); create table \"Ωmega\" (x text);");
  Workbook book = Read(Export(db));
  // Names are compared after case folding, where ß and ẞ both equal "ss" and the final ς equals σ,
  // so changing letters to lower case alone would not be enough. The three spellings of STRASSE
  // therefore share one name and get ~2 and ~3 in byte order, while "Ωmega" clashes with nothing
  // and stays unchanged.
  EXPECT_EQ(book.sheets, (std::vector<std::string>{"STRASSE", "STRAẞE~2", "Straße~3", "Ärger", "ärger~2", "ΣΊΣΥΦΟΣ",
                                                   "Ωmega", "σίσυφος~2"}));
}

TEST_F(WorkbookTest, GeneratedColumnsHaveTheirPlaceAmongTheOthers) {
  // The generated columns stand between ordinary ones, so leaving them out or moving them to the
  // end would shift z. With a = 4 the row reads 4, 40, x4, end. The insert names its columns
  // because SQLite accepts no value for a generated one.
  Workbook book = Read(Export(
      Open("create table t (a integer, g integer generated always as (a * 10), s text as ('x' || a) stored, z text);"
           "insert into t (a, z) values (4, 'end');"
           "create virtual table f using fts5(title);"
           "insert into f values ('hello');")));
  // Looks a sheet up by name, since FTS5 adds tables of its own beside f and the position is not
  // obvious. An unknown name gives the index one past the end, where at() throws.
  auto sheet = [&](const std::string& name) -> const std::map<std::string, Cell>& {
    return book.cells.at(
        static_cast<size_t>(std::find(book.sheets.begin(), book.sheets.end(), name) - book.sheets.begin()));
  };
  const auto& t = sheet("t");
  const std::map<std::string, Cell> cells = {{"A1", {"inlineStr", "", "a"}},  {"B1", {"inlineStr", "", "g"}},
                                             {"C1", {"inlineStr", "", "s"}},  {"D1", {"inlineStr", "", "z"}},
                                             {"A2", {"n", kInteger, "4"}},    {"B2", {"n", kInteger, "40"}},
                                             {"C2", {"inlineStr", "", "x4"}}, {"D2", {"inlineStr", "", "end"}}};
  for (const auto& [ref, cell] : cells) {
    ASSERT_EQ(t.count(ref), 1u) << ref;
    EXPECT_EQ(t.at(ref).type, cell.type) << ref;
    EXPECT_EQ(t.at(ref).format, cell.format) << ref;
    EXPECT_EQ(t.at(ref).value, cell.value) << ref;
  }
  EXPECT_EQ(t.size(), cells.size());
  // The hidden columns of a virtual table are no part of its rows.
  const auto& f = sheet("f");
  // The header and one value. An FTS5 table also has hidden columns, one called like the table and
  // one called rank, which would add cells here if they were exported.
  EXPECT_EQ(f.size(), 2u);
  EXPECT_EQ(f.at("A1").value, "title");
  EXPECT_EQ(f.at("A2").value, "hello");
}

// The last row a sheet holds is written; the rows are NULLs, which give no
// cell, but the last, so the test stays quick.
TEST_F(WorkbookTest, ATableOfAsManyRowsAsASheetHoldsIsWritten) {
  auto file = dir.Child("full.xlsx");
  dumpExcel(Open("create table t (x text);"
                 "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1048575)"
                 "  insert into t select case when i = 1048575 then 'last' end from n;",
                 "full.db"))
      .toFile(file);
  // The message about too many rows must not appear at exactly the limit; a check that is off by
  // one would show here.
  EXPECT_TRUE(TestDialogs().messages.empty());
  Workbook book = Read(file);
  ASSERT_EQ(book.sheets, std::vector<std::string>{"t"});
  // Only the header and the last row have cells. The case expression has no else, so it yields
  // NULL for the rows before.
  EXPECT_EQ(book.cells[0].size(), 2u);
  // The header takes row 1, so record 1048575 stands in row 1048576, the last one of a sheet.
  EXPECT_EQ(book.cells[0].at("A1048576").value, "last");
}

TEST_F(WorkbookTest, EmptyDatabaseTooManyRowsAndReadErrorsLeaveTheFile) {
  auto existing = WriteFile(dir.Child("keep.xlsx"), "old content");
  dumpExcel(Open("pragma user_version = 1;", "empty.db")).toFile(existing);
  EXPECT_EQ(ReadFile(existing), "old content");

  // The first table fits, the second has one row too many (its NULLs write
  // no cells, so the test stays quick).
  dumpExcel big(
      Open("create table a (x text); insert into a values ('fits');"
           "create table b (x);"
           "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1048576) insert into b select "
           "null from n;",
           "big.db"));
  // Table a has already passed when b turns out too long, yet no workbook with a alone may appear:
  // the export succeeds as a whole or leaves the target untouched.
  big.toFile(existing);
  // As the whole list is compared, this also shows that the empty database was passed over without
  // a message.
  EXPECT_EQ(TestDialogs().messages, std::vector<std::string>{"The table \"b\" has more rows than a worksheet holds "
                                                             "(1048575 besides the header). The workbook was not "
                                                             "written."});
  EXPECT_EQ(ReadFile(existing), "old content");

  dumpExcel corrupt(OpenFile(MakeCorruptDatabase(dir)));
  // A read error is raised to the caller, unlike too many rows, which is reported in a dialog.
  EXPECT_THROW(corrupt.toFile(existing), DatabaseException);
  EXPECT_EQ(ReadFile(existing), "old content");
  // The four files are keep.xlsx, empty.db, big.db and the corrupt database.
  EXPECT_EQ(dir.Folder()->Count(), 4u) << "no staged file left behind";
}

// Rows go to the writer's temporary files, which it never checks; a disk
// that fills up under them must not give a workbook with a cut sheet. A
// file-size limit stands in for the full disk: the sheet's rows outgrow it,
// the compressed workbook would not.
TEST_F(WorkbookTest, RowsThatCannotBeWrittenAreAnErrorNamingTheChosenFile) {
  // The database is built before the limit is set, as its own file would outgrow it too.
  auto db = Open(
      "create table t (x text);"
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) insert into t select "
      "'the same text in every row, so that it compresses well' from n;",
      "rows.db");
  auto existing = WriteFile(dir.Child("keep.xlsx"), "old content");
  // Stays empty if nothing is thrown, so a silent success fails the comparison below.
  std::string message;
  try {
    // The limit is 262144 bytes, while 20000 rows of 54 characters come to more than a million. It
    // is confined to the try block, so the checks and the second export run without it.
    FileSizeLimit limit(256 << 10);
    dumpExcel(db).toFile(existing);
  } catch (const IOException& error) {
    message = error.what();
  }
  // EFBIG is the system's error for a file that grows past its size limit. The message has to name
  // the file the user chose, not the temporary one that failed.
  EXPECT_EQ(message, "Cannot write \"" + existing->NativePath() + "\": " + std::strerror(EFBIG));
  // Compared with == inside EXPECT_TRUE, so a failure does not print the content of a whole
  // workbook.
  EXPECT_TRUE(ReadFile(existing) == "old content") << "the chosen file is kept";
  EXPECT_EQ(dir.Folder()->Count(), 2u) << "no staged file left behind";

  // Without the limit the same table writes every row.
  dumpExcel(db).toFile(existing);
  // Record 20000 stands in row 20001 because of the header.
  EXPECT_EQ(Read(existing).cells.at(0).at("A20001").value, "the same text in every row, so that it compresses well");
}

}  // namespace
