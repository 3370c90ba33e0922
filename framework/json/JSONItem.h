#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Exceptions.h"

VANTREL_EXCEPTION(JSONException, RuntimeException)
VANTREL_EXCEPTION(TypeMismatchException, RuntimeException)

// A scalar JSON value as read from an item.
struct JSONValue {
  enum class Type { Null, Boolean, Number, String, Object, Array };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  bool IsItem() const { return type == Type::Object || type == Type::Array; }
};

// A JSON object or array, keeping members in insertion order. Items are
// values: a child taken out is a copy, and a child put in is copied.
// Reading a missing name raises KeyNotFoundException, a bad index
// OutOfBoundsException, a value of the wrong kind TypeMismatchException.
class JSONItem {
 public:
  JSONItem();  // an empty object, "{}"
  // Parses JSON text (an object, an array or a scalar); JSONException for
  // anything else.
  explicit JSONItem(const std::string& text);
  static JSONItem NewArray();  // "[]"
  JSONItem(const JSONItem& other);
  JSONItem& operator=(const JSONItem& other);
  JSONItem(JSONItem&&) noexcept;
  JSONItem& operator=(JSONItem&&) noexcept;
  ~JSONItem();

  bool IsObject() const;
  bool IsArray() const;
  // Members of an object or elements of an array; 0 for a scalar.
  size_t Count() const;

  // Objects.
  bool HasName(const std::string& name) const;
  std::vector<std::string> Names() const;
  JSONValue Value(const std::string& name) const;
  JSONItem Child(const std::string& name) const;  // an object or array member
  void SetValue(const std::string& name, const std::string& text);
  void SetValue(const std::string& name, const char* text);
  void SetValue(const std::string& name, bool value);
  void SetValue(const std::string& name, double value);
  void SetChild(const std::string& name, const JSONItem& child);

  // Arrays.
  JSONValue ValueAt(size_t index) const;
  JSONItem ChildAt(size_t index) const;  // an object or array element
  // An element as text: a string as it is, anything else as its JSON text.
  std::string StringAt(size_t index) const;
  void Append(const std::string& text);
  void AppendChild(const JSONItem& child);

  // Compact JSON text, no line end.
  std::string ToString() const;

 private:
  struct Node;
  explicit JSONItem(std::unique_ptr<Node> node);
  std::unique_ptr<Node> mNode;
};

VANTREL_EXCEPTION(KeyNotFoundException, RuntimeException)
