#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fuzz {

// The entries of a zip archive (stored or deflated), by its central
// directory, to check what the workbook writer produced. Raises
// std::runtime_error for an archive it cannot read.
std::vector<std::pair<std::string, std::string>> ReadZip(const std::string& archive);

// True when every XML part of an .xlsx workbook is well-formed; otherwise
// false with the part and the parser's message in `error`.
bool WorkbookWellFormed(const std::string& archive, std::string& error);

}  // namespace fuzz
