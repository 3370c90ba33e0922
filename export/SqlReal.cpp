#include "export/SqlReal.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "framework/core/NumberText.h"
#include "framework/db/SQLiteReal.h"

namespace {

bool ReadsAs(std::string_view text, double value) {
  double read = SQLiteRealOfLiteral(text);
  return std::memcmp(&read, &value, sizeof read) == 0;
}

// Appends the first decimal that SQLite reads as value: the shortest
// round-trip one, else the value rounded to 17, 18 or 19 significant digits
// (SQLite's significand takes no more). False, with the last of them
// appended, when none is read right.
bool AppendDecimal(std::string& out, double value, int minimumDecimals) {
  size_t start = out.size();
  int decimals = AppendRoundTripDouble(out, value);
  if (decimals >= 0 && decimals < minimumDecimals) out.append(static_cast<size_t>(minimumDecimals - decimals), '0');
  if (ReadsAs(std::string_view(out).substr(start), value)) return true;
  out.resize(start);
  char text[kRoundTripDoubleSize];
  for (int digits = 17;; ++digits) {
    std::string_view written(text, static_cast<size_t>(WriteDoubleDigits(text, value, digits) - text));
    bool exact = ReadsAs(written, value);
    if (exact || digits == 19) {
      out.append(written);
      return exact;
    }
  }
}

}  // namespace

void AppendSqlReal(std::string& out, double value, int minimumDecimals) {
  if (!std::isfinite(value)) {
    AppendRoundTripDouble(out, value);
    return;
  }
  size_t start = out.size();
  if (AppendDecimal(out, value, minimumDecimals)) return;
  // Some values of the lowest exponents SQLite reaches through no decimal:
  // its last step there divides in double precision, which skips them. Half
  // the exponent is far from that range, and the product of two doubles
  // whose exponents add up is exact.
  out.resize(start);
  int exponent;
  std::frexp(value, &exponent);
  int half = exponent / 2;
  AppendDecimal(out, std::ldexp(value, -half), 0);
  out += '*';
  AppendDecimal(out, std::ldexp(1.0, half), 0);
}
