#include "framework/excel/ExcelWriterWorksheet.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Utf8.h"
#include "framework/excel/ExcelError.h"

namespace {

lxw_format* FormatOf(const ExcelWriterFormatPtr& format) { return format ? format->Handle() : nullptr; }

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "_xHHHH_" in a cell is read back as the character HHHH: text that holds
// it literally must escape its underscore.
bool IsEscapeLookalike(std::string_view text, size_t pos) {
  return pos + 7 <= text.size() && text[pos] == '_' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
         IsHex(text[pos + 2]) && IsHex(text[pos + 3]) && IsHex(text[pos + 4]) && IsHex(text[pos + 5]) &&
         text[pos + 6] == '_';
}

}  // namespace

void ExcelWriterWorksheet::Zoom(uint16_t percent) { worksheet_set_zoom(mSheet, percent); }

void ExcelWriterWorksheet::FitCellText(std::string& out, std::string_view text) {
  out.clear();
  bool plain = text.size() <= kMaxCellCharacters && text.find('\0') == std::string_view::npos &&
               text.find('_') == std::string_view::npos && IsValidUtf8(text);
  if (plain) {
    out.assign(text);
    return;
  }
  // A cell shows at most kMaxCellCharacters UTF-16 units, and no character
  // takes more than three bytes per unit: the rest of a huge text (a BLOB
  // shown as text) is never looked at.
  text = text.substr(0, std::min(text.size(), kMaxCellCharacters * 3 + 3));
  std::string repaired;
  if (!IsValidUtf8(text)) {
    repaired = ValidUtf8(text);
    text = repaired;
  }
  // The limit counts UTF-16 units of the text the cell shows; the writer
  // also counts the characters it is handed, escapes included, so each
  // escape is charged at its written length.
  size_t used = 0;
  for (size_t pos = 0; pos < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    size_t length = c < 0x80 ? 1 : Utf8SequenceLength(text, pos);
    size_t cost = length == 4 ? 2 : 1;
    bool lookalike = c == '_' && IsEscapeLookalike(text, pos);
    if (lookalike || c == 0) cost += 6;
    if (used + cost > kMaxCellCharacters) break;
    if (c == 0)
      out += "_x0000_";  // the writer takes C strings
    else {
      if (lookalike) out += "_x005F";
      out.append(text.substr(pos, length));
    }
    used += cost;
    pos += length;
  }
}

void ExcelWriterWorksheet::CellText(uint32_t column, uint32_t row, const ExcelWriterFormatPtr& format,
                                    std::string_view text) {
  FitCellText(mText, text);
  CheckExcel(worksheet_write_string(mSheet, row, static_cast<lxw_col_t>(column), mText.c_str(), FormatOf(format)),
             "Cannot write a text cell");
}

void ExcelWriterWorksheet::CellNumericValue(uint32_t column, uint32_t row, const ExcelWriterFormatPtr& format,
                                            double value) {
  if (!std::isfinite(value)) {
    CellText(column, row, format, std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity");
    return;
  }
  CheckExcel(worksheet_write_number(mSheet, row, static_cast<lxw_col_t>(column), value, FormatOf(format)),
             "Cannot write a number cell");
}

bool ExcelWriterWorksheet::CanHoldDate(const Date& date) { return date.Year() >= 1900 && date.Year() <= 9999; }

void ExcelWriterWorksheet::CellDateValue(uint32_t column, uint32_t row, const ExcelWriterFormatPtr& format,
                                         const Date& date) {
  if (!CanHoldDate(date)) throw OutOfBoundsException("A workbook cannot hold the date " + date.SQLDateTime());
  lxw_datetime value{date.Year(),
                     static_cast<uint8_t>(date.Month()),
                     static_cast<uint8_t>(date.Day()),
                     static_cast<uint8_t>(date.Hour()),
                     static_cast<uint8_t>(date.Minute()),
                     date.Second() + date.Nanosecond() / 1e9};
  CheckExcel(worksheet_write_datetime(mSheet, row, static_cast<lxw_col_t>(column), &value, FormatOf(format)),
             "Cannot write a date cell");
}

void ExcelWriterWorksheet::ColumnWidth(uint32_t column, double width) {
  auto col = static_cast<lxw_col_t>(column);
  CheckExcel(worksheet_set_column(mSheet, col, col, width, nullptr), "Cannot set a column width");
}
