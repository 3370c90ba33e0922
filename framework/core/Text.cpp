#include "framework/core/Text.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

const std::string EndOfLine = "\n";

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  if (separator.empty()) {
    parts.emplace_back(text);
    return parts;
  }
  size_t start = 0;
  while (true) {
    size_t found = text.find(separator, start);
    if (found == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, found - start));
    start = found + separator.size();
  }
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string result;
  size_t size = 0;
  for (const auto& part : parts) size += part.size() + separator.size();
  result.reserve(size);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result.append(separator);
    result.append(parts[i]);
  }
  return result;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  size_t start = 0;
  while (true) {
    size_t found = text.find(find, start);
    if (found == std::string_view::npos) break;
    result.append(text.substr(start, found - start));
    result.append(replacement);
    start = found + find.size();
  }
  result.append(text.substr(start));
  return result;
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
}  // namespace

std::string LTrim(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  return std::string(text.substr(start));
}

std::string RTrim(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) { return LTrim(RTrim(text)); }

std::string Uppercase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiUpper(c);
  return result;
}

std::string Lowercase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiLower(c);
  return result;
}

std::string CaseFolded(std::string_view text) {
  // Qt folds one character to one; the full lower- and upper-case mappings
  // first bring in the folds to several ("ß" to "ss", "ﬁ" to "fi"). Dotless
  // "ı" meets "i" on the way, which only makes more names alike.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .toLower()
      .toUpper()
      .toLower()
      .toCaseFolded()
      .toStdString();
}

bool TextEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

namespace {

struct NumberPattern {
  int requiredIntegerDigits = 0;
  int requiredDecimals = 0;
  int maxDecimals = 0;
};

NumberPattern ParsePatternText(std::string_view pattern) {
  NumberPattern parsed;
  size_t point = pattern.find('.');
  std::string_view integerPart = pattern.substr(0, point);
  for (char c : integerPart) {
    if (c == '0') ++parsed.requiredIntegerDigits;
  }
  if (point != std::string_view::npos) {
    for (char c : pattern.substr(point + 1)) {
      if (c == '0' || c == '#') {
        if (c == '0') parsed.requiredDecimals = parsed.maxDecimals + 1;
        ++parsed.maxDecimals;
      }
    }
  }
  return parsed;
}

// A dump formats millions of values with the same one or two patterns.
const NumberPattern& ParsePattern(std::string_view pattern) {
  thread_local std::string lastText;
  thread_local NumberPattern last = ParsePatternText("");
  if (pattern != lastText) {
    last = ParsePatternText(pattern);
    lastText.assign(pattern);
  }
  return last;
}

// Lays out an exact decimal: sign, integer digits and the decimal digits
// already rounded to the pattern's maximum. Built in one string: this runs
// once per number of a dump.
std::string Layout(bool negative, std::string_view integerDigits, std::string_view decimals,
                   const NumberPattern& pattern) {
  size_t keep = decimals.size();
  while (keep > static_cast<size_t>(pattern.requiredDecimals) && decimals[keep - 1] == '0') --keep;
  decimals = decimals.substr(0, keep);
  // Leading zeros of the integer part are optional digits.
  size_t firstNonZero = integerDigits.find_first_not_of('0');
  integerDigits = firstNonZero == std::string_view::npos ? std::string_view() : integerDigits.substr(firstNonZero);
  size_t required = static_cast<size_t>(pattern.requiredIntegerDigits);
  size_t padding = integerDigits.size() < required ? required - integerDigits.size() : 0;
  bool isZero = integerDigits.empty() && decimals.find_first_not_of('0') == std::string_view::npos;
  std::string result;
  result.reserve(2 + padding + integerDigits.size() + decimals.size());
  if (negative && !isZero) result += '-';
  if (integerDigits.empty() && padding == 0 && decimals.empty()) result += '0';
  result.append(padding, '0');
  result += integerDigits;
  if (!decimals.empty()) {
    result += '.';
    result += decimals;
  }
  return result;
}

// An exact fixed-point value: magnitude in units of 10^-scale, scale <= the
// pattern's maximum decimals.
std::string FormatFixed(bool negative, uint64_t magnitude, int scale, const NumberPattern& pattern) {
  // Callers have already rounded to at most the pattern's decimals.
  char digits[32];
  auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  std::string_view text(digits, static_cast<size_t>(end - digits));
  size_t decimalsGiven = static_cast<size_t>(scale);
  std::string_view integerDigits = text.size() > decimalsGiven ? text.substr(0, text.size() - decimalsGiven) : "";
  // The decimals: the last scale digits, left-padded with zeros when the
  // magnitude is smaller; zeros beyond scale are optional and dropped again.
  std::string decimals(decimalsGiven - std::min(decimalsGiven, text.size()), '0');
  decimals += text.substr(text.size() - std::min(decimalsGiven, text.size()));
  if (static_cast<int>(decimals.size()) < pattern.requiredDecimals)
    decimals.append(static_cast<size_t>(pattern.requiredDecimals) - decimals.size(), '0');
  return Layout(negative, integerDigits, decimals, pattern);
}

uint64_t Magnitude(int64_t value) {
  return value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
}

}  // namespace

std::string Str(int64_t value) { return std::to_string(value); }

std::string Str(int64_t value, std::string_view pattern) {
  if (pattern.empty()) return Str(value);
  return FormatFixed(value < 0, Magnitude(value), 0, ParsePattern(pattern));
}

std::string Str(Currency value, std::string_view pattern) {
  NumberPattern parsed = ParsePattern(pattern);
  // Round on the exact units, half away from zero.
  bool negative = value.units < 0;
  uint64_t magnitude = Magnitude(value.units);
  int scale = 4;
  if (parsed.maxDecimals < scale) {
    uint64_t divisor = 1;
    for (int i = parsed.maxDecimals; i < scale; ++i) divisor *= 10;
    uint64_t remainder = magnitude % divisor;
    magnitude /= divisor;
    if (remainder * 2 >= divisor) ++magnitude;
    scale = parsed.maxDecimals;
  }
  return FormatFixed(negative, magnitude, scale, parsed);
}

std::string Str(double value, std::string_view pattern) {
  NumberPattern parsed = ParsePattern(pattern);
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Print more digits than needed, then round half away from zero on the
  // decimal text (printf alone rounds halves to even). to_chars prints the
  // same exact digits as printf at a fraction of the cost.
  size_t maxDecimals = static_cast<size_t>(parsed.maxDecimals);
  int precision = parsed.maxDecimals + 20;
  thread_local std::string buffer;
  buffer.resize(330 + static_cast<size_t>(precision));  // the largest double has 309 integer digits
  auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::fixed,
                               precision);
  std::string_view text(buffer.data(), static_cast<size_t>(printed.ptr - buffer.data()));
  size_t point = text.find('.');
  std::string_view integerPart = text.substr(0, point);
  std::string_view decimalPart = text.substr(point + 1, maxDecimals);
  if (text[point + 1 + maxDecimals] < '5') return Layout(std::signbit(value), integerPart, decimalPart, parsed);
  // Round up: the integer and decimal digits as one number, plus one in the
  // last place.
  thread_local std::string digits;
  digits.assign(1, '0');
  digits += integerPart;
  digits += decimalPart;
  size_t i = digits.size();
  while (digits[i - 1] == '9') digits[--i] = '0';
  ++digits[i - 1];
  std::string_view all(digits);
  return Layout(std::signbit(value), all.substr(0, all.size() - maxDecimals), all.substr(all.size() - maxDecimals),
                parsed);
}
