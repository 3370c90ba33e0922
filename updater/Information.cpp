#include "updater/Information.h"

namespace Ovra {

bool Information::IsValid() const {
  std::string reason;
  bool invalid = IsInvalid(reason);
  mInvalidReason = reason;
  return !invalid;
}

JSONItem Information::ToJSON() const {
  JSONItem json;
  for (const auto& property : Properties()) {
    PropertyValue value = property.Get(*this);
    if (auto* text = std::get_if<std::string>(&value)) json.SetValue(property.Name, *text);
    if (auto* flag = std::get_if<bool>(&value)) json.SetValue(property.Name, *flag);
    if (auto* record = std::get_if<std::shared_ptr<Information>>(&value)) {
      if (*record) json.SetChild(property.Name, (*record)->ToJSON());
    }
  }
  return json;
}

}  // namespace Ovra
