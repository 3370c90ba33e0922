/*
 * Encodes bytes as base64, three bytes to four characters, written straight into the grown string.
 */
#include "framework/core/Base64.h"

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

void AppendBase64(std::string& out, std::string_view bytes) {
  size_t start = out.size();
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.resize(start + (bytes.size() + 2) / 3 * 4);
  char* put = out.data() + start;
  size_t i = 0;
  // The unsigned char step keeps bytes from 0x80 up from being sign-extended into their
  // neighbours' bits.
  auto at = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    unsigned v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    *put++ = kAlphabet[v >> 18];
    *put++ = kAlphabet[(v >> 12) & 63];
    *put++ = kAlphabet[(v >> 6) & 63];
    *put++ = kAlphabet[v & 63];
  }
  if (size_t rest = bytes.size() - i) {
    // A lone 0x4D gives "TQ==".
    unsigned v = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
    *put++ = kAlphabet[v >> 18];
    *put++ = kAlphabet[(v >> 12) & 63];
    *put++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *put++ = '=';
  }
}

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  AppendBase64(out, bytes);
  return out;
}
