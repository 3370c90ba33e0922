#pragma once

#include <string>

namespace ROVoriZivu {

// One column of a table model. The platform kept these in fixed-width
// fields (100, 50 and 1 bytes); names are kept whole here, because a cut
// name would no longer match its column in the exports and generated code.
class struct_tabl {
 public:
  const std::string& fieldName() const { return mFieldName; }
  void fieldName(std::string value) { mFieldName = std::move(value); }
  const std::string& fieldType() const { return mFieldType; }
  void fieldType(std::string value);  // at most 50 bytes kept
  const std::string& primary() const { return mPrimary; }
  void primary(std::string value);  // at most 1 byte kept

 private:
  std::string mFieldName;
  std::string mFieldType;
  std::string mPrimary;
};

}  // namespace ROVoriZivu
