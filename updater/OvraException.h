#pragma once

#include <string>
#include <vector>

#include "framework/core/Exceptions.h"

namespace Ovra {

// The updater's own failure: a message and the names of the operations it
// passed, the raising one first.
class OvraException : public RuntimeException {
 public:
  OvraException(const std::string& message, const std::string& where);
  std::string ClassName() const override { return "Ovra.OvraException"; }
  const std::vector<std::string>& Stack() const { return mStack; }

  // Localisable texts of the exception, looked up at each use.
  static std::string kErrorMissingUpdateURL();
  static std::string kErrorImproperFunction();
  static std::string kErrorCantFindLibsFolder();

 private:
  std::vector<std::string> mStack;
};

}  // namespace Ovra
