/*
 * Collects the parts of one generated class and renders them as a project XML block. The setters
 * for events, properties and structures act on the most recently added item, so that item has to
 * be created before its details are set. Rendering appends to one string in a fixed order and
 * leaves the object unchanged, so it can be repeated.
 */
#include "codegen/RBClass.h"

#include "codegen/XmlText.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Text.h"

using namespace XmlText;

RBClass::RBClass() { Reset(); }

// Returns the object to its freshly constructed state, inherited members included, so it can be
// filled again. A new field needs a line here, because the constructor relies on this too.
void RBClass::Reset() {
  ResetMembers();
  Events.Clear();
  ClassName.clear();
  SuperClassName.clear();
  EmbeddedInModule = false;
  ContainerID = 0;
  ClassID = 606179000;
}

// Starts a new event; the two methods below fill in this one until the next call.
void RBClass::Event_New(const std::string& name) { Events.New().EventName = name; }

void RBClass::Event_Parameters(const std::string& value) { Events.Last().Parameters = value; }

void RBClass::Event_ReturnType(const std::string& value) { Events.Last().ReturnType = value; }

void RBClass::Structure_SourceLine(const std::string& line) { LastStructure().AddSourceLine(line); }

void RBClass::Property_SetCode(const std::string& value) { LastProperty().SetAccessor = value; }

void RBClass::Property_SetCode(const std::vector<std::string>& lines) {
  std::string joined = Join(lines, EndOfLine);
  LastProperty().SetAccessor = std::move(joined);
}

void RBClass::Property_GetCode(const std::string& value) { LastProperty().GetAccessor = value; }

// Only a guess for reserving memory, with 300 bytes per event. A wrong figure costs a
// reallocation, never output.
size_t RBClass::EstimatedSize() const { return RBContainer::EstimatedSize() + 300 * Events.Count(); }

std::string RBClass::SourceCode() const {
  std::string out;
  out.reserve(EstimatedSize());
  AppendSourceCode(out);
  return out;
}

void RBClass::AppendSourceCode(std::string& out) const {
  // A class inside a module writes just its block, as the surrounding document supplies the XML
  // header and the root element. The same test at the end closes the root, so the two must stay in
  // step.
  if (!EmbeddedInModule) {
    AppendLine(out, "<?xml version=\"1.0\"?>");
    AppendLine(out, "<RBProject version=\"2011r4.3\" FormatVersion=\"2\" MinIDEVersion=\"20070100\">");
  }
  AppendLine(out, "<block type=\"Module\" ID=\"" + Str(ClassID, "#########") + "\">");
  AppendElement(out, "ObjName", ClassName);
  AppendLine(out, "<ObjContainerID>" + Str(ContainerID, "##########") + "</ObjContainerID>");
  AppendLine(out, "<IsClass>1</IsClass>");
  // The element is left out entirely when there is no superclass, instead of being written empty.
  if (!SuperClassName.empty()) AppendElement(out, "Superclass", SuperClassName);
  AppendLine(out, "<ItemFlags>1</ItemFlags>");
  AppendLine(out, "<IsInterface>0</IsInterface>");
  AppendLine(out, "<Compatibility></Compatibility>");
  AppendMethods(out);
  for (size_t i = 0; i < Events.Count(); ++i) {
    Events[i].AppendSourceCode(out);
    // Yields after each event so that a large class does not hold up the event loop.
    YieldToEventLoop();
  }
  AppendPropertyDeclarations(out);
  AppendLine(out, "<ViewBehavior>");
  static constexpr std::string_view kFixedViews =
      "  <ViewProperty>\n"
      "   <ObjName>Name</ObjName>\n"
      "   <Visible>1</Visible>\n"
      "   <PropertyGroup>ID</PropertyGroup>\n"
      "  </ViewProperty>\n"
      "  <ViewProperty>\n"
      "   <ObjName>Index</ObjName>\n"
      "   <Visible>1</Visible>\n"
      "   <PropertyGroup>ID</PropertyGroup>\n"
      "   <PropertyValue>-2147483648</PropertyValue>\n"
      "  </ViewProperty>\n"
      "  <ViewProperty>\n"
      "   <ObjName>Super</ObjName>\n"
      "   <Visible>1</Visible>\n"
      "   <PropertyGroup>ID</PropertyGroup>\n"
      "  </ViewProperty>";
  AppendFixedLines(out, kFixedViews);
  AppendPropertyViews(out);
  AppendLine(out, "</ViewBehavior>");
  AppendConstants(out);
  AppendStructures(out);
  AppendLine(out, "</block>");
  if (!EmbeddedInModule) AppendLine(out, "</RBProject>");
}
