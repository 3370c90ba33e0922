/*
 * Writes an event definition as one Hook element into the caller's buffer, with the event's texts
 * between lines that are the same for every event.
 */
#include "codegen/RBEventDef.h"

#include "codegen/XmlText.h"

using namespace XmlText;

RBEventDef::RBEventDef() { Reset(); }

void RBEventDef::Reset() {
  EventName.clear();
  Parameters.clear();
  ReturnType.clear();
}

std::string RBEventDef::SourceCode() const { return Rendered(*this); }

void RBEventDef::AppendSourceCode(std::string& out) const {
  AppendLine(out, "<Hook>");
  AppendElement(out, "ItemName", EventName);
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  AppendLine(out, "<ItemFlags>33</ItemFlags>");
  AppendLine(out, "<SystemFlags>0</SystemFlags>");
  // There is no test for empty texts: an event without parameters or result takes the same path.
  AppendElement(out, "ItemParams", Parameters);
  AppendElement(out, "ItemResult", ReturnType);
  AppendLine(out, "</Hook>");
}
