#pragma once

#include <string>
#include <vector>

// A structure of a generated class or module, rendered as a Structure element.
class RBStructure {
 public:
  RBStructure();
  void Reset();
  std::string SourceCode() const;
  void AppendSourceCode(std::string& out) const;
  // One more source line, kept whole even when it holds line ends.
  void AddSourceLine(std::string line);

  std::string StructName;

 private:
  std::vector<std::string> SourceLines;
};
