#pragma once

#include <cstdint>
#include <functional>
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
    mBuffer.append(prepared);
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
  // Inline: they run before every member of every row. The comma, the line
  // end and the indentation go in one append.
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
  // [","] line end, and the current level's indentation.
  void LineStart(bool comma) {
    static constexpr std::string_view kLineStarts = ",\n                                ";
    size_t length = 2 + mLevels.size() * kIndent;
    if (length <= kLineStarts.size()) {
      mBuffer.append(kLineStarts.data() + !comma, length - !comma);
    } else {
      if (comma) mBuffer += ',';
      mBuffer += '\n';
      mBuffer.append(length - 2, ' ');
    }
  }
  void Begin(char bracket);
  void End(char bracket);
  void MaybeFlush() {
    if (mBuffer.size() >= kFlushSize) Flush();
  }

  static constexpr size_t kFlushSize = 1 << 16;
  static constexpr size_t kIndent = 2;
  struct Level {
    bool object;
    bool empty = true;
  };
  Sink mSink;
  std::string mBuffer;
  std::vector<Level> mLevels;
  bool mAfterKey = false;
};
