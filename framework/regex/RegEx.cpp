#include "framework/regex/RegEx.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {
std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "error " + std::to_string(code);
  return reinterpret_cast<const char*>(buffer);
}

uint32_t CompileFlags(const RegExOptions& options) {
  uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (!options.CaseSensitive) flags |= PCRE2_CASELESS;
  if (!options.TreatTargetAsOneLine) flags |= PCRE2_MULTILINE;
  if (options.DotMatchAll) flags |= PCRE2_DOTALL;
  if (!options.Greedy) flags |= PCRE2_UNGREEDY;
  return flags;
}
}  // namespace

struct RegEx::Compiled {
  std::string pattern;
  uint32_t flags = 0;
  pcre2_code* code = nullptr;
  ~Compiled() { pcre2_code_free(code); }
};

RegEx::RegEx() = default;
RegEx::RegEx(std::string pattern) : SearchPattern(std::move(pattern)) {}
RegEx::~RegEx() = default;

RegExMatch::RegExMatch(std::string target, std::vector<int64_t> offsets, int count)
    : mTarget(std::move(target)), mOffsets(std::move(offsets)), mCount(count) {}

int64_t RegExMatch::SubExpressionStart(int n) const {
  if (n < 0 || n >= mCount) return -1;
  return mOffsets[2 * n];
}

std::string RegExMatch::SubExpressionString(int n) const {
  if (n < 0 || n >= mCount) return "";
  int64_t start = mOffsets[2 * n], end = mOffsets[2 * n + 1];
  if (start < 0 || end < start) return "";
  return mTarget.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

RegExMatchPtr RegEx::Search(const std::string& target) {
  uint32_t flags = CompileFlags(Options);
  // Compiled once per pattern and options, so a kept object pays only once.
  if (!mCompiled || mCompiled->pattern != SearchPattern || mCompiled->flags != flags) {
    auto compiled = std::make_unique<Compiled>();
    compiled->pattern = SearchPattern;
    compiled->flags = flags;
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    pcre2_set_bsr(context, PCRE2_BSR_ANYCRLF);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(SearchPattern.data()), SearchPattern.size(), flags,
                                   &error, &errorOffset, context);
    pcre2_compile_context_free(context);
    if (!compiled->code)
      throw RegExException("The pattern cannot be compiled at offset " + std::to_string(errorOffset) + ": " +
                           ErrorText(error));
    mCompiled = std::move(compiled);
  }
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(mCompiled->code, nullptr);
  int rc =
      pcre2_match(mCompiled->code, reinterpret_cast<PCRE2_SPTR>(target.data()), target.size(), 0, 0, data, nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) {
    pcre2_match_data_free(data);
    return nullptr;
  }
  if (rc < 0) {
    pcre2_match_data_free(data);
    throw RegExException("The search failed: " + ErrorText(rc));
  }
  PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  std::vector<int64_t> offsets(2 * static_cast<size_t>(rc));
  for (int i = 0; i < 2 * rc; ++i) offsets[i] = ovector[i] == PCRE2_UNSET ? -1 : static_cast<int64_t>(ovector[i]);
  pcre2_match_data_free(data);
  return std::make_shared<RegExMatch>(target, std::move(offsets), rc);
}
