#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Database text is bytes: it need not be valid UTF-8. Formats that must be
// valid UTF-8 (JSON, the workbook's XML) repair it with these.

// The length of the well-formed UTF-8 sequence that starts at text[pos]
// (1 to 4), or 0 when the bytes there form none (a stray continuation byte,
// an overlong form, a surrogate, a value above U+10FFFF, a cut sequence).
size_t Utf8SequenceLength(std::string_view text, size_t pos);
bool IsValidUtf8(std::string_view text);
// Appends text with every byte that starts no well-formed sequence replaced
// by U+FFFD.
void AppendValidUtf8(std::string& out, std::string_view text);
std::string ValidUtf8(std::string_view text);

extern const std::string_view kUtf8ReplacementCharacter;  // U+FFFD
