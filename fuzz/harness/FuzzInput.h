#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The input cut at NUL bytes into texts, so one input carries several fields.
inline std::vector<std::string> Pieces(std::string_view input, size_t atLeast) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t end = input.find('\0', start);
    pieces.emplace_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (pieces.size() < atLeast) pieces.resize(atLeast);
  return pieces;
}

// A number from the input at `offset` (zero past its end).
inline int64_t NumberAt(std::string_view input, size_t offset) {
  int64_t value = 0;
  if (offset < input.size()) std::memcpy(&value, input.data() + offset, std::min<size_t>(8, input.size() - offset));
  return value;
}

}  // namespace fuzz
