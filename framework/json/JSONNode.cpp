/*
 * Builds a JSON tree from nodes that each own a name and an ordered_json value. The public
 * constructors wrap their value with Make and delegate to the private one. The name stays outside
 * the JSON until AppendNode uses it as the member key, and GetSourceFormatted hands the finished
 * tree to a JSONWriter.
 */
#include "framework/json/JSONNode.h"

#include "framework/core/Exceptions.h"
#include "framework/json/JSONNodeValue.h"
#include "framework/json/JSONWriter.h"

namespace {
std::unique_ptr<JSONNode::Value> Make(nlohmann::ordered_json json) {
  return std::make_unique<JSONNode::Value>(JSONNode::Value{std::move(json)});
}
}  // namespace

JSONNode::JSONNode(std::string name, std::unique_ptr<Value> value) : mName(std::move(name)), mValue(std::move(value)) {}

JSONNode::JSONNode() : JSONNode("", Make(nlohmann::ordered_json::object())) {}
JSONNode::JSONNode(std::string name, std::string_view value) : JSONNode(std::move(name), Make(std::string(value))) {}
// Keeps literals from converting to bool; value must not be null, as string_view measures its
// length.
JSONNode::JSONNode(std::string name, const char* value) : JSONNode(std::move(name), std::string_view(value)) {}
JSONNode::JSONNode(std::string name, int64_t value) : JSONNode(std::move(name), Make(value)) {}
JSONNode::JSONNode(std::string name, double value) : JSONNode(std::move(name), Make(value)) {}
JSONNode::JSONNode(std::string name, bool value) : JSONNode(std::move(name), Make(value)) {}
JSONNode::JSONNode(std::string name, std::nullptr_t) : JSONNode(std::move(name), Make(nullptr)) {}

JSONNode JSONNode::NewArrayNode(std::string name) {
  return JSONNode(std::move(name), Make(nlohmann::ordered_json::array()));
}

JSONNode::JSONNode(const JSONNode& other) : mName(other.mName), mValue(Make(other.mValue->json)) {}
// The source is left without a value, so afterwards it may only be assigned to or destroyed.
JSONNode::JSONNode(JSONNode&& other) noexcept = default;
JSONNode& JSONNode::operator=(const JSONNode& other) {
  if (this != &other) {
    mName = other.mName;
    mValue = Make(other.mValue->json);
  }
  return *this;
}
JSONNode& JSONNode::operator=(JSONNode&& other) noexcept = default;
JSONNode::~JSONNode() = default;

void JSONNode::AppendNode(const JSONNode& node) {
  auto& json = mValue->json;
  if (json.is_array()) {
    // An array element drops the node's name.
    json.push_back(node.mValue->json);
  } else if (json.is_object()) {
    if (node.mName.empty()) throw InvalidArgumentException("A member of a JSON object needs a name.");
    // A second child of the same name replaces the first one's value in place.
    json[node.mName] = node.mValue->json;
  } else {
    throw InvalidArgumentException("Only object and array nodes take children.");
  }
}

std::string JSONNode::GetSourceFormatted() const {
  std::string text;
  JSONWriter writer([&](std::string_view piece) { text.append(piece); });
  // The root is written from a copy of the whole tree without its name, as a name only has meaning
  // inside a parent object.
  JSONNode unnamed("", Make(mValue->json));
  writer.Node(unnamed);
  // The text arrives only through the callback, so the writer is flushed before it is returned.
  writer.Flush();
  return text;
}
