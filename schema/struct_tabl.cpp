/*
 * Holds the two setters that shorten their value before storing it; shorter values pass unchanged.
 */
#include "schema/struct_tabl.h"

namespace ROVoriZivu {

void struct_tabl::fieldType(std::string value) {
  if (value.size() > 50) value.resize(50);
  mFieldType = std::move(value);
}

void struct_tabl::primary(std::string value) {
  if (value.size() > 1) value.resize(1);
  mPrimary = std::move(value);
}

}  // namespace ROVoriZivu
