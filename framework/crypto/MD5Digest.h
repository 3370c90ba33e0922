#pragma once

#include <memory>
#include <string>
#include <string_view>

// An MD5 digest over data handed in by pieces, so a large file never has to
// be held in memory.
class MD5Digest {
 public:
  MD5Digest();
  ~MD5Digest();
  MD5Digest(const MD5Digest&) = delete;
  MD5Digest& operator=(const MD5Digest&) = delete;

  void Process(std::string_view data);
  // The 16 digest bytes of everything processed so far.
  std::string Value() const;

 private:
  struct State;
  std::unique_ptr<State> mState;
};
