/*
 * Writes numbers as text that keeps a decimal point in finite reals. Both double writers let
 * to_chars produce the scientific form in a local buffer, then WriteDecimal lays its digits out as
 * fixed or scientific text. They return the end of the text and add no terminating null, so the
 * caller provides the room and takes the length from the pointers.
 */
#include "framework/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {
// The fixed form is kept while it has at most 16 decimals (what the
// application's number patterns show) or the value is not tiny.
constexpr int kMaxFixedDecimals = 16;
constexpr int kMinFixedExponent = -5;
constexpr int kMaxFixedIntegerDigits = 16;
}  // namespace

// The longest value, the lowest int64_t, takes 20 characters, so the buffer suffices.
void AppendInteger(std::string& out, int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, static_cast<size_t>(result.ptr - buffer));
}

namespace {

// Lays out the digits of to_chars' scientific form, [-]d[.ddd]e(+|-)xx,
// read off in place: this runs once per real of a dump.
char* WriteDecimal(char* out, char* scientific, char* end, int* decimalsOut) {
  char* digits = scientific;
  bool negative = *digits == '-';
  if (negative) ++digits;
  char* e = digits + 1;
  // For "1.25e+02" the 1 is copied over the point, so digits starts at "125" and e stops at the
  // 'e': count 3, exponent 2. This alters the caller's buffer.
  if (*e == '.') {
    // The first digit steps over the point: the digits stand together.
    *e = *digits++;
    while (*e != 'e') ++e;
  }
  int count = static_cast<int>(e - digits);
  int exponent = 0;
  for (const char* x = e + 2; x < end; ++x) exponent = exponent * 10 + (*x - '0');
  if (e[1] == '-') exponent = -exponent;

  // At most 27 bytes: "-0." + 4 zeros + 20 digits, or "-" + 20 digits,
  // "." and "e-324".
  char* put = out;
  if (negative) *put++ = '-';
  auto copy = [&](const char* from, int length) {
    std::memcpy(put, from, static_cast<size_t>(length));
    put += length;
  };
  auto zeros = [&](int length) {
    std::memset(put, '0', static_cast<size_t>(length));
    put += length;
  };
  // The decimals that fixed notation needs: 1.25e-03 has count 3 and exponent -3, so 5, as in
  // 0.00125. A negative result means zeros must be filled in before the point.
  int decimals = count - 1 - exponent;
  int fixedDecimals = decimals;
  // 1e-10 needs 10 decimals and stays fixed; 1.5e-17 needs 18 with an exponent below -5 and turns
  // scientific, as does 1e16 with its 17 integer digits.
  if (exponent < kMaxFixedIntegerDigits && (decimals <= kMaxFixedDecimals || exponent >= kMinFixedExponent)) {
    if (exponent < 0) {
      copy("0.", 2);
      zeros(-exponent - 1);
      copy(digits, count);
    } else if (count <= exponent + 1) {
      // Whole numbers end in ".0": 1.2e+03 becomes "12", two zeros and ".0". The reported decimals
      // are then 1, not the computed -2.
      copy(digits, count);
      zeros(exponent + 1 - count);
      copy(".0", 2);
      fixedDecimals = 1;
    } else {
      // 1.25e+01 splits after exponent + 1 = 2 digits, giving "12.5".
      copy(digits, exponent + 1);
      *put++ = '.';
      copy(digits + exponent + 1, decimals);
    }
  } else {
    // -1 tells the caller that the text is not in fixed notation.
    fixedDecimals = -1;
    *put++ = digits[0];
    *put++ = '.';
    // A single digit gets a "0" after the point, so 1e16 reads "1.0e+16".
    if (count > 1)
      copy(digits + 1, count - 1);
    else
      *put++ = '0';
    *put++ = 'e';
    *put++ = e[1];
    const char* x = e + 2;
    while (x + 1 < end && *x == '0') ++x;  // no leading zeros: "e-6", "e+16"
    copy(x, static_cast<int>(end - x));
  }
  if (decimalsOut) *decimalsOut = fixedDecimals;
  return put;
}

// Infinity is written as a number beyond a double's range, which strtod, for one, reads back as
// infinity.
char* WriteSpecial(char* out, double value, int* decimalsOut) {
  auto literal = [&](std::string_view text) { return std::copy(text.begin(), text.end(), out); };
  if (decimalsOut) *decimalsOut = -1;
  if (std::isnan(value)) return literal("NaN");
  return literal(value < 0 ? "-1.0e999" : "1.0e999");
}

}  // namespace

// Without a precision, to_chars gives the shortest digits that read back to the same double.
char* WriteRoundTripDouble(char* out, double value, int* decimalsOut) {
  if (!std::isfinite(value)) return WriteSpecial(out, value, decimalsOut);
  char scientific[32];
  char* end = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
  return WriteDecimal(out, scientific, end, decimalsOut);
}

// The precision counts digits after the point, hence one less than the significant digits. With 3
// digits, 1234.5 becomes 1.23e+03 and then "1230.0", and 2 keeps its zeros as "2.00".
char* WriteDoubleDigits(char* out, double value, int significantDigits, int* decimalsOut) {
  if (!std::isfinite(value)) return WriteSpecial(out, value, decimalsOut);
  char scientific[48];
  char* end = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific,
                            std::clamp(significantDigits, 1, kMaxSignificantDigits) - 1)
                  .ptr;
  return WriteDecimal(out, scientific, end, decimalsOut);
}

// Returns the number of decimals written, or -1 for scientific, infinite and NaN text.
int AppendRoundTripDouble(std::string& out, double value) {
  char text[kRoundTripDoubleSize];
  int decimals;
  out.append(text, static_cast<size_t>(WriteRoundTripDouble(text, value, &decimals) - text));
  return decimals;
}

std::string RoundTripDouble(double value) {
  std::string out;
  AppendRoundTripDouble(out, value);
  return out;
}
