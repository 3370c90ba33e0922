#include "framework/net/URLEncoding.h"

#include "framework/crypto/Hex.h"

std::string DecodeURLComponent(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      if (auto byte = DecodeHex(text.substr(i + 1, 2))) {
        result += *byte;
        i += 2;
        continue;
      }
    }
    result.push_back(text[i]);
  }
  return result;
}
