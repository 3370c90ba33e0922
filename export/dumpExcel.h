#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/FolderItem.h"
#include "framework/db/SQLiteDatabase.h"
#include "framework/excel/ExcelWriterWorkbook.h"

// The workbook dump: one worksheet per table (every table of the schema, in
// name order) with a formatted header row of every column select * returns,
// generated ones included, and one typed cell per value. The
// constructor collects the table names; toFile writes the workbook, staged
// beside the file and moved over it only when complete. A table with more
// rows than a sheet holds stops the export with a message; a read error
// raises DatabaseException; either way the file is left as it was. Runs on
// the user-interface thread, yielding to the event loop.
class dumpExcel {
 public:
  explicit dumpExcel(std::shared_ptr<SQLiteDatabase> db);
  // The platform's write-only property: assigning a file runs the export.
  void toFile(const FolderItemPtr& file);

 private:
  class SheetWriter;

  // How a column's values are written, from its declared type.
  enum class Group { Text, Integer, Currency, Double, Date, Other };
  static Group GroupOf(const std::string& declaredType);

  void getTables();
  // False when the table does not fit a worksheet (the user has been told).
  bool doTable(const std::string& tableName);
  bool FitsWorksheet(const std::string& tableName);
  void RefuseTooManyRows(const std::string& tableName);
  void WriteCell(uint32_t column, uint32_t row, Group group, const DatabaseField& field);

  std::shared_ptr<SQLiteDatabase> intDB;
  std::vector<std::string> tables;
  ExcelWriterWorkbookPtr xl;
  ExcelWriterWorksheetPtr mSheet;
  std::vector<bool> mWidened;  // per column of the current sheet: a date with a time was written
  ExcelWriterFormatPtr headFormat, txtFormat, intFormat, currFormat, numFormat, dateFormat, dateLongFormat;
};
