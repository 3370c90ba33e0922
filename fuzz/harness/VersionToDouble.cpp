/*
 * Tries the input as a version text, where a RuntimeException is an accepted answer but NaN is
 * not, then builds a text from five bounded numbers with VersionStringFor, where a
 * RuntimeException becomes a finding.
 */
#include <cmath>
#include <string>

#include "fuzz/harness/FuzzInput.h"
#include "fuzz/harness/FuzzSupport.h"
#include "fuzz/harness/Harness.h"
#include "updater/OvraException.h"
#include "updater/VersionNumbers.h"

void FuzzVersionToDouble(std::string_view input) {
  try {
    double value = Ovra::VersionToDouble(std::string(input));
    if (std::isnan(value)) fuzz::Fail("VersionToDouble gave NaN");
  } catch (const RuntimeException&) {
    // "Version is not properly formatted: ..." is the answer to a bad text.
  }

  // The remainder is taken before the sign is dropped, so the negation cannot overflow: with
  // modulo 4, -7 gives -3 and then 3.
  auto part = [&](size_t i, int64_t modulo) {
    int64_t n = fuzz::NumberAt(input, i * 8) % modulo;
    return n < 0 ? -n : n;
  };
  std::string text =
      Ovra::VersionStringFor(part(0, 100000), part(1, 100000), part(2, 100000), part(3, 4), part(4, 100000));
  try {
    Ovra::VersionToDouble(text);
  } catch (const RuntimeException& e) {
    fuzz::Fail("the version text " + text + " does not read back: " + e.what());
  }
}
