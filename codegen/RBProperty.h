#pragma once

#include <cstdint>
#include <string>

// One property of a generated class or module. A plain property renders as
// one Property element; a computed one as its private backing element
// ("m" + name) followed by the public property with Set and Get accessors.
class RBProperty {
 public:
  RBProperty();
  void Reset();
  std::string SourceCode() const;
  std::string ViewCode() const;
  void AppendSourceCode(std::string& out) const;
  void AppendViewCode(std::string& out) const;

  std::string PropertyName;
  bool Computed;
  std::string PropertyType;
  std::string InitialValue;  // empty means none
  int64_t PropertyStyle;     // the scope code of a plain property
  bool Visible;              // whether the view entry says visible
  bool InView;               // whether the container lists a view entry at all
  std::string SetAccessor;   // empty means the default body
  std::string GetAccessor;   // empty means the default body

 private:
  void StandardCode(std::string& out) const;
  void ComputedCode(std::string& out) const;
};
