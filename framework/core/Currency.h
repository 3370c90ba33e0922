#pragma once

#include <compare>
#include <cstdint>
#include <string>

// A fixed-point amount with four decimal places, held in units of 1/10000.
struct Currency {
  int64_t units = 0;

  static constexpr int64_t kScale = 10000;
  static Currency FromUnits(int64_t units) { return Currency{units}; }
  double ToDouble() const { return static_cast<double>(units) / kScale; }
  auto operator<=>(const Currency&) const = default;
};
