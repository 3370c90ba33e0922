/*
 * Builds a zip archive in memory, with numbers written low byte first. MakeZip walks the entries
 * once, appending local header, name and content to the output while it collects the matching
 * directory records in a second string; that string and the end record then close the archive.
 * Names and modes go in unchecked, so their lengths and the entry count must fit 16 bits.
 */
#include "tests/updater/ZipFixture.h"

namespace {
uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xffffffffu;
  for (unsigned char byte : data) {
    crc ^= byte;
    // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, which applies the
    // polynomial without a branch.
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}
void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
}  // namespace

std::string MakeZip(const std::vector<ZipEntry>& entries) {
  std::string out, central;
  for (const auto& entry : entries) {
    uint32_t offset = static_cast<uint32_t>(out.size());
    uint32_t crc = Crc32(entry.content);
    auto size = static_cast<uint32_t>(entry.content.size());
    // Local file header.
    Put32(out, 0x04034b50);
    Put16(out, 10);
    Put16(out, 0);
    Put16(out, 0);  // stored
    Put16(out, 0);
    Put16(out, 0x21);
    Put32(out, crc);
    Put32(out, size);
    Put32(out, size);
    Put16(out, static_cast<uint32_t>(entry.name.size()));
    Put16(out, 0);
    out += entry.name + entry.content;
    // Central directory record, made on Unix so the mode counts.
    Put32(central, 0x02014b50);
    Put16(central, (3u << 8) | 30u);
    Put16(central, 10);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0x21);
    Put32(central, crc);
    Put32(central, size);
    Put32(central, size);
    Put16(central, static_cast<uint32_t>(entry.name.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    // The mode belongs in the upper half of the external attributes: 0120777 is 0xA1FF, stored as
    // 0xA1FF0000.
    Put32(central, entry.mode << 16);
    Put32(central, offset);
    central += entry.name;
  }
  uint32_t centralOffset = static_cast<uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, centralOffset);
  Put16(out, 0);
  return out;
}
