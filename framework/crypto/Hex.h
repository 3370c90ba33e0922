#pragma once

#include <optional>
#include <string>
#include <string_view>

// Two lower-case hexadecimal digits per byte, no separators.
std::string EncodeHex(std::string_view bytes);
// The bytes of a hexadecimal text (either letter case); nothing for a text of
// odd length or with any other character, so a damaged text never decodes to
// something plausible.
std::optional<std::string> DecodeHex(std::string_view hex);
