#pragma once

#include <string>

// An event definition of a generated class, rendered as a Hook element.
class RBEventDef {
 public:
  RBEventDef();
  void Reset();
  std::string SourceCode() const;
  void AppendSourceCode(std::string& out) const;

  std::string EventName;
  std::string Parameters;  // written as given, without added parentheses
  std::string ReturnType;
};
