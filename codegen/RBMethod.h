#pragma once

#include <cstdint>
#include <string>

// One method of a generated class or module, rendered as a Method element.
// Values are kept as given; SourceCode escapes them as it writes.
class RBMethod {
 public:
  RBMethod();
  void Reset();
  std::string SourceCode() const;
  // The same element appended to a document under construction.
  void AppendSourceCode(std::string& out) const;

  std::string MethodName;
  int64_t MethodType;      // the ItemFlags value
  std::string Parameters;  // without parentheses; empty means none
  std::string ReturnType;
  std::string SourceLines;  // the body, lines joined by EndOfLine
};
