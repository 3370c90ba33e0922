#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct lxw_format;

// A cell format of a workbook (ExcelWriterWorkbook::AddFormat); it belongs
// to the workbook and lives as long as it.
class ExcelWriterFormat {
 public:
  // The writer's alignment values: horizontal 0 none, 1 left, 2 center,
  // 3 right, 4 fill, 5 justify, 6 center across, 7 distributed; vertical
  // 0 none, 1 top, 2 bottom, 3 center, 4 justify, 5 distributed.
  enum HorizontalAlignmentValues {
    kHNone,
    kHLeft,
    kHCenter,
    kHRight,
    kHFill,
    kHJustify,
    kHCenterAcross,
    kHDistributed
  };
  enum VerticalAlignmentValues { kVNone, kVTop, kVBottom, kVCenter, kVJustify, kVDistributed };

  explicit ExcelWriterFormat(lxw_format* format) : mFormat(format) {}

  void Bold(bool value);
  void TextWrap(bool value);
  void HorizontalAlignment(int value);  // raises InvalidArgumentException out of range
  void VerticalAlignment(int value);
  void SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue);
  // A number format string such as "#,##0.00" or "dd-mmm-yyyy".
  void SetPresentationFormat(const std::string& format);

  lxw_format* Handle() const { return mFormat; }

 private:
  lxw_format* mFormat;
};

using ExcelWriterFormatPtr = std::shared_ptr<ExcelWriterFormat>;
