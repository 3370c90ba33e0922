#include "framework/json/JSONWriter.h"

#include <cmath>

#include "framework/core/Base64.h"
#include "framework/core/ByteScan.h"
#include "framework/core/Exceptions.h"
#include "framework/core/NumberText.h"
#include "framework/core/Utf8.h"
#include "framework/json/JSONNodeValue.h"

namespace {
void WriteTree(JSONWriter& writer, const nlohmann::ordered_json& json) {
  switch (json.type()) {
    case nlohmann::ordered_json::value_t::object:
      writer.BeginObject();
      for (const auto& [key, value] : json.items()) {
        writer.Key(key);
        WriteTree(writer, value);
      }
      writer.EndObject();
      break;
    case nlohmann::ordered_json::value_t::array:
      writer.BeginArray();
      for (const auto& element : json) WriteTree(writer, element);
      writer.EndArray();
      break;
    case nlohmann::ordered_json::value_t::string:
      writer.String(json.get_ref<const std::string&>());
      break;
    case nlohmann::ordered_json::value_t::boolean:
      writer.Boolean(json.get<bool>());
      break;
    case nlohmann::ordered_json::value_t::number_integer:
      writer.Integer(json.get<int64_t>());
      break;
    case nlohmann::ordered_json::value_t::number_unsigned: {
      auto value = json.get<uint64_t>();
      if (value > static_cast<uint64_t>(INT64_MAX))
        writer.Double(static_cast<double>(value));
      else
        writer.Integer(static_cast<int64_t>(value));
      break;
    }
    case nlohmann::ordered_json::value_t::number_float:
      writer.Double(json.get<double>());
      break;
    default:
      writer.Null();
      break;
  }
}
}  // namespace

JSONWriter::JSONWriter(Sink sink) : mSink(std::move(sink)) { mBuffer.reserve(kFlushSize * 2); }

void JSONWriter::AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t clean = 0;
  // One pass: quotes, backslashes, control characters and bytes that form
  // no UTF-8 character are found and treated as the text is copied.
  using namespace ByteScan;
  auto NeedsCare = [](uint64_t word) {
    return AnyBelow(word, 0x20) | Any(word, '"') | Any(word, '\\') | AnyHigh(word);
  };
  for (size_t pos = 0; pos < text.size();) {
    while (text.size() - pos >= 8 && !NeedsCare(Load(text.data() + pos))) pos += 8;
    if (pos == text.size()) break;
    unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      ++pos;
      continue;
    }
    if (c >= 0x80) {
      if (size_t length = Utf8SequenceLength(text, pos)) {
        pos += length;
        continue;
      }
    }
    out.append(text.substr(clean, pos - clean));
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out.append(kUtf8ReplacementCharacter);
        }
    }
    clean = ++pos;
  }
  out.append(text.substr(clean));
  out += '"';
}

void JSONWriter::Begin(char bracket) {
  BeforeValue();
  mBuffer += bracket;
  mLevels.push_back(Level{bracket == '{'});
}

void JSONWriter::End(char bracket) {
  if (mLevels.empty() || mAfterKey) throw InvalidArgumentException("The JSON document is not well nested.");
  bool empty = mLevels.back().empty;
  mLevels.pop_back();
  if (!empty) LineStart(false);
  mBuffer += bracket;
  MaybeFlush();
}

void JSONWriter::BeginObject() { Begin('{'); }
void JSONWriter::EndObject() { End('}'); }
void JSONWriter::BeginArray() { Begin('['); }
void JSONWriter::EndArray() { End(']'); }

std::string JSONWriter::PrepareKey(std::string_view name) {
  std::string prepared;
  AppendEscaped(prepared, name);
  prepared += ": ";
  return prepared;
}

void JSONWriter::Key(std::string_view name) {
  BeforeValue();
  AppendEscaped(mBuffer, name);
  mBuffer += ": ";
  mAfterKey = true;
}

void JSONWriter::String(std::string_view text) {
  BeforeValue();
  AppendEscaped(mBuffer, text);
  MaybeFlush();
}

void JSONWriter::Base64(std::string_view bytes) {
  BeforeValue();
  mBuffer += '"';
  AppendBase64(mBuffer, bytes);
  mBuffer += '"';
  MaybeFlush();
}

void JSONWriter::Integer(int64_t value) {
  BeforeValue();
  AppendInteger(mBuffer, value);
}

void JSONWriter::Double(double value) {
  BeforeValue();
  if (std::isnan(value))
    mBuffer += "null";
  else
    AppendRoundTripDouble(mBuffer, value);
}

void JSONWriter::Boolean(bool value) {
  BeforeValue();
  mBuffer += value ? "true" : "false";
}

void JSONWriter::Null() {
  BeforeValue();
  mBuffer += "null";
}

void JSONWriter::Node(const JSONNode& node) {
  // Inside an object a named node is a member; inside an array its name
  // has no place.
  if (!mLevels.empty() && mLevels.back().object && !mAfterKey) Key(node.Name());
  WriteTree(*this, node.Data().json);
}

void JSONWriter::Flush() {
  if (mBuffer.empty()) return;
  mSink(mBuffer);
  mBuffer.clear();
}
