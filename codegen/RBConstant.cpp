/*
 * Writes a constant as one Constant element, line by line into the caller's buffer, so that a
 * container can render many of them into the same document.
 */
#include "codegen/RBConstant.h"

#include "codegen/XmlText.h"
#include "framework/core/Text.h"

using namespace XmlText;

RBConstant::RBConstant() { Reset(); }

void RBConstant::Reset() {
  ConstantName.clear();
  Visible = false;
}

std::string RBConstant::SourceCode() const { return Rendered(*this); }

void RBConstant::AppendSourceCode(std::string& out) const {
  AppendLine(out, "<Constant>");
  AppendElement(out, "ItemName", ConstantName);
  AppendLine(out, "<Compatibility></Compatibility>");
  AppendLine(out, "<Visible>1</Visible>");
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  // The name goes out twice in the element; both lines must read ConstantName to agree.
  AppendElement(out, "ItemName", ConstantName);
  AppendLine(out, "<ItemType>" + Str(ConstantType) + "</ItemType>");
  AppendElement(out, "ItemDef", mConstantValue);
  AppendLine(out, "<ItemFlags>0</ItemFlags>");
  AppendLine(out, "</Constant>");
}
