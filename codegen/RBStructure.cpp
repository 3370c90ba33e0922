/*
 * Collects the source lines of a structure and writes them, in the order added, between the fixed
 * lines of one Structure element.
 */
#include "codegen/RBStructure.h"

#include "codegen/XmlText.h"
#include "framework/core/EventLoop.h"

using namespace XmlText;

RBStructure::RBStructure() { Reset(); }

void RBStructure::Reset() {
  SourceLines.clear();
  StructName.clear();
}

// Taken by value and moved, so a caller can hand over a long joined text without a copy.
void RBStructure::AddSourceLine(std::string line) { SourceLines.push_back(std::move(line)); }

std::string RBStructure::SourceCode() const { return Rendered(*this); }

void RBStructure::AppendSourceCode(std::string& out) const {
  AppendLine(out, "<Structure>");
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  AppendElement(out, "ItemName", StructName);
  AppendLine(out, "<ItemFlags>0</ItemFlags>");
  AppendElement(out, "ItemName", StructName);
  AppendLine(out, "<Compatibility></Compatibility>");
  AppendLine(out, "<Visible>1</Visible>");
  AppendLine(out, "<ItemSource>");
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  for (const auto& line : SourceLines) {
    // Each stored entry becomes exactly one SourceLine element, even when it was joined from
    // several lines.
    AppendElement(out, "SourceLine", line);
    YieldToEventLoop();
  }
  AppendLine(out, "</ItemSource>");
  AppendLine(out, "</Structure>");
}
