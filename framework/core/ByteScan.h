#pragma once

#include <cstdint>
#include <cstring>

// Eight bytes at a time: the dumps' text writers copy long runs of bytes
// that need no care and stop only where one does. Each test tells whether
// any byte of the eight matches; which one is left to a byte loop.
namespace ByteScan {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

inline uint64_t Load(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Nonzero when a byte of word is zero.
constexpr uint64_t AnyZero(uint64_t word) { return (word - kOnes) & ~word & kHighs; }
// Nonzero when a byte of word equals byte.
constexpr uint64_t Any(uint64_t word, unsigned char byte) { return AnyZero(word ^ (kOnes * byte)); }
// Nonzero when a byte of word is below limit (at most 128).
constexpr uint64_t AnyBelow(uint64_t word, unsigned char limit) { return (word - kOnes * limit) & ~word & kHighs; }
// Nonzero when a byte of word is not ASCII.
constexpr uint64_t AnyHigh(uint64_t word) { return word & kHighs; }

}  // namespace ByteScan
