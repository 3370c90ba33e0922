#pragma once

#include <string>
#include <utility>
#include <vector>

// Reading rendered project XML back with a real parser.
struct ParsedXml {
  bool wellFormed = false;
  std::string error;
  // Every element without child elements, in document order: its name and
  // its text as the parser delivers it (entities resolved).
  std::vector<std::pair<std::string, std::string>> leaves;
  // The texts of the leaves of the given name, in order.
  std::vector<std::string> Texts(const std::string& name) const;
};

// A text without an XML declaration (a single item's rendering) is parsed
// inside a root element of its own.
ParsedXml ParseXml(const std::string& text);

// The rendered text cut at its line ends; a text ending with a line end
// gives no empty last line.
std::vector<std::string> LinesOf(const std::string& text);
