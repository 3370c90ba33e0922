/*
 * Checks and repairs UTF-8 in byte strings. Both the test and the repair walk the text from its
 * start, step over ASCII bytes directly and ask Utf8SequenceLength about the rest. A length of 0
 * ends the test with false, while the repair puts a replacement character there and goes on.
 */
#include "framework/core/Utf8.h"

const std::string_view kUtf8ReplacementCharacter = "\xEF\xBF\xBD";

size_t Utf8SequenceLength(std::string_view text, size_t pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  size_t left = text.size() - pos;
  unsigned char first = byte(0);
  if (first < 0x80) return 1;
  // The bound is tested before the byte is read, so a sequence cut off by the end of the text
  // gives 0.
  auto continuation = [&](size_t i) { return i < left && (byte(i) & 0xC0) == 0x80; };
  // C0 and C1 are left out, as they could only begin overlong forms.
  if (first >= 0xC2 && first <= 0xDF) return continuation(1) ? 2 : 0;
  if (first >= 0xE0 && first <= 0xEF) {
    if (!continuation(1) || !continuation(2)) return 0;
    unsigned char second = byte(1);
    if (first == 0xE0 && second < 0xA0) return 0;  // overlong
    if (first == 0xED && second > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (first >= 0xF0 && first <= 0xF4) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    unsigned char second = byte(1);
    if (first == 0xF0 && second < 0x90) return 0;  // overlong
    if (first == 0xF4 && second > 0x8F) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

bool IsValidUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    size_t length = Utf8SequenceLength(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

void AppendValidUtf8(std::string& out, std::string_view text) {
  size_t clean = 0;  // start of the run not yet copied
  for (size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    size_t length = Utf8SequenceLength(text, pos);
    if (length) {
      pos += length;
      continue;
    }
    out.append(text.substr(clean, pos - clean));
    out.append(kUtf8ReplacementCharacter);
    // Only one byte is given up, so the next is judged afresh: E2 82 41 becomes two replacement
    // characters and an A.
    clean = ++pos;
  }
  out.append(text.substr(clean));
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendValidUtf8(out, text);
  return out;
}
