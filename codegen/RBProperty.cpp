/*
 * Writes a property's declaration and, separately, its view entry. Computed decides whether one
 * element or a pair goes out; both forms start with AppendDeclaration, whose prefix tells the
 * backing element from the public one. The default accessors refer to the backing element by the
 * same "m" prefix, so the prefix must change in all these places or in none.
 */
#include "codegen/RBProperty.h"

#include "codegen/XmlText.h"
#include "framework/core/Text.h"

using namespace XmlText;

namespace {

// Prefix "m", name Count and type Integer give "mCount As Integer". The prefix is written without
// escaping, so it must hold no markup characters.
void AppendNameAsType(std::string& out, std::string_view prefix, const RBProperty& p) {
  out.append(prefix);
  AppendEscaped(out, p.PropertyName);
  out.append(" As ");
  AppendEscaped(out, p.PropertyType);
}

// The lines every Property element starts with: its name, the source line
// "name As type", and the declaration with the initial value when given.
// `prefix` is "m" for the backing element of a computed property.
void AppendDeclaration(std::string& out, std::string_view prefix, const RBProperty& p, bool withInitialValue) {
  // The element is left open at the end: the caller adds the flags, any accessors and the closing
  // tag.
  AppendLine(out, "<Property>");
  out.append("<ItemName>").append(prefix);
  AppendEscaped(out, p.PropertyName);
  AppendLine(out, "</ItemName>");
  AppendLine(out, "<Compatibility></Compatibility>");
  AppendLine(out, "<Visible>1</Visible>");
  AppendLine(out, "<ItemSource>");
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  out.append("<SourceLine>");
  AppendNameAsType(out, prefix, p);
  AppendLine(out, "</SourceLine>");
  AppendLine(out, "<SourceLine></SourceLine>");
  AppendLine(out, "</ItemSource>");
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  out.append("<ItemDeclaration>");
  AppendNameAsType(out, prefix, p);
  // With the initial value 5 the declaration reads "Count As Integer = 5", while the source line
  // above stays "Count As Integer".
  if (withInitialValue && !p.InitialValue.empty()) {
    out.append(" = ");
    AppendEscaped(out, p.InitialValue);
  }
  AppendLine(out, "</ItemDeclaration>");
}

// An accessor body: the given text split into source lines, or the one
// default line when the text is empty.
void AppendAccessorBody(std::string& out, const std::string& body, std::string_view defaultStart,
                        std::string_view defaultEnd, const std::string& name) {
  // For a property Count the default setter line is "mCount = value" and the default getter line
  // "return mCount". Any text that is not empty replaces the default entirely.
  if (body.empty()) {
    out.append("<SourceLine>").append(defaultStart);
    AppendEscaped(out, name);
    out.append(defaultEnd);
    AppendLine(out, "</SourceLine>");
  } else {
    AppendSourceLines(out, body);
  }
}

}  // namespace

RBProperty::RBProperty() { Reset(); }

void RBProperty::Reset() {
  PropertyName.clear();
  Computed = false;
  PropertyType.clear();
  InitialValue.clear();
  // -1 is not a scope code, so a plain property whose style is never set gets no ItemFlags line.
  PropertyStyle = -1;
  Visible = false;
  InView = true;
  SetAccessor.clear();
  GetAccessor.clear();
}

std::string RBProperty::SourceCode() const {
  std::string out;
  out.reserve(Computed ? 1400 : 400);
  AppendSourceCode(out);
  return out;
}

void RBProperty::AppendSourceCode(std::string& out) const {
  if (Computed) {
    ComputedCode(out);
  } else {
    StandardCode(out);
  }
}

void RBProperty::StandardCode(std::string& out) const {
  AppendDeclaration(out, "", *this, true);
  // -1 serves as the mark for "no flags": scope 1 gives 33 and writes the line, scope 5 falls back
  // to -1 and leaves it out.
  int64_t flags = ItemFlagsOfScope(PropertyStyle, -1);
  if (flags >= 0) AppendLine(out, "<ItemFlags>" + Str(flags) + "</ItemFlags>");
  AppendLine(out, "<IsShared>0</IsShared>");
  AppendLine(out, "</Property>");
}

void RBProperty::ComputedCode(std::string& out) const {
  // The backing element holds the stored value, so it alone carries the initial value; the public
  // declaration below passes false. PropertyStyle is not read here: both flags are fixed.
  AppendDeclaration(out, "m", *this, true);
  AppendLine(out, "<ItemFlags>33</ItemFlags>");
  AppendLine(out, "<IsShared>0</IsShared>");
  AppendLine(out, "</Property>");

  AppendDeclaration(out, "", *this, false);
  AppendLine(out, "<ItemFlags>0</ItemFlags>");
  AppendLine(out, "<IsShared>0</IsShared>");
  AppendLine(out, "<SetAccessor>");
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  AppendLine(out, "<SourceLine>Set</SourceLine>");
  // Nothing is added to a setter that is given, so it has to store to the "m" name itself if the
  // default getter is to return the new value.
  AppendAccessorBody(out, SetAccessor, "m", " = value", PropertyName);
  AppendLine(out, "<SourceLine>End Set</SourceLine>");
  AppendLine(out, "</SetAccessor>");
  AppendLine(out, "<GetAccessor>");
  AppendLine(out, "<TextEncoding>134217984</TextEncoding>");
  AppendLine(out, "<SourceLine>Get</SourceLine>");
  AppendAccessorBody(out, GetAccessor, "return m", "", PropertyName);
  AppendLine(out, "<SourceLine>End Get</SourceLine>");
  AppendLine(out, "</GetAccessor>");
  AppendLine(out, "</Property>");
}

std::string RBProperty::ViewCode() const {
  std::string out;
  AppendViewCode(out);
  return out;
}

void RBProperty::AppendViewCode(std::string& out) const {
  AppendLine(out, "<ViewProperty>");
  AppendElement(out, "ObjName", PropertyName);
  // A property that is not visible still gets its entry, only without this line; leaving out the
  // whole entry is the container's decision, through InView.
  if (Visible) AppendLine(out, "<Visible>1</Visible>");
  AppendLine(out, "<PropertyGroup>Behavior</PropertyGroup>");
  if (!InitialValue.empty()) AppendElement(out, "PropertyValue", InitialValue);
  AppendLine(out, "<ItemType>Integer</ItemType>");
  AppendLine(out, "</ViewProperty>");
}
