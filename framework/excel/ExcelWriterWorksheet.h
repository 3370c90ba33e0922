#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/Date.h"
#include "framework/excel/ExcelWriterFormat.h"

struct lxw_worksheet;

// One worksheet of a workbook, written in constant memory: rows go to disk
// as they are finished, so they must be written in ascending order (cells of
// the current row in any order). Columns and rows count from 0. Every
// failure of the writer raises IOException (a row or column beyond the
// sheet: OutOfBoundsException). A nil format means the writer's default.
class ExcelWriterWorksheet {
 public:
  static constexpr uint32_t kMaxRows = 1048576;  // rows a sheet holds, header included
  static constexpr uint16_t kMaxColumns = 16384;
  static constexpr size_t kMaxCellCharacters = 32767;

  explicit ExcelWriterWorksheet(lxw_worksheet* sheet) : mSheet(sheet) {}

  void Zoom(uint16_t percent);
  // The text is made fit for a cell: bytes that form no UTF-8 character
  // become U+FFFD, and a text longer than a cell holds is cut at the limit.
  void CellText(uint32_t column, uint32_t row, const ExcelWriterFormatPtr& format, std::string_view text);
  // A non-finite number has no cell form; it is written as the text
  // "Infinity", "-Infinity" or "NaN".
  void CellNumericValue(uint32_t column, uint32_t row, const ExcelWriterFormatPtr& format, double value);
  // The cell holds the date's time of day with its fraction of a second. A
  // date outside what a workbook can show (before 1900-01-01 or after
  // 9999-12-31) raises OutOfBoundsException; see CanHoldDate.
  void CellDateValue(uint32_t column, uint32_t row, const ExcelWriterFormatPtr& format, const Date& date);
  static bool CanHoldDate(const Date& date);
  void ColumnWidth(uint32_t column, double width);

  // What CellText writes for text (exposed for tests and callers that
  // measure).
  static void FitCellText(std::string& out, std::string_view text);

 private:
  lxw_worksheet* mSheet;
  std::string mText;  // reused for every text cell
};

using ExcelWriterWorksheetPtr = std::shared_ptr<ExcelWriterWorksheet>;
