/*
 * Reads a zip archive from memory and checks the XML parts of a workbook. ReadZip finds the end
 * record, walks the central directory it points to, and copies or inflates the data of each entry.
 * WorkbookWellFormed passes the .xml and .rels entries to ParseXml, stops at the first bad one,
 * and turns the reader's exceptions into a false result with a message.
 */
#include "fuzz/harness/ZipRead.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

#include "fuzz/harness/FuzzSupport.h"

namespace fuzz {

namespace {

// Zip numbers are little-endian, so the loop starts at the highest byte: the bytes 34 12 (hex)
// give 0x12 and then 0x1234.
uint32_t Get(const std::string& data, size_t at, int bytes) {
  if (at + static_cast<size_t>(bytes) > data.size()) throw std::runtime_error("zip: truncated");
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
  return value;
}

std::string Inflate(const std::string& data, size_t at, size_t size, size_t expected) {
  if (at + size > data.size()) throw std::runtime_error("zip: truncated entry");
  std::string out(expected, '\0');
  z_stream stream{};
  // Negative window bits select raw deflate, because zip entries carry no zlib header or checksum
  // trailer.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::runtime_error("zip: inflate");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + at));
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(expected);
  int rc = inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  // The buffer has exactly the size the directory states, so data that inflates to more never
  // reaches the stream end, and data that inflates to less fails the total.
  if (rc != Z_STREAM_END || stream.total_out != expected) throw std::runtime_error("zip: bad deflate data");
  return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ReadZip(const std::string& archive) {
  if (archive.size() < 22) throw std::runtime_error("zip: too short");
  // The end record closes the archive, so the search runs from the back. Without a comment it is
  // 22 bytes long, hence the minimum size above.
  size_t end = archive.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos) throw std::runtime_error("zip: no end record");
  size_t count = Get(archive, end + 10, 2);
  size_t at = Get(archive, end + 16, 4);
  std::vector<std::pair<std::string, std::string>> entries;
  for (size_t i = 0; i < count; ++i) {
    if (Get(archive, at, 4) != 0x02014b50) throw std::runtime_error("zip: bad central record");
    uint32_t method = Get(archive, at + 10, 2);
    size_t packed = Get(archive, at + 20, 4), size = Get(archive, at + 24, 4);
    size_t nameLength = Get(archive, at + 28, 2), extra = Get(archive, at + 30, 2), comment = Get(archive, at + 32, 2);
    size_t local = Get(archive, at + 42, 4);
    std::string name = archive.substr(at + 46, nameLength);
    // The local header has its own name and extra lengths, which may differ from the central ones.
    // With local at 100, a name of 8 and no extra, the data starts at 138.
    size_t data = local + 30 + Get(archive, local + 26, 2) + Get(archive, local + 28, 2);
    if (method == 0) {
      if (data + size > archive.size()) throw std::runtime_error("zip: truncated entry");
      entries.emplace_back(name, archive.substr(data, size));
    } else if (method == 8) {
      entries.emplace_back(name, Inflate(archive, data, packed, size));
    } else {
      throw std::runtime_error("zip: unknown method");
    }
    // The next record follows the 46 fixed bytes and three variable fields.
    at += 46 + nameLength + extra + comment;
  }
  return entries;
}

bool WorkbookWellFormed(const std::string& archive, std::string& error) {
  try {
    for (const auto& [name, content] : ReadZip(archive)) {
      bool xml = name.size() > 4 && (name.ends_with(".xml") || name.ends_with(".rels"));
      if (xml && !ParseXml(content, error)) {
        error = name + ": " + error;
        return false;
      }
    }
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace fuzz
