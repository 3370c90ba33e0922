/*
 * Checks the XML that RBClass and RBModule render from the members added to them, both line by
 * line and by parsing it back. A _New call adds an item, and the setters after it act on the last
 * item of their kind, or throw OutOfBoundsException when there is none. A class renders as a bare
 * block when embedded and as a whole project document otherwise. Add_Class sets the embedding flag
 * and the IDs on the class, and the module then writes class blocks ahead of its own. Many checks
 * use fixed line indexes, so one added output line shifts them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "codegen/RBClass.h"
#include "codegen/RBModule.h"
#include "framework/core/Exceptions.h"
#include "tests/codegen/XmlCheck.h"

namespace {

// The view entries found in a class block even without properties, 18 lines. Unlike the module's
// entries they have no ItemType lines and no Left or Top.
const char kClassViews[] =
    "<ViewBehavior>\n"
    "  <ViewProperty>\n   <ObjName>Name</ObjName>\n   <Visible>1</Visible>\n   <PropertyGroup>ID</PropertyGroup>\n"
    "  </ViewProperty>\n"
    "  <ViewProperty>\n   <ObjName>Index</ObjName>\n   <Visible>1</Visible>\n   <PropertyGroup>ID</PropertyGroup>\n"
    "   <PropertyValue>-2147483648</PropertyValue>\n  </ViewProperty>\n"
    "  <ViewProperty>\n   <ObjName>Super</ObjName>\n   <Visible>1</Visible>\n   <PropertyGroup>ID</PropertyGroup>\n"
    "  </ViewProperty>\n"
    "</ViewBehavior>\n";

// The texts of the elements with this name. Bad XML is reported with EXPECT, since ASSERT cannot
// be used in a function that returns a value.
std::vector<std::string> Leaves(const std::string& text, const std::string& name) {
  auto parsed = ParseXml(text);
  EXPECT_TRUE(parsed.wellFormed) << parsed.error;
  return parsed.Texts(name);
}

}  // namespace

// ---- Class block

TEST(RBClass, EmptyClassBlock) {
  RBClass c;
  c.ClassName = "T";
  c.EmbeddedInModule = true;
  // Larger than 32 bits can hold, so the ID must be kept and printed as a 64-bit number.
  c.ContainerID = 6061780000;
  c.ClassID = 606178001;
  EXPECT_EQ(c.SourceCode(),
            std::string("<block type=\"Module\" ID=\"606178001\">\n<ObjName>T</ObjName>\n"
                        "<ObjContainerID>6061780000</ObjContainerID>\n<IsClass>1</IsClass>\n"
                        "<ItemFlags>1</ItemFlags>\n<IsInterface>0</IsInterface>\n<Compatibility></Compatibility>\n") +
                kClassViews + "</block>\n");
  // 7 heading lines, 18 view lines and the closing tag. Other tests build their line counts on
  // this 26.
  EXPECT_EQ(LinesOf(c.SourceCode()).size(), 26u);

  c.EmbeddedInModule = false;
  auto lines = LinesOf(c.SourceCode());
  // The same 26 lines wrapped in three more: the XML declaration and the opening and closing
  // RBProject tags.
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\"?>");
  EXPECT_EQ(lines[1], "<RBProject version=\"2011r4.3\" FormatVersion=\"2\" MinIDEVersion=\"20070100\">");
  EXPECT_EQ(lines[28], "</RBProject>");
  EXPECT_TRUE(ParseXml(c.SourceCode()).wellFormed);

  // Reset restores the defaults of a class that is not embedded.
  c.EmbeddedInModule = true;
  // The flag was switched on just before, so finding the block at index 2, behind the two document
  // lines, shows that Reset switched it off again.
  c.Reset();
  lines = LinesOf(c.SourceCode());
  EXPECT_EQ(lines[2], "<block type=\"Module\" ID=\"606179000\">");
  EXPECT_EQ(lines[3], "<ObjName></ObjName>");
  EXPECT_EQ(lines[4], "<ObjContainerID>0</ObjContainerID>");
}

TEST(RBClass, SuperclassLineOnlyWhenNotEmpty) {
  RBClass c;
  c.EmbeddedInModule = true;
  // A single space counts as a superclass: the name is tested for being empty, without trimming.
  // The extra line makes 26 into 27 and sits between IsClass and ItemFlags.
  c.SuperClassName = " ";
  auto lines = LinesOf(c.SourceCode());
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[3], "<IsClass>1</IsClass>");
  EXPECT_EQ(lines[4], "<Superclass> </Superclass>");
  EXPECT_EQ(lines[5], "<ItemFlags>1</ItemFlags>");
}

TEST(RBClass, MembersInBlockOrder) {
  RBClass c;
  c.EmbeddedInModule = true;
  c.Structure_New("S1");
  c.Constant_New("k1", 0, "1");
  // The second argument makes a computed property, which also brings a plain one with "m" before
  // its name to hold the value: A declares mA and A, while B declares only itself.
  c.Property_New("A", true, true);
  c.Property_New("B", false, true);
  c.Event_New("E1");
  c.Property_New("C", true, false);
  c.Method_New("M1", 1);
  c.Method_New("M2", 0);
  std::string block = c.SourceCode();
  // Declared: methods, events, plain properties, computed ones; views in
  // creation order; then constants and structures.
  EXPECT_EQ(Leaves(block, "ItemName"),
            (std::vector<std::string>{"M1", "M2", "E1", "B", "mA", "A", "mC", "C", "k1", "k1", "S1", "S1"}));
  // The first entry is the class's own empty name, then come the three fixed ones. The holders mA
  // and mC get no view entry, and C has one although its last argument is false.
  EXPECT_EQ(Leaves(block, "ObjName"), (std::vector<std::string>{"", "Name", "Index", "Super", "A", "B", "C"}));
  EXPECT_LT(block.find("<ItemName>C</ItemName>"), block.find("<ViewBehavior>"));
  EXPECT_LT(block.find("</ViewBehavior>"), block.find("<Constant>"));
}

TEST(RBClass, CreationOperationsAndLastItemSetters) {
  RBClass c;
  c.EmbeddedInModule = true;
  // Scope to flags: 0 gives 0, 1 gives 33, 2 gives 1, and a value outside that range gives -1,
  // whether too high or negative. The space after the tag is part of the expected output.
  const std::pair<int64_t, const char*> scopes[] = {{0, "<ItemFlags>0</ItemFlags> "},
                                                    {1, "<ItemFlags>33</ItemFlags> "},
                                                    {2, "<ItemFlags>1</ItemFlags> "},
                                                    {3, "<ItemFlags>-1</ItemFlags> "},
                                                    {-1, "<ItemFlags>-1</ItemFlags> "}};
  for (const auto& [scope, flags] : scopes) {
    RBClass one;
    one.Method_New("m", scope);
    EXPECT_NE(one.SourceCode().find(std::string(flags) + "\n"), std::string::npos) << scope;
  }

  c.Method_New("m", 0);
  // With an empty list, only the blank line that follows a method body stands between the
  // signature and the end line.
  c.Method_SourceLines(std::vector<std::string>{});
  EXPECT_EQ(LinesOf(c.SourceCode())[14], "<SourceLine></SourceLine>");  // no body line
  c.Method_SourceLines(std::vector<std::string>{"a", "b"});
  c.Method_Parameters("x As Integer");
  // A return type turns the method into a Function with End Function; without one it is rendered
  // as a Sub, as the module test below shows.
  c.Method_ReturnType("Boolean");
  // The last method is still addressed after another kind was created.
  c.Property_New("p", false, true);
  // Replaces the earlier parameters: the signature expected below has y alone.
  c.Method_Parameters("y As Integer");
  // These three settings go to p, because k does not exist yet.
  c.Property_Style(7);
  c.Property_Type("Double");
  c.Property_InitialValue("1.5");
  // No type is set for k, so both mk and k are expected to end in "As " with nothing behind it.
  c.Property_New("k", true, true);
  c.Property_SetCode(std::vector<std::string>{"mk = value", "", "loadData"});
  // The text form is split at line breaks, so the trailing one yields the empty line before End
  // Get. The list given to Property_SetCode has no such ending, and its one empty line is its own
  // element.
  c.Property_GetCode("Return mk\n");
  c.Event_New("E");
  c.Event_Parameters("v As Integer");
  c.Event_ReturnType("Boolean");
  c.Structure_New("S1");
  // Structure lines add up, unlike parameters, which the last call replaces: S1 keeps both a and
  // b.
  c.Structure_SourceLine("a As Integer");
  c.Structure_SourceLine("b As Integer");
  c.Structure_New("S2");
  c.Structure_SourceLine("c As Integer");
  std::string block = c.SourceCode();
  auto parsed = ParseXml(block);
  ASSERT_TRUE(parsed.wellFormed) << parsed.error;
  EXPECT_EQ(parsed.Texts("SourceLine"), (std::vector<std::string>{"Function m(y As Integer) As Boolean",
                                                                  "a",
                                                                  "b",
                                                                  "",
                                                                  "End Function",  // method
                                                                  "p As Double",
                                                                  "",  // plain property
                                                                  "mk As ",
                                                                  "",
                                                                  "k As ",
                                                                  "",  // computed property
                                                                  "Set",
                                                                  "mk = value",
                                                                  "",
                                                                  "loadData",
                                                                  "End Set",  //
                                                                  "Get",
                                                                  "Return mk",
                                                                  "",
                                                                  "End Get",  //
                                                                  "a As Integer",
                                                                  "b As Integer",
                                                                  "c As Integer"}));
  // The method's value comes first and the event's second, following the order of the blocks.
  EXPECT_EQ(parsed.Texts("ItemParams"), (std::vector<std::string>{"y As Integer", "v As Integer"}));
  EXPECT_EQ(parsed.Texts("ItemResult"), (std::vector<std::string>{"Boolean", "Boolean"}));
  // Style 7 is kept and gives no ItemFlags line; the initial value is declared.
  EXPECT_NE(block.find("<ItemDeclaration>p As Double = 1.5</ItemDeclaration>\n<IsShared>"), std::string::npos);
}

TEST(RBClass, LastItemSettersWithoutAnItemFailAndChangeNothing) {
  // A name ending in [] marks the overload that takes a list of lines.
  const std::pair<const char*, std::function<void(RBClass&)>> setters[] = {
      {"Method_Parameters", [](RBClass& c) { c.Method_Parameters("x"); }},
      {"Method_ReturnType", [](RBClass& c) { c.Method_ReturnType("x"); }},
      {"Method_SourceLines", [](RBClass& c) { c.Method_SourceLines("x"); }},
      {"Method_SourceLines[]", [](RBClass& c) { c.Method_SourceLines(std::vector<std::string>{"x"}); }},
      {"Event_Parameters", [](RBClass& c) { c.Event_Parameters("x"); }},
      {"Event_ReturnType", [](RBClass& c) { c.Event_ReturnType("x"); }},
      {"Property_Type", [](RBClass& c) { c.Property_Type("x"); }},
      {"Property_InitialValue", [](RBClass& c) { c.Property_InitialValue("x"); }},
      {"Property_Style", [](RBClass& c) { c.Property_Style(1); }},
      {"Property_SetCode", [](RBClass& c) { c.Property_SetCode("x"); }},
      {"Property_SetCode[]", [](RBClass& c) { c.Property_SetCode(std::vector<std::string>{"x"}); }},
      {"Property_GetCode", [](RBClass& c) { c.Property_GetCode("x"); }},
      {"Structure_SourceLine", [](RBClass& c) { c.Structure_SourceLine("x"); }},
  };
  for (const auto& [name, setter] : setters) {
    RBClass fresh;
    // The rendering of an untouched class serves as the reference for both halves of the loop.
    std::string before = fresh.SourceCode();
    EXPECT_THROW(setter(fresh), OutOfBoundsException) << name;
    EXPECT_EQ(fresh.SourceCode(), before) << name;

    // Second half: items did exist, but Reset has dropped them. The setters must then fail as on a
    // new object and not reach a removed item.
    RBClass reset;
    reset.Method_New("m", 0);
    reset.Event_New("e");
    reset.Property_New("p", false, true);
    reset.Structure_New("s");
    reset.Reset();
    EXPECT_THROW(setter(reset), OutOfBoundsException) << name;
    EXPECT_EQ(reset.SourceCode(), before) << name;
  }
}

// ---- Module and project document

TEST(RBModule, EmptyModuleDocument) {
  RBModule m;
  // Written out in full because the module's document differs from a class's: another version, an
  // encoding in the declaration, an ItemType in each view entry, and the extra entries Left and
  // Top.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<RBProject version=\"2016r4.1\" FormatVersion=\"2\" MinIDEVersion=\"20070100\">\n"
      "<block type=\"Module\" ID=\"6061780000\">\n<ObjName></ObjName>\n<ObjContainerID>0</ObjContainerID>\n"
      "<IsClass>0</IsClass>\n<ItemFlags>1</ItemFlags>\n<IsInterface>0</IsInterface>\n"
      "<Compatibility></Compatibility>\n"
      "<ViewBehavior>\n"
      "  <ViewProperty>\n   <ObjName>Name</ObjName>\n   <Visible>1</Visible>\n   <PropertyGroup>ID</PropertyGroup>\n"
      "   <ItemType>String</ItemType>\n  </ViewProperty>\n"
      "  <ViewProperty>\n   <ObjName>Index</ObjName>\n   <Visible>1</Visible>\n   <PropertyGroup>ID</PropertyGroup>\n"
      "   <PropertyValue>-2147483648</PropertyValue>\n   <ItemType>Integer</ItemType>\n  </ViewProperty>\n"
      "  <ViewProperty>\n   <ObjName>Super</ObjName>\n   <Visible>1</Visible>\n   <PropertyGroup>ID</PropertyGroup>\n"
      "   <ItemType>String</ItemType>\n  </ViewProperty>\n"
      "  <ViewProperty>\n   <ObjName>Left</ObjName>\n   <Visible>1</Visible>\n"
      "   <PropertyGroup>Position</PropertyGroup>\n   <PropertyValue>0</PropertyValue>\n"
      "   <ItemType>Integer</ItemType>\n  </ViewProperty>\n"
      "  <ViewProperty>\n   <ObjName>Top</ObjName>\n   <Visible>1</Visible>\n"
      "   <PropertyGroup>Position</PropertyGroup>\n   <PropertyValue>0</PropertyValue>\n"
      "   <ItemType>Integer</ItemType>\n  </ViewProperty>\n"
      "</ViewBehavior>\n</block>\n</RBProject>\n";
  EXPECT_EQ(m.SourceCode(), expected);
  // 2 document lines, 7 heading lines, 35 view lines and 2 closing tags. The tests below add to
  // this 46.
  EXPECT_EQ(LinesOf(expected).size(), 46u);
  EXPECT_TRUE(ParseXml(expected).wellFormed);
}

TEST(RBModule, EmbeddedClassesAreNumberedAndComeFirst) {
  RBModule m;
  m.ModuleName = "db_shop";
  auto first = std::make_shared<RBClass>();
  first->ClassName = "one";
  auto second = std::make_shared<RBClass>();
  second->ClassName = "two";
  m.Add_Class(first);
  m.Add_Class(second);
  // The flag is off by default; Add_Class sets it, so the caller need not.
  EXPECT_TRUE(first->EmbeddedInModule);
  // The class ID is a tenth of the module ID plus the position: 6061780000 / 10 + 1 = 606178001.
  // The container ID is the module ID itself.
  EXPECT_EQ(first->ClassID, 606178001);
  EXPECT_EQ(second->ClassID, 606178002);
  EXPECT_EQ(second->ContainerID, 6061780000);
  auto lines = LinesOf(m.SourceCode());
  // 46 + 2 * 26 = 98 lines. The first class takes indexes 2 to 27, the second 28 to 53, and the
  // module's own block starts at 54.
  ASSERT_EQ(lines.size(), 46u + 2 * 26);
  EXPECT_EQ(lines[2], "<block type=\"Module\" ID=\"606178001\">");
  EXPECT_EQ(lines[3], "<ObjName>one</ObjName>");
  EXPECT_EQ(lines[4], "<ObjContainerID>6061780000</ObjContainerID>");
  EXPECT_EQ(lines[28], "<block type=\"Module\" ID=\"606178002\">");
  EXPECT_EQ(lines[54], "<block type=\"Module\" ID=\"6061780000\">");
  EXPECT_EQ(lines[55], "<ObjName>db_shop</ObjName>");
  EXPECT_EQ(Leaves(m.SourceCode(), "ObjName")[0], "one");

  // The same class embedded twice is listed twice, numbered by the later embedding.
  m.Add_Class(first);
  // The module holds the object itself and not a copy, so the third embedding renumbers the first
  // entry too. The three class blocks start at 2, 28 and 54.
  EXPECT_EQ(first->ClassID, 606178003);
  lines = LinesOf(m.SourceCode());
  EXPECT_EQ(lines[2], "<block type=\"Module\" ID=\"606178003\">");
  EXPECT_EQ(lines[54], "<block type=\"Module\" ID=\"606178003\">");

  // Reset forgets the classes; numbering starts again.
  m.Reset();
  auto third = std::make_shared<RBClass>();
  m.Add_Class(third);
  EXPECT_EQ(third->ClassID, 606178001);
  // 46 + 26 = 72 lines: only the class added after the Reset is rendered.
  EXPECT_EQ(LinesOf(m.SourceCode()).size(), 46u + 26);

  // Another module ID: the class takes a tenth of it, truncated.
  m.Reset();
  // 1235 / 10 is 123.5, cut to 123, and the first class adds 1, giving 124; rounding up would give
  // 125. The class was embedded before, so its earlier IDs are overwritten as well.
  m.ModuleID = 1235;
  m.Add_Class(third);
  EXPECT_EQ(third->ClassID, 124);
  EXPECT_EQ(third->ContainerID, 1235);
}

TEST(RBModule, AddingNilFailsAndChangesNothing) {
  RBModule m;
  std::string before = m.SourceCode();
  // The null class is turned down before the module takes anything in, so the document stays the
  // same.
  EXPECT_THROW(m.Add_Class(nullptr), NilObjectException);
  EXPECT_EQ(m.SourceCode(), before);
}

TEST(RBModule, OwnMembersAndSetters) {
  RBModule m;
  // The setters run one after another on the same module, which has no item yet. The line count
  // after the loop shows that none of them left a trace.
  for (auto setter : std::vector<std::function<void()>>{
           [&] { m.Method_Parameters("x"); }, [&] { m.Method_ReturnType("x"); }, [&] { m.Method_SourceLines("x"); },
           [&] { m.Method_SourceLines(std::vector<std::string>{"x"}); }, [&] { m.Property_Type("x"); },
           [&] { m.Property_InitialValue("x"); }, [&] { m.Property_Style(0); }, [&] { m.Structure_SourceLines("x"); },
           [&] { m.Structure_SourceLines(std::vector<std::string>{"x"}); }}) {
    EXPECT_THROW(setter(), OutOfBoundsException);
  }
  EXPECT_EQ(LinesOf(m.SourceCode()).size(), 46u);

  m.Method_New("Run", 2);
  m.Method_SourceLines(std::vector<std::string>{"a", "b"});
  m.Property_New("count", false, false);
  m.Property_Type("Integer");
  m.Property_InitialValue("3");
  m.Constant_New("kName", 3, "x");
  m.Structure_New("S");
  m.Structure_SourceLines("one");
  m.Structure_SourceLines("two");
  // The list form joins its lines into a single SourceLine element, "p\nq\nr", while each call
  // with one string adds an element of its own.
  m.Structure_SourceLines(std::vector<std::string>{"p", "q", "r"});
  std::string doc = m.SourceCode();
  auto parsed = ParseXml(doc);
  ASSERT_TRUE(parsed.wellFormed) << parsed.error;
  EXPECT_EQ(parsed.Texts("SourceLine"), (std::vector<std::string>{"Sub Run()", "a", "b", "", "End Sub",
                                                                  "count As Integer", "", "one", "two", "p\nq\nr"}));
  // In a module, the entry for a property stands between Super and Left, not at the end as in a
  // class.
  EXPECT_EQ(parsed.Texts("ObjName"), (std::vector<std::string>{"", "Name", "Index", "Super", "count", "Left", "Top"}));
  // The space before the line break tells a member's flags from the module's heading line, which
  // has the same tag and value but no space.
  EXPECT_NE(doc.find("<ItemFlags>1</ItemFlags> \n"), std::string::npos);
  // The initial value and the type of count reach its view entry as PropertyValue and ItemType,
  // right ahead of Left.
  EXPECT_NE(doc.find("<PropertyValue>3</PropertyValue>\n<ItemType>Integer</ItemType>\n</ViewProperty>\n"
                     "  <ViewProperty>\n   <ObjName>Left</ObjName>"),
            std::string::npos);
}

TEST(RBModule, ParsedDocumentGivesBackEveryValue) {
  // Texts that break XML written as they stand, in every slot the model fills.
  const std::string hostile = "a&b <c> \"q\" 'x' &amp; ]]>";
  RBModule m;
  m.ModuleName = "db_" + hostile;
  auto c = std::make_shared<RBClass>();
  c->ClassName = hostile;
  c->SuperClassName = hostile;
  c->Method_New(hostile, 0);
  c->Method_Parameters(hostile);
  c->Method_ReturnType(hostile);
  c->Method_SourceLines("if x <> y and z & w then\n" + hostile);
  c->Event_New(hostile);
  c->Event_Parameters(hostile);
  c->Event_ReturnType(hostile);
  c->Property_New(hostile, false, true);
  c->Property_Type(hostile);
  c->Property_InitialValue(hostile);
  c->Property_Style(0);
  c->Property_New("k", true, true);
  c->Property_Type(hostile);
  c->Property_SetCode(hostile);
  c->Property_GetCode(hostile);
  c->Constant_New(hostile, 1, hostile);
  c->Structure_New(hostile);
  c->Structure_SourceLine(hostile);
  m.Add_Class(c);
  m.Constant_New("k2", 0, hostile);

  std::string doc = m.SourceCode();
  auto parsed = ParseXml(doc);
  // Comparing parsed values shows more than well-formed output: the "&amp;" inside the text has to
  // come back as those five characters, so it must be escaped exactly once.
  ASSERT_TRUE(parsed.wellFormed) << parsed.error;
  EXPECT_EQ(parsed.Texts("ObjName")[0], hostile);
  EXPECT_EQ(parsed.Texts("ObjName")[4], hostile);  // the property's view entry
  // Index 6 because the embedded class comes first: its name at 0, the fixed entries at 1 to 3,
  // its two properties at 4 and 5, then the module's name.
  EXPECT_EQ(parsed.Texts("ObjName")[6], "db_" + hostile);
  EXPECT_EQ(parsed.Texts("Superclass"), std::vector<std::string>{hostile});
  EXPECT_EQ(parsed.Texts("ItemParams"), (std::vector<std::string>{hostile, hostile}));
  EXPECT_EQ(parsed.Texts("ItemResult"), (std::vector<std::string>{hostile, hostile}));
  // One constant from the class and one from the module itself.
  EXPECT_EQ(parsed.Texts("ItemDef"), (std::vector<std::string>{hostile, hostile}));
  // Index 0 is the fixed value of the Index entry; the property's initial value follows it.
  EXPECT_EQ(parsed.Texts("PropertyValue")[1], hostile);
  auto lines = parsed.Texts("SourceLine");
  EXPECT_EQ(lines[0], "Function " + hostile + "(" + hostile + ") As " + hostile);
  EXPECT_EQ(lines[1], "if x <> y and z & w then");
  EXPECT_EQ(lines[2], hostile);
  EXPECT_EQ(lines.back(), hostile);  // the structure line
  auto declarations = parsed.Texts("ItemDeclaration");
  EXPECT_EQ(declarations[0], hostile + " As " + hostile + " = " + hostile);
  // The holder of the computed property k takes over the type that was set on k.
  EXPECT_EQ(declarations[1], "mk As " + hostile);
  // Rendering is repeatable.
  EXPECT_EQ(m.SourceCode(), doc);
}
