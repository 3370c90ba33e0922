#include "framework/core/NumberText.h"

#include <charconv>
#include <cmath>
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
  out.append(buffer, static_cast<size_t>(result.ptr - buffer));
}

int AppendRoundTripDouble(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
    return -1;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-1.0e999" : "1.0e999";
    return -1;
  }
  // The shortest digits and their exponent in one call: [-]d[.ddd]e(+|-)xx.
  // They are read off in place: this runs once per real of a dump.
  char scientific[32];
  const char* end = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
  const char* p = scientific;
  bool negative = *p == '-';
  if (negative) ++p;
  char first = *p++;
  const char* rest = *p == '.' ? p + 1 : p;  // the digits after the first
  const char* e = rest;
  while (*e != 'e') ++e;
  int exponent = 0;
  for (const char* x = e + 2; x < end; ++x) exponent = exponent * 10 + (*x - '0');
  if (e[1] == '-') exponent = -exponent;
  int count = static_cast<int>(e - rest) + 1;

  // Longest text: "-0." + 5 zeros + 17 digits, or 17 digits + "e-324".
  char text[40];
  char* put = text;
  if (negative) *put++ = '-';
  auto digits = [&](int from, int length) {  // digits [from, from + length) of first + rest
    for (int i = from; i < from + length; ++i) *put++ = i == 0 ? first : rest[i - 1];
  };
  int decimals = count - 1 - exponent;
  int fixedDecimals = -1;
  if (exponent < kMaxFixedIntegerDigits && (decimals <= kMaxFixedDecimals || exponent >= kMinFixedExponent)) {
    if (exponent < 0) {
      *put++ = '0';
      *put++ = '.';
      for (int i = -exponent - 1; i > 0; --i) *put++ = '0';
      digits(0, count);
      fixedDecimals = decimals;
    } else if (count <= exponent + 1) {
      digits(0, count);
      for (int i = exponent + 1 - count; i > 0; --i) *put++ = '0';
      *put++ = '.';
      *put++ = '0';
      fixedDecimals = 1;
    } else {
      digits(0, exponent + 1);
      *put++ = '.';
      digits(exponent + 1, decimals);
      fixedDecimals = decimals;
    }
  } else {
    *put++ = first;
    *put++ = '.';
    if (count > 1)
      digits(1, count - 1);
    else
      *put++ = '0';
    *put++ = 'e';
    *put++ = e[1];
    const char* x = e + 2;
    while (x + 1 < end && *x == '0') ++x;  // no leading zeros: "e-6", "e+16"
    while (x < end) *put++ = *x++;
  }
  out.append(text, static_cast<size_t>(put - text));
  return fixedDecimals;
}

std::string RoundTripDouble(double value) {
  std::string out;
  AppendRoundTripDouble(out, value);
  return out;
}
