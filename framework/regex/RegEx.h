#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Exceptions.h"

VANTREL_EXCEPTION(RegExException, RuntimeException)

// The options of a search. The defaults are the platform's: letter case is
// ignored, "^" and "$" match at every line boundary, "." stops at a line end,
// quantifiers are greedy. Inline groups such as "(?mi-Us)" override them.
struct RegExOptions {
  bool CaseSensitive = false;
  bool TreatTargetAsOneLine = false;
  bool DotMatchAll = false;
  bool Greedy = true;
};

// One successful search: the whole match is sub-expression 0.
class RegExMatch {
 public:
  RegExMatch(std::string target, std::vector<int64_t> offsets, int count);
  // Groups up to the highest one that took part in the match, plus the whole
  // match: an optional group at the end that did not match is not counted.
  int SubExpressionCount() const { return mCount; }
  // The text of group n; "" for a group that did not take part.
  std::string SubExpressionString(int n) const;
  int64_t SubExpressionStart(int n) const;  // byte offset, -1 when unset

 private:
  std::string mTarget;
  std::vector<int64_t> mOffsets;  // start, end pairs
  int mCount;
};
using RegExMatchPtr = std::shared_ptr<RegExMatch>;

// Regular expressions with PCRE2 syntax on UTF-8 text (branch-reset groups,
// "\A", "\z", inline options). "\R" is a CR, an LF or a CR LF. Targets that are
// not valid UTF-8 are searched safely: invalid bytes match nothing.
class RegEx {
 public:
  RegEx();
  explicit RegEx(std::string pattern);
  ~RegEx();
  RegEx(const RegEx&) = delete;
  RegEx& operator=(const RegEx&) = delete;

  std::string SearchPattern;
  RegExOptions Options;

  // The first match in target, or nil. A pattern that does not compile raises
  // RegExException.
  RegExMatchPtr Search(const std::string& target);

 private:
  struct Compiled;
  std::unique_ptr<Compiled> mCompiled;
};
