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
  auto appendParameterList = [&] {
    if (!Parameters.empty()) {
      out += '(';
      AppendEscaped(out, Parameters);
      out += ')';
    }
  };
  AppendLine(out, "<Method>");
  AppendElement(out, "ItemName", MethodName);
  AppendLine(out, "<Compatibility></Compatibility>");
  AppendLine(out, "<Visible>1</Visible>");
  AppendLine(out, "<ItemSource>");
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  out.append("<SourceLine>Sub ");
  AppendEscaped(out, MethodName);
  appendParameterList();
  AppendLine(out, "</SourceLine>");
  AppendSourceLines(out, SourceLines);
  AppendLine(out, "<SourceLine></SourceLine>");
  AppendLine(out, "<SourceLine>End Sub</SourceLine>");
  AppendLine(out, "</ItemSource>");
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  AppendLine(out, "<AliasName></AliasName>");
  // The blank after the closing tag belongs to the format.
  AppendLine(out, "<ItemFlags>" + Str(MethodType) + "</ItemFlags> ");
  AppendLine(out, "<IsShared>0</IsShared>");
  out.append("<ItemParams>");
  appendParameterList();
  AppendLine(out, "</ItemParams>");
  AppendElement(out, "ItemResult", ReturnType);
  AppendLine(out, "</Method>");
}
