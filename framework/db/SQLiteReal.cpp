#include "framework/db/SQLiteReal.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The exponents SQLite scales by: up to 307 at once, up to 341 - 308 before
// a last step of 10^308.
constexpr int kPowers = 308;

// 10 to the power e as SQLite makes it, by repeated squaring in its own
// precision (its LONGDOUBLE_TYPE): the rounding errors are part of what it
// reads. Made once, as a dump asks for every real.
long double PowerOfTen(int e) {
  static const auto powers = [] {
    std::array<long double, kPowers> table;
    for (int n = 0; n < kPowers; ++n) {
      long double x = 10.0L, result = 1.0L;
      for (int bits = n; bits; bits >>= 1, x *= x)
        if (bits & 1) result *= x;
      table[static_cast<size_t>(n)] = result;
    }
    return table;
  }();
  return powers[static_cast<size_t>(e)];
}

}  // namespace

double SQLiteRealOfLiteral(std::string_view text) {
  constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
  const char* z = text.data();
  const char* end = z + text.size();
  int sign = 1;
  if (z < end && (*z == '-' || *z == '+')) sign = *z++ == '-' ? -1 : 1;
  // The significand takes digits while it has room; the point and the
  // digits it could not take move the exponent.
  int64_t s = 0;
  int shift = 0;
  while (z < end && IsDigit(*z)) {
    s = s * 10 + (*z++ - '0');
    if (s >= (kLargest - 9) / 10)
      while (z < end && IsDigit(*z)) ++z, ++shift;
  }
  if (z < end && *z == '.') {
    for (++z; z < end && IsDigit(*z); ++z) {
      if (s < (kLargest - 9) / 10) {
        s = s * 10 + (*z - '0');
        --shift;
      }
    }
  }
  int exponent = 0, exponentSign = 1;
  if (z < end && (*z == 'e' || *z == 'E')) {
    ++z;
    if (z < end && (*z == '-' || *z == '+')) exponentSign = *z++ == '-' ? -1 : 1;
    for (; z < end && IsDigit(*z); ++z) exponent = exponent < 10000 ? exponent * 10 + (*z - '0') : 10000;
  }
  int e = exponent * exponentSign + shift;
  bool negativeExponent = e < 0;
  if (negativeExponent) e = -e;
  if (s == 0) return sign < 0 ? -0.0 : 0.0;
  // Powers of ten the significand can take itself are moved into it.
  for (; e > 0; --e) {
    if (!negativeExponent) {
      if (s >= kLargest / 10) break;
      s *= 10;
    } else {
      if (s % 10 != 0) break;
      s /= 10;
    }
  }
  s = sign < 0 ? -s : s;
  if (e == 0) return static_cast<double>(s);
  double result;
  if (e > 307) {
    if (e >= 342) return negativeExponent ? 0.0 * static_cast<double>(s) : HUGE_VAL * static_cast<double>(s);
    // Out of range of one power of ten: the last 10^308 is applied in double.
    long double scale = PowerOfTen(e - 308);
    if (negativeExponent) {
      result = static_cast<double>(static_cast<long double>(s) / scale);
      result /= 1.0e+308;
    } else {
      result = static_cast<double>(static_cast<long double>(s) * scale);
      result *= 1.0e+308;
    }
    return result;
  }
  long double scale = PowerOfTen(e);
  return static_cast<double>(negativeExponent ? static_cast<long double>(s) / scale
                                              : static_cast<long double>(s) * scale);
}
