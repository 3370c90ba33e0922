#include "codegen/RBMethod.h"

#include "codegen/XmlText.h"
#include "framework/core/Text.h"

using namespace XmlText;

RBMethod::RBMethod() { Reset(); }

void RBMethod::Reset() {
  MethodName.clear();
  MethodType = -1;
  Parameters.clear();
  ReturnType.clear();
  SourceLines.clear();
}

std::string RBMethod::SourceCode() const { return Rendered(*this); }

void RBMethod::AppendSourceCode(std::string& out) const {
  // Declared as the environment writes its own files: a method with a result
  // is a Function, and the header carries its parentheses even when empty.
  const bool function = !ReturnType.empty();
  AppendLine(out, "<Method>");
  AppendElement(out, "ItemName", MethodName);
  AppendLine(out, "<Compatibility></Compatibility>");
  AppendLine(out, "<Visible>1</Visible>");
  AppendLine(out, "<ItemSource>");
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  out.append(function ? "<SourceLine>Function " : "<SourceLine>Sub ");
  AppendEscaped(out, MethodName);
  out += '(';
  AppendEscaped(out, Parameters);
  out += ')';
  if (function) {
    out.append(" As ");
    AppendEscaped(out, ReturnType);
  }
  AppendLine(out, "</SourceLine>");
  AppendSourceLines(out, SourceLines);
  AppendLine(out, "<SourceLine></SourceLine>");
  AppendLine(out, function ? "<SourceLine>End Function</SourceLine>" : "<SourceLine>End Sub</SourceLine>");
  AppendLine(out, "</ItemSource>");
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  AppendLine(out, "<AliasName></AliasName>");
  // The blank after the closing tag belongs to the format.
  AppendLine(out, "<ItemFlags>" + Str(MethodType) + "</ItemFlags> ");
  AppendLine(out, "<IsShared>0</IsShared>");
  AppendElement(out, "ItemParams", Parameters);
  AppendElement(out, "ItemResult", ReturnType);
  AppendLine(out, "</Method>");
}
