#include "updater/Properties.h"

namespace Ovra {

void JSONToProperties(const JSONItem& data, PropertyOwner& o) {
  for (const auto& property : o.Properties()) {
    if (!property.Set || !data.HasName(property.Name)) continue;
    JSONValue value = data.Value(property.Name);
    if (value.IsItem()) continue;
    bool isNull = value.type == JSONValue::Type::Null;
    switch (property.Type) {
      case PropertyType::String:
        if (!isNull && value.type != JSONValue::Type::String)
          throw TypeMismatchException("The value of \"" + property.Name + "\" is no text.");
        property.Set(o, value.text);
        break;
      case PropertyType::Boolean:
        if (!isNull && value.type != JSONValue::Type::Boolean)
          throw TypeMismatchException("The value of \"" + property.Name + "\" is no boolean.");
        property.Set(o, value.boolean);
        break;
      case PropertyType::Information:
        if (!isNull) throw TypeMismatchException("The value of \"" + property.Name + "\" is no object.");
        property.Set(o, std::shared_ptr<Information>());
        break;
    }
  }
}

}  // namespace Ovra
