/*
 * Writes the tables of a database into a workbook, one sheet each. The constructor gathers the
 * names and toFile walks them; for each, doTable sets up the sheet and its header, then ReadRows
 * drives a SheetWriter that passes every value to WriteCell. The formats, the current sheet and
 * the widened flags are shared members, so toFile has to create the formats and doTable the sheet
 * and flags before the first row is read. A refused table comes back as false through doTable, and
 * toFile then leaves without committing.
 */
#include "export/dumpExcel.h"

#include "export/ReadSnapshot.h"
#include "export/RowReader.h"
#include "export/SelectColumns.h"
#include "framework/core/DialogService.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Exceptions.h"
#include "framework/core/StagedFile.h"
#include "framework/core/Text.h"
#include "schema/ROVoriZivu.h"
#include "schema/SqlQuote.h"

namespace {
constexpr double kTextWidth = 30, kIntegerWidth = 10, kCurrencyWidth = 15, kDoubleWidth = 15, kDateWidth = 12,
                 kDateTimeWidth = 20;
}  // namespace

// The names are read once, here: a table created between construction and toFile gets no sheet.
dumpExcel::dumpExcel(std::shared_ptr<SQLiteDatabase> db) : intDB(std::move(db)) { getTables(); }

// Clearing first means that a failed connection or query leaves an empty list, which toFile takes
// as nothing to do.
void dumpExcel::getTables() {
  tables.clear();
  if (!ROVoriZivu::ConnectOrReport(intDB)) return;  // nothing is open: toFile writes nothing
  auto records = intDB->SQLSelect(
      "Select sqlite_master.name From sqlite_master Where sqlite_master.type = 'table' Order By sqlite_master.name");
  if (!records) return;
  while (!records->IsEOF()) {
    tables.push_back(records->Field("name").StringValue());
    records->MoveNext();
    YieldToEventLoop();
  }
}

// Expects the type in lower case and matches it whole, so "varchar(20)" or "real" gives Other:
// default column width, and cells that follow each value's storage class.
dumpExcel::Group dumpExcel::GroupOf(const std::string& declaredType) {
  if (declaredType == "text") return Group::Text;
  if (declaredType == "integer" || declaredType == "int64" || declaredType == "int32") return Group::Integer;
  if (declaredType == "currency") return Group::Currency;
  if (declaredType == "double") return Group::Double;
  if (declaredType == "date" || declaredType == "datetime" || declaredType == "timestamp") return Group::Date;
  return Group::Other;
}

void dumpExcel::toFile(const FolderItemPtr& file) {
  if (tables.empty()) return;
  StagedFile staged(file);
  // Spans the row counts and the reading of all tables, and ends only after the last one.
  ReadSnapshot snapshot(intDB);
  xl = ExcelWriterWorkbook::Create(FolderItem::FromPath(staged.TemporaryPath()), file);
  headFormat = xl->AddFormat();
  txtFormat = xl->AddFormat();
  intFormat = xl->AddFormat();
  currFormat = xl->AddFormat();
  numFormat = xl->AddFormat();
  dateFormat = xl->AddFormat();
  dateLongFormat = xl->AddFormat();
  using F = ExcelWriterFormat;
  headFormat->Bold(true);
  headFormat->HorizontalAlignment(F::kHCenter);
  headFormat->SetBackgroundColor(255, 255, 210);
  txtFormat->TextWrap(true);
  txtFormat->VerticalAlignment(F::kVCenter);
  // The sections are for positive, negative and zero: 5 shows as 5, -5 as (5), and 0 as a blank
  // although the cell still holds 0.
  intFormat->SetPresentationFormat("#;(#); ");
  intFormat->VerticalAlignment(F::kVCenter);
  // Here -1234.5 shows in red as (1,234.50); only the display is rounded to two decimals.
  currFormat->SetPresentationFormat("#,###,###,##0.00;[Red] (#,###,###,##0.00); ");
  currFormat->VerticalAlignment(F::kVCenter);
  numFormat->SetPresentationFormat("#,###,###,##0.000000;[Red] (#,###,###,##0.000000); ");
  numFormat->VerticalAlignment(F::kVCenter);
  dateFormat->SetPresentationFormat("dd-mmm-yyyy");
  dateFormat->VerticalAlignment(F::kVCenter);
  dateFormat->HorizontalAlignment(F::kHCenter);
  dateLongFormat->SetPresentationFormat("dd-mmm-yyyy hh:mm:ss");
  dateLongFormat->VerticalAlignment(F::kVCenter);
  dateLongFormat->HorizontalAlignment(F::kHCenter);
  for (size_t i = 0; i < tables.size(); ++i) {
    if (!doTable(tables[i])) {
      xl.reset();  // released unclosed: writes nothing
      return;
    }
    YieldToEventLoop();
  }
  snapshot.End();
  // Close has to come before Commit, since the staged file must be complete when it replaces the
  // target.
  xl->Close();
  staged.Commit();
}

// The header takes one of the kMaxRows rows, so at most kMaxRows - 1 records fit. Were the limit
// 100, a table of 99 would count 99 and pass, while 100 or 5000 would both count 100 and be
// refused. A count that cannot be read passes as well; SheetWriter still checks every row.
bool dumpExcel::FitsWorksheet(const std::string& tableName) {
  // Counted before anything of the table is written, so a table too large
  // is refused at once rather than after writing a sheet's worth of rows;
  // the count stops at the first row too many, whatever the table's size.
  auto count = intDB->SQLSelect("select count(*) from (select 1 from " + SqlQuotedIdentifier(tableName) + " limit " +
                                Str(static_cast<int64_t>(ExcelWriterWorksheet::kMaxRows)) + ")");
  if (!count || count->IsEOF() || count->IdxField(1).Int64Value() < ExcelWriterWorksheet::kMaxRows) return true;
  RefuseTooManyRows(tableName);
  return false;
}

void dumpExcel::RefuseTooManyRows(const std::string& tableName) {
  MsgBox("The table \"" + tableName + "\" has more rows than a worksheet holds (" +
         Str(static_cast<int64_t>(ExcelWriterWorksheet::kMaxRows - 1)) +
         " besides the header). The workbook was not written.");
}

// The rows of a table below its header row, each cell written by the
// column's group; the row after the last a sheet holds refuses the table.
class dumpExcel::SheetWriter final : public RowWriter {
 public:
  // The name and the groups are held by reference and must outlive the writer; doTable keeps both
  // until ReadRows returns.
  SheetWriter(dumpExcel& dump, const std::string& tableName, const std::vector<Group>& groups)
      : mDump(dump), mTableName(tableName), mGroups(groups) {}
  // Rows are numbered from 0, so kMaxRows - 1 is the last valid one. This catches what the count
  // beforehand did not.
  bool BeginRow() override {
    if (mRow < ExcelWriterWorksheet::kMaxRows) return true;
    mDump.RefuseTooManyRows(mTableName);
    return false;
  }
  void Cell(size_t column, const DatabaseField& field) override {
    mDump.WriteCell(static_cast<uint32_t>(column), mRow, mGroups[column], field);
  }
  void EndRow() override { ++mRow; }

 private:
  dumpExcel& mDump;
  const std::string& mTableName;
  const std::vector<Group>& mGroups;
  // Row 0 holds the header.
  uint32_t mRow = 1;
};

bool dumpExcel::doTable(const std::string& tableName) {
  if (!FitsWorksheet(tableName)) return false;
  mSheet = xl->AddWorksheet(tableName);
  mSheet->Zoom(125);
  // Both lists and the groups below share one index, which is also the sheet's column and the
  // number ReadRows hands to Cell, as it gets the names in this same order.
  std::vector<std::string> names, types;
  for (auto& column : SelectStarColumns(*intDB, tableName)) {
    names.push_back(std::move(column.name));
    types.push_back(Lowercase(column.declaredType));
  }
  std::vector<Group> groups;
  for (uint32_t column = 0; column < names.size(); ++column) {
    mSheet->CellText(column, 0, headFormat, names[column]);
    Group group = GroupOf(types[column]);
    groups.push_back(group);
    switch (group) {
      case Group::Text:
        mSheet->ColumnWidth(column, kTextWidth);
        break;
      case Group::Integer:
        mSheet->ColumnWidth(column, kIntegerWidth);
        break;
      case Group::Currency:
        mSheet->ColumnWidth(column, kCurrencyWidth);
        break;
      case Group::Double:
        mSheet->ColumnWidth(column, kDoubleWidth);
        break;
      case Group::Date:
        mSheet->ColumnWidth(column, kDateWidth);
        break;
      case Group::Other:
        break;
    }
  }
  // Flags of the previous sheet must not carry over, and WriteCell indexes this by column, so it
  // is sized before any row is read.
  mWidened.assign(names.size(), false);
  SheetWriter writer(*this, tableName, groups);
  return ReadRows(*intDB, tableName, names, writer);
}

// A NULL leaves its cell empty. A text column writes everything else as text, so a number stored
// there becomes a text cell.
void dumpExcel::WriteCell(uint32_t column, uint32_t row, Group group, const DatabaseField& field) {
  StorageClass type = field.Type();
  if (type == StorageClass::Null) return;
  if (group == Group::Text) {
    mSheet->CellText(column, row, txtFormat, field.Bytes());
    return;
  }
  if (group == Group::Date) {
    // A date before 1900 or after 9999 has no cell form and keeps its text.
    if (std::shared_ptr<Date> date = field.DateValue()) {
      if (!ExcelWriterWorksheet::CanHoldDate(*date)) {
        mSheet->CellText(column, row, txtFormat, field.Bytes());
      } else if (date->Hour() != 0 || date->Minute() != 0 || date->Second() != 0 || date->Nanosecond() != 0) {
        mSheet->CellDateValue(column, row, dateLongFormat, *date);
        // The first value with a time widens the column from 12 to 20; the flag spares the later
        // ones the call.
        if (!mWidened[column]) mSheet->ColumnWidth(column, kDateTimeWidth);
        mWidened[column] = true;
      } else {
        mSheet->CellDateValue(column, row, dateFormat, *date);
      }
      return;
    }
  }
  // Number columns, columns of no group and the values of a date column
  // that are no date (text in another form, a number): the cell follows
  // the storage class, so a text is not turned into 0 nor a REAL cut to an
  // integer.
  switch (type) {
    case StorageClass::Null:
    case StorageClass::Blob:
      return;
    case StorageClass::Integer:
      // The column's group picks only the look: an integer 5 shows as 5.00 in a currency column
      // and 5.000000 in a double one.
      mSheet->CellNumericValue(column, row,
                               group == Group::Currency ? currFormat
                               : group == Group::Double ? numFormat
                                                        : intFormat,
                               static_cast<double>(field.Int64Value()));
      return;
    case StorageClass::Real:
      // Even in an integer column a REAL gets a format with decimals, so 2.5 shows as 2.500000.
      mSheet->CellNumericValue(column, row, group == Group::Currency ? currFormat : numFormat, field.DoubleValue());
      return;
    case StorageClass::Text:
      mSheet->CellText(column, row, txtFormat, field.Bytes());
      return;
  }
}
