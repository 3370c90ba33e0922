#pragma once

#include <cstdint>
#include <string>

// A constant of a generated class or module, rendered as a Constant element.
class RBConstant {
 public:
  RBConstant();
  // Leaves the type code and the value as they are.
  void Reset();
  std::string SourceCode() const;
  void AppendSourceCode(std::string& out) const;

  // The value as given; it is escaped only when rendered, so reading it back
  // and assigning it again changes nothing.
  const std::string& ConstantValue() const { return mConstantValue; }
  void ConstantValue(std::string value) { mConstantValue = std::move(value); }

  std::string ConstantName;
  bool Visible;  // held only; the element always says visible
  int64_t ConstantType = 0;

 private:
  std::string mConstantValue;
};
