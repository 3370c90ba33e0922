#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A JSON tree of object, array and named scalar nodes, kept in insertion
// order. A node is a value: AppendNode copies the child into its parent, so
// a child must be complete before it is appended.
class JSONNode {
 public:
  // A new object node with no members and no name.
  JSONNode();
  // Named scalars.
  JSONNode(std::string name, std::string_view value);
  JSONNode(std::string name, const char* value);
  JSONNode(std::string name, int64_t value);
  JSONNode(std::string name, int value) : JSONNode(std::move(name), static_cast<int64_t>(value)) {}
  JSONNode(std::string name, double value);
  JSONNode(std::string name, bool value);
  JSONNode(std::string name, std::nullptr_t);  // null
  static JSONNode NewArrayNode(std::string name);

  JSONNode(const JSONNode& other);
  JSONNode(JSONNode&& other) noexcept;
  JSONNode& operator=(const JSONNode& other);
  JSONNode& operator=(JSONNode&& other) noexcept;
  ~JSONNode();

  // Adds node as the last child: a member named after it in an object, the
  // last element in an array. Raises InvalidArgumentException for a scalar
  // parent or an unnamed member.
  void AppendNode(const JSONNode& node);

  const std::string& Name() const { return mName; }
  // The formatted (indented, multi-line) JSON text of the tree.
  std::string GetSourceFormatted() const;

  struct Value;  // the tree below this node (nlohmann::ordered_json)
  const Value& Data() const { return *mValue; }

 private:
  JSONNode(std::string name, std::unique_ptr<Value> value);
  std::string mName;
  std::unique_ptr<Value> mValue;
};
