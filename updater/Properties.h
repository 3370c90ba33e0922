#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "framework/json/JSONItem.h"

namespace Ovra {

class Information;

// The properties of a record class by name and type, in declaration order:
// what JSONToProperties and ToJSON walk in place of introspection.
enum class PropertyType { String, Boolean, Information };
using PropertyValue = std::variant<std::string, bool, std::shared_ptr<Information>>;

class PropertyOwner;

struct Property {
  std::string Name;
  PropertyType Type;
  std::function<PropertyValue(const PropertyOwner&)> Get;
  std::function<void(PropertyOwner&, PropertyValue)> Set;
};

class PropertyOwner {
 public:
  virtual ~PropertyOwner() = default;
  // The public stored properties, the inherited ones included.
  virtual const std::vector<Property>& Properties() const = 0;
};

template <class C>
Property StringProperty(const char* name, std::string C::*member) {
  return {name, PropertyType::String,
          [member](const PropertyOwner& o) { return PropertyValue(static_cast<const C&>(o).*member); },
          [member](PropertyOwner& o, PropertyValue v) { static_cast<C&>(o).*member = std::get<std::string>(v); }};
}

template <class C>
Property BooleanProperty(const char* name, bool C::*member) {
  return {name, PropertyType::Boolean,
          [member](const PropertyOwner& o) { return PropertyValue(static_cast<const C&>(o).*member); },
          [member](PropertyOwner& o, PropertyValue v) { static_cast<C&>(o).*member = std::get<bool>(v); }};
}

template <class C, class T>
Property InformationProperty(const char* name, std::shared_ptr<T> C::*member) {
  return {name, PropertyType::Information,
          [member](const PropertyOwner& o) {
            return PropertyValue(std::shared_ptr<Information>(static_cast<const C&>(o).*member));
          },
          [member](PropertyOwner& o, PropertyValue v) {
            static_cast<C&>(o).*member = std::dynamic_pointer_cast<T>(std::get<std::shared_ptr<Information>>(v));
          }};
}

// Copies the values of data's members into the properties of the same names:
// texts into String properties, booleans into Boolean ones (null gives "" or
// False). Members that are objects or arrays are skipped, names that match
// no property are ignored; a value of another kind raises
// TypeMismatchException.
void JSONToProperties(const JSONItem& data, PropertyOwner& o);

}  // namespace Ovra
