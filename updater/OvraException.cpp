#include "updater/OvraException.h"

#include "framework/l10n/Localization.h"

namespace Ovra {

OvraException::OvraException(const std::string& message, const std::string& where) : RuntimeException(message) {
  mStack.push_back(where);
}

std::string OvraException::kErrorMissingUpdateURL() {
  return GetLocalizedString("OvraException.kErrorMissingUpdateURL", "The update URL is missing.", "");
}

std::string OvraException::kErrorImproperFunction() {
  return GetLocalizedString("OvraException.kErrorImproperFunction", "This function cannot be used on this platform.",
                            "");
}

std::string OvraException::kErrorCantFindLibsFolder() {
  return GetLocalizedString("OvraException.kErrorCantFindLibsFolder",
                            "Can\u2019t locate this applications Libs folder.", "");
}

}  // namespace Ovra
