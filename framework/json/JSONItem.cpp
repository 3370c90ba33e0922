/*
 * Wraps one nlohmann ordered_json value in a Node that the header only declares, so users of the
 * header need not include the library. Reads by name or index go through Member or Element, which
 * check the kind of the item and that the entry exists; the result is then flattened into a
 * JSONValue or copied into a new item. Writes go through WritableObject or WritableArray, which
 * check the kind first. As subtrees are copied both ways, a change to a child taken out reaches
 * the parent only when SetChild puts it back.
 */
#include "framework/json/JSONItem.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

struct JSONItem::Node {
  Json value;
};

namespace {
// Fills only the field that matches the type and leaves the others at their defaults. An object or
// array yields just its type; its content has to be fetched with Child or ChildAt.
JSONValue ValueOf(const Json& json) {
  JSONValue value;
  switch (json.type()) {
    case Json::value_t::boolean:
      value.type = JSONValue::Type::Boolean;
      value.boolean = json.get<bool>();
      break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      value.type = JSONValue::Type::Number;
      // Every number becomes a double, so integers beyond 2^53 may lose their last digits:
      // 9007199254740993 reads as 9007199254740992.
      value.number = json.get<double>();
      break;
    case Json::value_t::string:
      value.type = JSONValue::Type::String;
      value.text = json.get<std::string>();
      break;
    case Json::value_t::object:
      value.type = JSONValue::Type::Object;
      break;
    case Json::value_t::array:
      value.type = JSONValue::Type::Array;
      break;
    // JSON null ends here and keeps the default Type::Null.
    default:
      break;
  }
  return value;
}
}  // namespace

JSONItem::JSONItem() : mNode(std::make_unique<Node>(Node{Json::object()})) {}

JSONItem::JSONItem(const std::string& text) : mNode(std::make_unique<Node>()) {
  try {
    // The library's own exception is translated, so callers need to catch only JSONException.
    mNode->value = Json::parse(text);
  } catch (const Json::exception& error) {
    throw JSONException(std::string("The JSON text cannot be read: ") + error.what());
  }
}

JSONItem::JSONItem(std::unique_ptr<Node> node) : mNode(std::move(node)) {}

JSONItem JSONItem::NewArray() { return JSONItem(std::make_unique<Node>(Node{Json::array()})); }

JSONItem::JSONItem(const JSONItem& other) : mNode(std::make_unique<Node>(*other.mNode)) {}

JSONItem& JSONItem::operator=(const JSONItem& other) {
  if (this != &other) mNode = std::make_unique<Node>(*other.mNode);
  return *this;
}

// A moved-from item has no node: it may be destroyed or assigned to, but any other method would
// dereference null.
JSONItem::JSONItem(JSONItem&&) noexcept = default;
JSONItem& JSONItem::operator=(JSONItem&&) noexcept = default;
JSONItem::~JSONItem() = default;

bool JSONItem::IsObject() const { return mNode->value.is_object(); }
bool JSONItem::IsArray() const { return mNode->value.is_array(); }

size_t JSONItem::Count() const { return IsObject() || IsArray() ? mNode->value.size() : 0; }

namespace {
// The reference points into the tree and holds only until the tree changes, so callers convert or
// copy it at once.
const Json& Member(const Json& object, const std::string& name) {
  if (!object.is_object()) throw TypeMismatchException("The JSON item is no object.");
  auto it = object.find(name);
  if (it == object.end()) throw KeyNotFoundException("The JSON object has no member \"" + name + "\".");
  return *it;
}
const Json& Element(const Json& array, size_t index) {
  if (!array.is_array()) throw TypeMismatchException("The JSON item is no array.");
  // The check comes first because operator[] on a const array does no bounds check of its own.
  if (index >= array.size()) throw OutOfBoundsException("The JSON array has no element " + std::to_string(index) + ".");
  return array[index];
}
Json& WritableObject(Json& json) {
  // Without this check operator[] would silently turn a JSON null, such as an item parsed from
  // "null", into an object; push_back would likewise make it an array.
  if (!json.is_object()) throw TypeMismatchException("The JSON item is no object.");
  return json;
}
Json& WritableArray(Json& json) {
  if (!json.is_array()) throw TypeMismatchException("The JSON item is no array.");
  return json;
}
}  // namespace

bool JSONItem::HasName(const std::string& name) const { return IsObject() && mNode->value.contains(name); }

std::vector<std::string> JSONItem::Names() const {
  std::vector<std::string> names;
  // The guard matters because items() on an array would give the indices "0", "1", ... as keys.
  if (IsObject())
    for (const auto& item : mNode->value.items()) names.push_back(item.key());
  return names;
}

JSONValue JSONItem::Value(const std::string& name) const { return ValueOf(Member(mNode->value, name)); }

JSONItem JSONItem::Child(const std::string& name) const {
  const Json& member = Member(mNode->value, name);
  if (!member.is_object() && !member.is_array())
    throw TypeMismatchException("The JSON member \"" + name + "\" is no object or array.");
  return JSONItem(std::make_unique<Node>(Node{member}));
}

void JSONItem::SetValue(const std::string& name, const std::string& text) { WritableObject(mNode->value)[name] = text; }
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and beats the one to std::string.
void JSONItem::SetValue(const std::string& name, const char* text) { SetValue(name, std::string(text)); }
void JSONItem::SetValue(const std::string& name, bool value) { WritableObject(mNode->value)[name] = value; }
void JSONItem::SetValue(const std::string& name, double value) { WritableObject(mNode->value)[name] = value; }
void JSONItem::SetChild(const std::string& name, const JSONItem& child) {
  // Setting a name that exists replaces its value and keeps its place in the order.
  WritableObject(mNode->value)[name] = child.mNode->value;
}

JSONValue JSONItem::ValueAt(size_t index) const { return ValueOf(Element(mNode->value, index)); }

JSONItem JSONItem::ChildAt(size_t index) const {
  const Json& element = Element(mNode->value, index);
  if (!element.is_object() && !element.is_array())
    throw TypeMismatchException("The JSON element " + std::to_string(index) + " is no object or array.");
  return JSONItem(std::make_unique<Node>(Node{element}));
}

std::string JSONItem::StringAt(size_t index) const {
  const Json& element = Element(mNode->value, index);
  // The string "a" gives a without quotes, while 5 gives 5 and null gives the text null.
  return element.is_string() ? element.get<std::string>() : element.dump();
}

void JSONItem::Append(const std::string& text) { WritableArray(mNode->value).push_back(text); }
void JSONItem::AppendChild(const JSONItem& child) { WritableArray(mNode->value).push_back(child.mNode->value); }

std::string JSONItem::ToString() const {
  // Invalid UTF-8 in a text is replaced rather than making the dump fail.
  return mNode->value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
