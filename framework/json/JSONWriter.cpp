#include "framework/json/JSONWriter.h"

#include <charconv>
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

JSONWriter::JSONWriter(Sink sink)
    : mSink(std::move(sink)), mBuffer(std::make_unique_for_overwrite<char[]>(kCapacity)) {}

// One pass over the bytes: quotes, backslashes, control characters and
// bytes that form no UTF-8 character are found and treated as the text is
// copied; the runs between them go in whole.
template <typename Out>
void JSONWriter::Escape(Out& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.Put('"');
  size_t clean = 0;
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
    out.Put(text.substr(clean, pos - clean));
    switch (c) {
      case '"':
        out.Put("\\\"");
        break;
      case '\\':
        out.Put("\\\\");
        break;
      case '\b':
        out.Put("\\b");
        break;
      case '\f':
        out.Put("\\f");
        break;
      case '\n':
        out.Put("\\n");
        break;
      case '\r':
        out.Put("\\r");
        break;
      case '\t':
        out.Put("\\t");
        break;
      default:
        if (c < 0x20) {
          const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
          out.Put(std::string_view(escaped, sizeof escaped));
        } else {
          out.Put(kUtf8ReplacementCharacter);
        }
    }
    clean = ++pos;
  }
  out.Put(text.substr(clean));
  out.Put('"');
}

namespace {
struct StringOut {
  std::string& text;
  void Put(std::string_view bytes) { text.append(bytes); }
  void Put(char c) { text += c; }
};

}  // namespace

void JSONWriter::AppendEscaped(std::string& out, std::string_view text) {
  StringOut sink{out};
  Escape(sink, text);
}

void JSONWriter::PutLarge(std::string_view bytes) {
  Flush();
  if (bytes.size() >= kFlushSize) {
    mSink(bytes);  // a long run goes out as it stands
    return;
  }
  std::memcpy(mBuffer.get(), bytes.data(), bytes.size());
  mUsed = bytes.size();
}

void JSONWriter::DeepLineStart(bool comma) {
  if (comma) Put(',');
  Put('\n');
  for (size_t i = 0; i < mLevels.size() * kIndent; ++i) Put(' ');
}

void JSONWriter::Begin(char bracket) {
  BeforeValue();
  Put(bracket);
  mLevels.push_back(Level{bracket == '{'});
}

void JSONWriter::End(char bracket) {
  if (mLevels.empty() || mAfterKey) throw InvalidArgumentException("The JSON document is not well nested.");
  bool empty = mLevels.back().empty;
  mLevels.pop_back();
  if (!empty) LineStart(false);
  Put(bracket);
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
  Escape(*this, name);
  Put(": ");
  mAfterKey = true;
}

void JSONWriter::String(std::string_view text) {
  BeforeValue();
  Escape(*this, text);
  MaybeFlush();
}

void JSONWriter::Base64(std::string_view bytes) {
  BeforeValue();
  mScratch.assign(1, '"');
  AppendBase64(mScratch, bytes);
  mScratch += '"';
  Put(mScratch);
  MaybeFlush();
}

void JSONWriter::Integer(int64_t value) {
  BeforeValue();
  constexpr size_t kDigits = 20;  // "-9223372036854775808"
  char* at = Room(kDigits);
  mUsed += static_cast<size_t>(std::to_chars(at, at + kDigits, value).ptr - at);
}

void JSONWriter::Double(double value) {
  BeforeValue();
  if (std::isnan(value)) return Put("null");
  char* at = Room(kRoundTripDoubleSize);
  mUsed += static_cast<size_t>(WriteRoundTripDouble(at, value) - at);
}

void JSONWriter::Boolean(bool value) {
  BeforeValue();
  Put(value ? "true" : "false");
}

void JSONWriter::Null() {
  BeforeValue();
  Put("null");
}

void JSONWriter::Node(const JSONNode& node) {
  // Inside an object a named node is a member; inside an array its name
  // has no place.
  if (!mLevels.empty() && mLevels.back().object && !mAfterKey) Key(node.Name());
  WriteTree(*this, node.Data().json);
}

void JSONWriter::Flush() {
  if (mUsed == 0) return;
  mSink(std::string_view(mBuffer.get(), mUsed));
  mUsed = 0;
}
