#include "framework/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {
// The fixed form is kept while it has at most 16 decimals (what the
// application's number patterns show) or the value is not tiny.
constexpr int kMaxFixedDecimals = 16;
constexpr int kMinFixedExponent = -5;
constexpr int kMaxFixedIntegerDigits = 16;
}  // namespace

void AppendInteger(std::string& out, int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendRoundTripDouble(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-1.0e999" : "1.0e999";
    return;
  }
  // Shortest digits in scientific form: [-]d[.ddd]e[+-]xx.
  char buffer[40];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  size_t e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  char digits[24];
  size_t count = 0;
  for (char c : mantissa)
    if (c != '.') digits[count++] = c;
  if (negative) out += '-';
  int decimals = static_cast<int>(count) - 1 - exponent;
  if (exponent < kMaxFixedIntegerDigits && (decimals <= kMaxFixedDecimals || exponent >= kMinFixedExponent)) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out.append(digits, count);
      return;
    }
    size_t integerDigits = static_cast<size_t>(exponent) + 1;
    if (count <= integerDigits) {
      out.append(digits, count);
      out.append(integerDigits - count, '0');
      out += ".0";
    } else {
      out.append(digits, integerDigits);
      out += '.';
      out.append(digits + integerDigits, count - integerDigits);
    }
    return;
  }
  out += digits[0];
  out += '.';
  if (count > 1)
    out.append(digits + 1, count - 1);
  else
    out += '0';
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  AppendInteger(out, std::abs(exponent));
}

std::string RoundTripDouble(double value) {
  std::string out;
  AppendRoundTripDouble(out, value);
  return out;
}

int RoundTripDecimals(std::string_view text) {
  if (text.find_first_of("eEN") != std::string_view::npos) return -1;
  size_t point = text.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}
