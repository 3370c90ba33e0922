#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Number texts for formats that must read back exactly (dumps).

// The shortest decimal text that reads back as the same double, always with
// a digit on each side of the point: "1.0", "0.1", "-2.5",
// "0.30000000000000004"; with an exponent for 16 or more integer digits and
// for tiny values that would need more than 16 decimals ("1.0e+16",
// "1.0e-20"). Infinity gives "1.0e999"
// or "-1.0e999", which SQL and JSON readers take as out of range; NaN has
// no such text and gives "NaN" (callers write their null instead).
// Returns the count of decimals (digits after the point) of the fixed form,
// -1 for the exponent form, infinity and NaN.
int AppendRoundTripDouble(std::string& out, double value);
// The same text written to out, which has room for kRoundTripDoubleSize
// bytes; returns its end. decimalsOut, when given, receives the count above.
constexpr size_t kRoundTripDoubleSize = 32;
char* WriteRoundTripDouble(char* out, double value, int* decimalsOut = nullptr);
// The same layout for value rounded to the given count of significant
// digits (1 to kMaxSignificantDigits), trailing zeros kept: 17 digits of 0.1
// give "0.10000000000000001".
constexpr int kMaxSignificantDigits = 20;
char* WriteDoubleDigits(char* out, double value, int significantDigits, int* decimalsOut = nullptr);
std::string RoundTripDouble(double value);
// The decimal digits of value, with "-" when negative.
void AppendInteger(std::string& out, int64_t value);
