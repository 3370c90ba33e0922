/*
 * Renders the whole project document: the embedded classes in the order they were added, then the
 * module block with the members kept by RBContainer. Add_Class derives the IDs of a class from
 * ModuleID and the number of classes already held, so ModuleID has to be set before the first
 * class is added. The classes are shared, not copied, so members added to a class after embedding
 * still appear in the document.
 */
#include "codegen/RBModule.h"

#include "codegen/XmlText.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"

using namespace XmlText;

RBModule::RBModule() { Reset(); }

// Clearing Classes releases the module's share of each class; a class held elsewhere keeps its
// embedded mark and its IDs. The default ModuleID does not fit in 32 bits.
void RBModule::Reset() {
  ResetMembers();
  Classes.clear();
  ModuleName.clear();
  ModuleID = 6061780000;
}

void RBModule::Structure_SourceLines(const std::string& line) { LastStructure().AddSourceLine(line); }

void RBModule::Structure_SourceLines(const std::vector<std::string>& lines) {
  std::string joined = Join(lines, EndOfLine);
  LastStructure().AddSourceLine(std::move(joined));
}

void RBModule::Add_Class(const std::shared_ptr<RBClass>& c) {
  // Deref comes first, so that a nil class raises before anything is marked or stored.
  RBClass& embedded = Deref(c);
  embedded.EmbeddedInModule = true;
  embedded.ContainerID = ModuleID;
  // The format's numbering, computed in floating point as it always was:
  // the n-th class (from 1) of the default module gets 606178000 + n.
  double upper = static_cast<double>(Classes.size()) - 1.0;
  // For the third class of the default module, two are held: upper is 1, and 1 + 606178000 + 2
  // gives 606178003. This has to run before push_back, which would raise the number by one. The
  // cast drops the fraction left by a ModuleID that is not a multiple of ten.
  embedded.ClassID = static_cast<int64_t>((upper + static_cast<double>(ModuleID) / 10.0) + 2.0);
  Classes.push_back(c);
}

std::string RBModule::SourceCode() const {
  size_t size = EstimatedSize();
  // The classes render into the same string as the module, so their estimates count towards its
  // one reservation.
  for (const auto& c : Classes) size += c->EstimatedSize();
  std::string out;
  out.reserve(size);
  AppendLine(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  AppendLine(out, "<RBProject version=\"2016r4.1\" FormatVersion=\"2\" MinIDEVersion=\"20070100\">");
  // Going by index and reading the size on every pass keeps the loop valid when a handler run by
  // the yield adds a class; an iterator could dangle once the vector grows.
  for (size_t i = 0; i < Classes.size(); ++i) {
    Classes[i]->AppendSourceCode(out);
    YieldToEventLoop();
  }
  AppendLine(out, "<block type=\"Module\" ID=\"" + Str(ModuleID, "##########") + "\">");
  AppendElement(out, "ObjName", ModuleName);
  AppendLine(out, "<ObjContainerID>0</ObjContainerID>");
  AppendLine(out, "<IsClass>0</IsClass>");
  AppendLine(out, "<ItemFlags>1</ItemFlags>");
  AppendLine(out, "<IsInterface>0</IsInterface>");
  AppendLine(out, "<Compatibility></Compatibility>");
  AppendMethods(out);
  AppendPropertyDeclarations(out);
  AppendLine(out, "<ViewBehavior>");
  static constexpr std::string_view kIdentityViews =
      "  <ViewProperty>\n"
      "   <ObjName>Name</ObjName>\n"
      "   <Visible>1</Visible>\n"
      "   <PropertyGroup>ID</PropertyGroup>\n"
      "   <ItemType>String</ItemType>\n"
      "  </ViewProperty>\n"
      "  <ViewProperty>\n"
      "   <ObjName>Index</ObjName>\n"
      "   <Visible>1</Visible>\n"
      "   <PropertyGroup>ID</PropertyGroup>\n"
      "   <PropertyValue>-2147483648</PropertyValue>\n"
      "   <ItemType>Integer</ItemType>\n"
      "  </ViewProperty>\n"
      "  <ViewProperty>\n"
      "   <ObjName>Super</ObjName>\n"
      "   <Visible>1</Visible>\n"
      "   <PropertyGroup>ID</PropertyGroup>\n"
      "   <ItemType>String</ItemType>\n"
      "  </ViewProperty>";
  static constexpr std::string_view kPositionViews =
      "  <ViewProperty>\n"
      "   <ObjName>Left</ObjName>\n"
      "   <Visible>1</Visible>\n"
      "   <PropertyGroup>Position</PropertyGroup>\n"
      "   <PropertyValue>0</PropertyValue>\n"
      "   <ItemType>Integer</ItemType>\n"
      "  </ViewProperty>\n"
      "  <ViewProperty>\n"
      "   <ObjName>Top</ObjName>\n"
      "   <Visible>1</Visible>\n"
      "   <PropertyGroup>Position</PropertyGroup>\n"
      "   <PropertyValue>0</PropertyValue>\n"
      "   <ItemType>Integer</ItemType>\n"
      "  </ViewProperty>";
  // The order of these three calls is the order of the entries: Name, Index and Super, then the
  // module's own properties in view, then Left and Top.
  AppendFixedLines(out, kIdentityViews);
  AppendPropertyViews(out);
  AppendFixedLines(out, kPositionViews);
  AppendLine(out, "</ViewBehavior>");
  AppendConstants(out);
  AppendStructures(out);
  AppendLine(out, "</block>");
  AppendLine(out, "</RBProject>");
  return out;
}
