/*
 * Reads, checks and writes the download entry of an update record. The constructor that takes JSON
 * fills the public fields, ToJSON writes them back, and IsInvalid also calls FileName, so an
 * address without a usable file name is refused.
 */
#include "updater/BinaryInformation.h"

#include "framework/core/Text.h"
#include "framework/net/URLEncoding.h"
#include "updater/OvraLocale.h"

namespace Ovra {

BinaryInformation::BinaryInformation(bool isExecutableNameRequired)
    : IsExecutableNameRequired(isExecutableNameRequired) {}

BinaryInformation::BinaryInformation(bool isExecutableNameRequired, const JSONItem& data)
    : BinaryInformation(isExecutableNameRequired) {
  JSONToProperties(data, *this);
}

const std::vector<Property>& BinaryInformation::Properties() const {
  static const std::vector<Property> properties = {
      StringProperty("URL", &BinaryInformation::URL),
      StringProperty("Hash", &BinaryInformation::Hash),
      StringProperty("ExecutableName", &BinaryInformation::ExecutableName),
  };
  return properties;
}

std::string BinaryInformation::FileName() const {
  if (URL.empty()) return "";
  auto fields = Split(URL, "/");
  // Decoding follows the split, so an encoded slash ends up inside the name and is caught below:
  // "a%2Fb.zip" becomes "a/b.zip" and gives "". The explicit length 3 keeps the NUL in the
  // searched set.
  std::string name = DecodeURLComponent(fields.back());
  // The server chooses this name: it must stay a name inside the download folder.
  if (name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return "";
  return name;
}

JSONItem BinaryInformation::ToJSON() const {
  JSONItem json;
  json.SetValue("Hash", Hash);
  json.SetValue("URL", URL);
  // Left out when empty, whereas Hash and URL are written even then.
  if (!ExecutableName.empty()) json.SetValue("ExecutableName", ExecutableName);
  return json;
}

// The first failed check sets the reason; a valid entry leaves it untouched.
bool BinaryInformation::IsInvalid(std::string& reason) const {
  if (Trim(Hash).empty()) {
    reason = OvraLocale::kMissingReason() + " Hash";
  } else if (Trim(URL).empty()) {
    reason = OvraLocale::kMissingReason() + " URL";
  } else if (IsExecutableNameRequired && Trim(ExecutableName).empty()) {
    reason = OvraLocale::kMissingReason() + " Executable Name";
  } else if (FileName().empty()) {
    // Last, so every other reason reads as it always has.
    reason = OvraLocale::kMissingReason() + " File Name";
  } else {
    return false;
  }
  return true;
}

}  // namespace Ovra
