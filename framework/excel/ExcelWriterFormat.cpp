/*
 * Sets properties of one libxlsxwriter cell format through the pointer the object was built with,
 * checking alignment numbers before they reach the library.
 */
#include "framework/excel/ExcelWriterFormat.h"

#include <xlsxwriter.h>

#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"

void ExcelWriterFormat::Bold(bool value) {
  // The library's setter can only turn the flag on, so turning it off writes the struct field;
  // TextWrap works the same way.
  if (value)
    format_set_bold(mFormat);
  else
    mFormat->bold = 0;
}

void ExcelWriterFormat::TextWrap(bool value) {
  if (value)
    format_set_text_wrap(mFormat);
  else
    mFormat->text_wrap = 0;
}

void ExcelWriterFormat::HorizontalAlignment(int value) {
  if (value < kHNone || value > kHDistributed) throw InvalidArgumentException("No horizontal alignment " + Str(value));
  format_set_align(mFormat, static_cast<uint8_t>(LXW_ALIGN_NONE + value));
}

void ExcelWriterFormat::VerticalAlignment(int value) {
  if (value < kVNone || value > kVDistributed) throw InvalidArgumentException("No vertical alignment " + Str(value));
  if (value == kVNone) return;
  // kVBottom (2) gives LXW_ALIGN_VERTICAL_TOP + 1; a 0 would land on a horizontal code, hence the
  // return above.
  format_set_align(mFormat, static_cast<uint8_t>(LXW_ALIGN_VERTICAL_TOP + value - kVTop));
}

void ExcelWriterFormat::SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue) {
  // Packs 0xRRGGBB: 255, 128, 0 gives 0xFF8000.
  format_set_bg_color(mFormat, static_cast<lxw_color_t>(red) << 16 | static_cast<lxw_color_t>(green) << 8 | blue);
}

void ExcelWriterFormat::SetPresentationFormat(const std::string& format) {
  format_set_num_format(mFormat, format.c_str());
}
