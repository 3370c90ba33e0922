#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes small zip archives entry by entry (stored, no compression), so a test
// can make archives no well-behaved zip tool would: names with "..", absolute
// names, symbolic links pointing anywhere.
struct ZipEntry {
  std::string name;
  std::string content;      // a link's target for a symbolic link
  uint32_t mode = 0100644;  // Unix mode: 0120777 for a link, 040755 for a folder
};
std::string MakeZip(const std::vector<ZipEntry>& entries);
