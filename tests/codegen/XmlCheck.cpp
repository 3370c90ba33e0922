/*
 * Reads rendered XML back through Qt's stream reader into a flat list of leaf elements, and cuts
 * text into lines for checks by index. ParseXml keeps a stack of the open elements and records one
 * when it closes, if no child was seen inside it.
 */
#include "tests/codegen/XmlCheck.h"

#include <QXmlStreamReader>

std::vector<std::string> ParsedXml::Texts(const std::string& name) const {
  std::vector<std::string> texts;
  for (const auto& [leaf, text] : leaves)
    if (leaf == name) texts.push_back(text);
  return texts;
}

ParsedXml ParseXml(const std::string& text) {
  // A document may have only one root, while a computed property renders two elements side by
  // side.
  std::string document = text.rfind("<?xml", 0) == 0 ? text : "<fragment>" + text + "</fragment>";
  QXmlStreamReader reader(QByteArray::fromStdString(document));
  ParsedXml parsed;
  struct Open {
    std::string name;
    std::string text;
    bool hasChildren = false;
  };
  std::vector<Open> open;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement:
        // Marks the parent, so the line ends between its children do not make it a leaf.
        if (!open.empty()) open.back().hasChildren = true;
        open.push_back({reader.name().toString().toStdString(), "", false});
        break;
      case QXmlStreamReader::Characters:
        // The reader may deliver one text in several pieces, so they are joined.
        if (!open.empty()) open.back().text += reader.text().toString().toStdString();
        break;
      case QXmlStreamReader::EndElement:
        if (!open.back().hasChildren) parsed.leaves.emplace_back(open.back().name, open.back().text);
        open.pop_back();
        break;
      default:
        break;
    }
  }
  // After an error the leaves read up to that point stay in the list.
  parsed.wellFormed = !reader.hasError();
  parsed.error = reader.errorString().toStdString();
  return parsed;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
