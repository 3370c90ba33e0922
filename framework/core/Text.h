#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Currency.h"

// Text is UTF-8 bytes in std::string throughout.

// The platform line end, the same in every generated or exported file.
extern const std::string EndOfLine;

// Split: the empty text gives no element; a trailing separator gives a
// trailing empty element ("a,b," -> "a", "b", ""). An empty separator gives
// the whole text as one element.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// White space is ASCII blank, tab, CR, LF, VT and FF.
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);

// Letter case is changed for ASCII letters only; other bytes stay as they are.
std::string Uppercase(std::string_view text);
std::string Lowercase(std::string_view text);

// Full Unicode case folding ("Ä" and "ä" alike, "ß" and "ẞ" as "ss"), for
// names compared without letter case; not for display. Malformed UTF-8
// reads as U+FFFD.
std::string CaseFolded(std::string_view text);

// The platform's text equality: ASCII letter case is ignored.
bool TextEquals(std::string_view a, std::string_view b);

// Number formatting. Patterns use "#" (optional digit), "0" (required digit)
// and "." (decimal point), e.g. "#", "###############0.0###" or "#.00".
// The value is rounded to the pattern's decimals (half away from zero);
// optional decimals that are zero are dropped, a point with no decimals left
// after it is dropped too. A value of zero under a pattern of only "#" gives
// "0" (never the empty text, so a number always reads back).
std::string Str(int64_t value);
std::string Str(int64_t value, std::string_view pattern);
std::string Str(double value, std::string_view pattern);
std::string Str(Currency value, std::string_view pattern);
