#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class JSONNode;

// Writes JSON text piece by piece, in the layout of
// JSONNode::GetSourceFormatted (two blanks of indentation per level, one
// member or element per line, "[]" and "{}" for empty containers), so a
// document far larger than memory can be written while its data is read.
// Output is collected in a buffer and handed to the sink in large pieces.
// Strings are always written as valid UTF-8: bytes that form no UTF-8
// character are replaced by U+FFFD.
class JSONWriter {
 public:
  using Sink = std::function<void(std::string_view)>;
  explicit JSONWriter(Sink sink);
  JSONWriter(const JSONWriter&) = delete;
  JSONWriter& operator=(const JSONWriter&) = delete;
  ~JSONWriter() = default;  // does not flush: a failed document is dropped

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The name of the next member of the current object.
  void Key(std::string_view name);
  // A member name prepared once with PrepareKey and written many times
  // (the row loops of a dump).
  static std::string PrepareKey(std::string_view name);
  void PreparedKey(std::string_view prepared) {
    BeforeValue();
    Put(prepared);
    mAfterKey = true;
  }

  void String(std::string_view text);
  void Base64(std::string_view bytes);  // a string holding the bytes in base64
  void Integer(int64_t value);
  void Double(double value);  // shortest round-trip digits; NaN as null
  void Boolean(bool value);
  void Null();
  // A whole node tree; a named node inside an object becomes a member.
  void Node(const JSONNode& node);

  // Hands everything buffered to the sink.
  void Flush();

  static void AppendEscaped(std::string& out, std::string_view text);

 private:
  // The buffer is written through a pointer: a dump's row is some fifty
  // small pieces, each too small for the cost of a string append.
  char* Room(size_t size) {
    if (kCapacity - mUsed < size) Flush();
    return mBuffer.get() + mUsed;
  }
  void Put(std::string_view bytes) {
    if (kCapacity - mUsed < bytes.size()) return PutLarge(bytes);
    std::memcpy(mBuffer.get() + mUsed, bytes.data(), bytes.size());
    mUsed += bytes.size();
  }
  void Put(char c) {
    *Room(1) = c;
    ++mUsed;
  }
  void PutLarge(std::string_view bytes);
  // Into a string or this writer's buffer (both have Put).
  template <typename Out>
  static void Escape(Out& out, std::string_view text);
  void MaybeFlush() {
    if (mUsed >= kFlushSize) Flush();
  }
  // Inline: they run before every member of every row.
  void BeforeValue() {
    if (mAfterKey) {
      mAfterKey = false;
      return;
    }
    if (mLevels.empty()) return;
    Level& level = mLevels.back();
    LineStart(!level.empty);
    level.empty = false;
  }
  // [","] line end, and the current level's indentation, copied as one
  // piece of fixed size.
  void LineStart(bool comma) {
    static constexpr char kLineStarts[] = ",\n                                ";
    constexpr size_t kLongest = sizeof kLineStarts - 1;
    size_t length = 2 + mLevels.size() * kIndent - !comma;
    if (length > kLongest - 1) return DeepLineStart(comma);
    std::memcpy(Room(kLongest), kLineStarts + !comma, kLongest - 1);
    mUsed += length;
  }
  void DeepLineStart(bool comma);
  void Begin(char bracket);
  void End(char bracket);

  static constexpr size_t kFlushSize = 1 << 16;
  static constexpr size_t kCapacity = kFlushSize * 2;
  static constexpr size_t kIndent = 2;
  struct Level {
    bool object;
    bool empty = true;
  };
  Sink mSink;
  std::unique_ptr<char[]> mBuffer;
  size_t mUsed = 0;
  std::string mScratch;  // a value's text where it is made in a string
  std::vector<Level> mLevels;
  bool mAfterKey = false;
};
