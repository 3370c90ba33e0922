/*
 * Renders method, event, constant, structure and property items to XML and checks the text whole
 * or line by line. Many tests set fields, call SourceCode, cut the result with LinesOf and pick
 * lines by a zero-based index, so adding or removing one element in a rendering shifts the indexes
 * after it. Others send the text through ParseXml to see that a real parser gets the raw values
 * back. Methods, constants and properties keep their fields raw and escape only while rendering,
 * which is why rendering twice must give the same text.
 */
#include <gtest/gtest.h>

#include "codegen/RBConstant.h"
#include "codegen/RBEventDef.h"
#include "codegen/RBMethod.h"
#include "codegen/RBProperty.h"
#include "codegen/RBStructure.h"
#include "codegen/XmlText.h"
#include "tests/codegen/XmlCheck.h"

// ---- Method element

TEST(RBMethod, RendersTheMethodElementLineForLine) {
  // MethodType comes out as ItemFlags. Two details are easy to lose in a change: the blank after
  // the closing ItemFlags tag, and the empty SourceLine that rendering itself adds between the
  // body and the closing line.
  RBMethod m;
  m.MethodName = "lastID";
  m.MethodType = 33;
  m.ReturnType = "Int64";
  m.SourceLines = "dim ret As Int64 = 0\nReturn ret";
  EXPECT_EQ(m.SourceCode(),
            "<Method>\n"
            "<ItemName>lastID</ItemName>\n"
            "<Compatibility></Compatibility>\n"
            "<Visible>1</Visible>\n"
            "<ItemSource>\n"
            "<TextEncoding>134217984</TextEncoding>\n"
            "<SourceLine>Function lastID() As Int64</SourceLine>\n"
            "<SourceLine>dim ret As Int64 = 0</SourceLine>\n"
            "<SourceLine>Return ret</SourceLine>\n"
            "<SourceLine></SourceLine>\n"
            "<SourceLine>End Function</SourceLine>\n"
            "</ItemSource>\n"
            "<TextEncoding>134217984</TextEncoding>\n"
            "<AliasName></AliasName>\n"
            "<ItemFlags>33</ItemFlags> \n"
            "<IsShared>0</IsShared>\n"
            "<ItemParams></ItemParams>\n"
            "<ItemResult>Int64</ItemResult>\n"
            "</Method>\n");
}

TEST(RBMethod, ParametersGoIntoTheHeaderAndItemParams) {
  // Without a body the element has 17 lines: the header at index 6, ItemFlags at 12, ItemParams at
  // 14 and ItemResult at 15. Each body line moves everything behind the header down by one, which
  // explains the higher indexes in the tests below.
  RBMethod m;
  m.MethodName = "Constructor";
  m.Parameters = "db As SQLiteDatabase";
  auto lines = LinesOf(m.SourceCode());
  EXPECT_EQ(lines[6], "<SourceLine>Sub Constructor(db As SQLiteDatabase)</SourceLine>");
  EXPECT_EQ(lines[14], "<ItemParams>db As SQLiteDatabase</ItemParams>");
  // Never set, the ItemFlags value is the default -1, still followed by the blank.
  EXPECT_EQ(lines[12], "<ItemFlags>-1</ItemFlags> ");
}

TEST(RBMethod, DeclaresItselfAsTheEnvironmentWritesMethods) {
  struct Case {
    const char *parameters, *result, *header, *closing;
  };
  // The return type alone chooses the form: empty gives Sub and End Sub, anything else gives
  // Function, an As clause and End Function. The parentheses stay even when there are no
  // parameters.
  const Case cases[] = {
      {"", "", "Sub loadData()", "End Sub"},
      {"db As SQLiteDatabase", "", "Sub loadData(db As SQLiteDatabase)", "End Sub"},
      {"", "Int64", "Function loadData() As Int64", "End Function"},
      {"a As Integer, b As String", "Boolean", "Function loadData(a As Integer, b As String) As Boolean",
       "End Function"},
  };
  for (const auto& c : cases) {
    RBMethod m;
    m.MethodName = "loadData";
    m.Parameters = c.parameters;
    m.ReturnType = c.result;
    m.SourceLines = "x = 1";
    auto lines = LinesOf(m.SourceCode());
    // 17 fixed lines plus the single body line. The body is at index 7 and the added empty line at
    // 8, so the closing line is at 9. Asserting the size first keeps the indexes below within the
    // vector.
    ASSERT_EQ(lines.size(), 18u) << c.header;
    EXPECT_EQ(lines[6], std::string("<SourceLine>") + c.header + "</SourceLine>");
    EXPECT_EQ(lines[9], std::string("<SourceLine>") + c.closing + "</SourceLine>");
    EXPECT_EQ(lines[15], std::string("<ItemParams>") + c.parameters + "</ItemParams>");
    EXPECT_EQ(lines[16], std::string("<ItemResult>") + c.result + "</ItemResult>");
  }
}

TEST(RBMethod, BodyLinesFollowSplit) {
  struct Case {
    const char* body;
    std::vector<std::string> bodyLines;  // the SourceLine texts between header and the fixed empty line
  };
  // An empty body gives no line at all rather than one empty line, while empty lines inside or at
  // the end of a body are kept.
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"a\n\nc", {"a", "", "c"}},
      // A trailing line end gives one more empty line.
      {"a\nb\n", {"a", "b", ""}},
  };
  for (const auto& c : cases) {
    RBMethod m;
    m.SourceLines = c.body;
    auto lines = LinesOf(m.SourceCode());
    // The count catches a lost or doubled line before the loop compares texts. The checks after
    // the loop make sure the added empty line and End Sub come directly after the body.
    ASSERT_EQ(lines.size(), 17 + c.bodyLines.size()) << c.body;
    for (size_t i = 0; i < c.bodyLines.size(); ++i)
      EXPECT_EQ(lines[7 + i], "<SourceLine>" + c.bodyLines[i] + "</SourceLine>") << c.body;
    EXPECT_EQ(lines[7 + c.bodyLines.size()], "<SourceLine></SourceLine>");
    EXPECT_EQ(lines[8 + c.bodyLines.size()], "<SourceLine>End Sub</SourceLine>");
  }
}

TEST(RBMethod, EscapesEveryTextOnceAtRendering) {
  RBMethod m;
  m.MethodName = "a<b";
  m.Parameters = "x As Dictionary<String>";
  m.ReturnType = "R&D";
  // Two body lines, so ItemParams and ItemResult move from 14 and 15 to 16 and 17. Quotes need no
  // escaping in element text and are expected unchanged.
  m.SourceLines = "if rs <> nil and not rs.eof then\nc = &cFF0000 + \"q\"";
  std::string first = m.SourceCode();
  auto lines = LinesOf(first);
  EXPECT_EQ(lines[1], "<ItemName>a&lt;b</ItemName>");
  EXPECT_EQ(lines[6], "<SourceLine>Function a&lt;b(x As Dictionary&lt;String&gt;) As R&amp;D</SourceLine>");
  EXPECT_EQ(lines[7], "<SourceLine>if rs &lt;&gt; nil and not rs.eof then</SourceLine>");
  EXPECT_EQ(lines[8], "<SourceLine>c = &amp;cFF0000 + \"q\"</SourceLine>");
  EXPECT_EQ(lines[16], "<ItemParams>x As Dictionary&lt;String&gt;</ItemParams>");
  EXPECT_EQ(lines[17], "<ItemResult>R&amp;D</ItemResult>");
  // Nothing escaped is stored back: rendering again gives the same text.
  EXPECT_EQ(m.SourceLines, "if rs <> nil and not rs.eof then\nc = &cFF0000 + \"q\"");
  // If rendering wrote escaped text back into the fields, a second pass would turn R&amp;D into
  // R&amp;amp;D.
  EXPECT_EQ(m.SourceCode(), first);
  auto parsed = ParseXml(first);
  ASSERT_TRUE(parsed.wellFormed) << parsed.error;
  // Index 0 is the header line, so the first body line is at 1.
  EXPECT_EQ(parsed.Texts("SourceLine")[1], "if rs <> nil and not rs.eof then");
  EXPECT_EQ(parsed.Texts("ItemResult")[0], "R&D");
}

TEST(RBMethod, ResetRestoresTheDefaults) {
  RBMethod m;
  m.MethodName = "x";
  m.MethodType = 0;
  m.Parameters = "p";
  m.ReturnType = "r";
  m.SourceLines = "s";
  m.Reset();
  // Comparing with the rendering of a new object covers every field that shows in the output,
  // without listing the defaults here.
  EXPECT_EQ(m.SourceCode(), RBMethod().SourceCode());
  EXPECT_EQ(m.MethodType, -1);
}

// ---- Hook, Constant and Structure elements

TEST(RBEventDef, RendersTheHookElement) {
  // ItemFlags is 33 and SystemFlags 0 on an object with nothing set, so both come from rendering
  // and not from the test. Unlike a method, the element has no source lines, which keeps it at 8
  // lines whatever the fields hold.
  RBEventDef e;
  EXPECT_EQ(e.SourceCode(),
            "<Hook>\n<ItemName></ItemName>\n<TextEncoding>134217984</TextEncoding>\n<ItemFlags>33</ItemFlags>\n"
            "<SystemFlags>0</SystemFlags>\n<ItemParams></ItemParams>\n<ItemResult></ItemResult>\n</Hook>\n");
  e.EventName = "Changed";
  e.Parameters = "x As Integer";
  e.ReturnType = "Boolean";
  auto lines = LinesOf(e.SourceCode());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], "<ItemName>Changed</ItemName>");
  EXPECT_EQ(lines[5], "<ItemParams>x As Integer</ItemParams>");
  EXPECT_EQ(lines[6], "<ItemResult>Boolean</ItemResult>");
  e.Reset();
  EXPECT_EQ(e.SourceCode(), RBEventDef().SourceCode());
}

TEST(RBConstant, RendersTheConstantElement) {
  RBConstant c;
  c.ConstantName = "kMax";
  c.ConstantType = 2;
  // ConstantValue with an argument stores the value, and without one it returns it. The name is
  // rendered twice, and the Visible element holds 1 while the field is false, so the element does
  // not follow the field.
  c.ConstantValue("10");
  EXPECT_FALSE(c.Visible);
  EXPECT_EQ(c.SourceCode(),
            "<Constant>\n<ItemName>kMax</ItemName>\n<Compatibility></Compatibility>\n<Visible>1</Visible>\n"
            "<TextEncoding>134217984</TextEncoding>\n<ItemName>kMax</ItemName>\n<ItemType>2</ItemType>\n"
            "<ItemDef>10</ItemDef>\n<ItemFlags>0</ItemFlags>\n</Constant>\n");
  // Reset clears name and visibility only.
  c.Visible = true;
  c.Reset();
  EXPECT_EQ(c.ConstantName, "");
  EXPECT_FALSE(c.Visible);
  EXPECT_EQ(c.ConstantType, 2);
  EXPECT_EQ(c.ConstantValue(), "10");
  // The type is written as a plain number with no range check, so a negative value goes through as
  // it is.
  c.ConstantType = -7;
  EXPECT_EQ(LinesOf(c.SourceCode())[6], "<ItemType>-7</ItemType>");
}

TEST(RBConstant, ValueIsStoredAsGivenAndEscapedOnceWhenRendered) {
  RBConstant c;
  c.ConstantValue("a & b <c>");
  EXPECT_EQ(c.ConstantValue(), "a & b <c>");
  EXPECT_EQ(LinesOf(c.SourceCode())[7], "<ItemDef>a &amp; b &lt;c&gt;</ItemDef>");
  // Assigning the value read back changes nothing.
  c.ConstantValue(c.ConstantValue());
  // An escape done while storing would show here: a value read back as a &amp; b and assigned
  // again would be rendered with &amp;amp;.
  EXPECT_EQ(LinesOf(c.SourceCode())[7], "<ItemDef>a &amp; b &lt;c&gt;</ItemDef>");
  auto parsed = ParseXml(c.SourceCode());
  ASSERT_TRUE(parsed.wellFormed) << parsed.error;
  EXPECT_EQ(parsed.Texts("ItemDef"), std::vector<std::string>{"a & b <c>"});
}

TEST(RBStructure, RendersTheStructureElement) {
  RBStructure s;
  const std::string empty =
      "<Structure>\n<TextEncoding>134217984</TextEncoding>\n<ItemName></ItemName>\n<ItemFlags>0</ItemFlags>\n"
      "<ItemName></ItemName>\n<Compatibility></Compatibility>\n<Visible>1</Visible>\n<ItemSource>\n"
      "<TextEncoding>134217984</TextEncoding>\n</ItemSource>\n</Structure>\n";
  // The name stands in two places, at index 2 and index 4, and both must follow StructName.
  // Compared with a method, there is no header, closing or added empty line around the source
  // lines.
  EXPECT_EQ(s.SourceCode(), empty);
  s.StructName = "Point";
  s.AddSourceLine("a As Integer");
  s.AddSourceLine("");
  s.AddSourceLine("b As String");
  s.AddSourceLine("two\nlines");
  auto lines = LinesOf(s.SourceCode());
  // 11 fixed lines, 4 added source lines and 1 more because the last of them contains a line end.
  // Source lines start at index 9.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[2], "<ItemName>Point</ItemName>");
  EXPECT_EQ(lines[4], "<ItemName>Point</ItemName>");
  EXPECT_EQ(lines[9], "<SourceLine>a As Integer</SourceLine>");
  EXPECT_EQ(lines[10], "<SourceLine></SourceLine>");
  EXPECT_EQ(lines[11], "<SourceLine>b As String</SourceLine>");
  // A line with a line end in it stays one element.
  EXPECT_EQ(lines[12], "<SourceLine>two");
  EXPECT_EQ(lines[13], "lines</SourceLine>");
  EXPECT_EQ(lines[14], "</ItemSource>");
  s.Reset();
  // Equality with the empty text shows that Reset drops the added lines as well as the name.
  EXPECT_EQ(s.SourceCode(), empty);
}

// ---- Property element and view entry

TEST(RBProperty, PlainPropertyInItsResetState) {
  RBProperty p;
  // With name and type empty, the declaration is just the word As between its two blanks. There is
  // no ItemFlags element, so the default style is none of the three that map to one in the next
  // test.
  EXPECT_EQ(p.SourceCode(),
            "<Property>\n<ItemName></ItemName>\n<Compatibility></Compatibility>\n<Visible>1</Visible>\n"
            "<ItemSource>\n<TextEncoding>134217984</TextEncoding>\n<SourceLine> As </SourceLine>\n"
            "<SourceLine></SourceLine>\n</ItemSource>\n<TextEncoding>134217984</TextEncoding>\n"
            "<ItemDeclaration> As </ItemDeclaration>\n<IsShared>0</IsShared>\n</Property>\n");
}

TEST(RBProperty, PlainPropertyDeclarationAndItemFlags) {
  // The numbers are mapped, not copied: 0 gives 0, 1 gives 33 and 2 gives 1. For any other style
  // listed here the whole element is left out, marked by a null pointer.
  const std::pair<int64_t, const char*> scopes[] = {
      {0, "<ItemFlags>0</ItemFlags>"},
      {1, "<ItemFlags>33</ItemFlags>"},
      {2, "<ItemFlags>1</ItemFlags>"},
      {3, nullptr},
      {-1, nullptr},
  };
  for (const auto& [scope, flags] : scopes) {
    RBProperty p;
    p.PropertyName = "count";
    p.PropertyType = "Integer";
    p.InitialValue = "0";
    p.PropertyStyle = scope;
    auto lines = LinesOf(p.SourceCode());
    // With ItemFlags the element has 14 lines, without it 13. Index 11 holds ItemFlags in the
    // first case and IsShared in the second, because the later lines move up. The initial value
    // belongs in ItemDeclaration only, not in the SourceLine.
    ASSERT_EQ(lines.size(), flags ? 14u : 13u) << scope;
    EXPECT_EQ(lines[3], "<Visible>1</Visible>");
    EXPECT_EQ(lines[6], "<SourceLine>count As Integer</SourceLine>");
    EXPECT_EQ(lines[10], "<ItemDeclaration>count As Integer = 0</ItemDeclaration>");
    EXPECT_EQ(lines[11], flags ? flags : "<IsShared>0</IsShared>") << scope;
  }
}

TEST(RBProperty, ComputedPropertyWithDefaultAccessors) {
  RBProperty p;
  p.PropertyName = "ID";
  p.PropertyType = "Integer";
  p.InitialValue = "5";
  p.PropertyStyle = 2;
  p.Computed = true;
  auto lines = LinesOf(p.SourceCode());
  // A computed property is rendered as two Property elements. The first, 14 lines long, is a
  // backing field named m plus the property name, and it carries the initial value. The second
  // starts at index 14, has 13 lines up to IsShared at 26, and then 13 for the accessors and the
  // closing tag, which makes 40.
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[1], "<ItemName>mID</ItemName>");
  EXPECT_EQ(lines[6], "<SourceLine>mID As Integer</SourceLine>");
  EXPECT_EQ(lines[10], "<ItemDeclaration>mID As Integer = 5</ItemDeclaration>");
  EXPECT_EQ(lines[11], "<ItemFlags>33</ItemFlags>");
  EXPECT_EQ(lines[15], "<ItemName>ID</ItemName>");
  EXPECT_EQ(lines[24], "<ItemDeclaration>ID As Integer</ItemDeclaration>");
  EXPECT_EQ(lines[25], "<ItemFlags>0</ItemFlags>");
  const std::vector<std::string> accessors(lines.begin() + 27, lines.end());
  // With both accessor texts empty, rendering supplies an assignment to the backing field and a
  // return of it, so the names in these lines must match the field at index 1.
  EXPECT_EQ(accessors, (std::vector<std::string>{"<SetAccessor>", "<TextEncoding>134217984</TextEncoding>",
                                                 "<SourceLine>Set</SourceLine>", "<SourceLine>mID = value</SourceLine>",
                                                 "<SourceLine>End Set</SourceLine>", "</SetAccessor>", "<GetAccessor>",
                                                 "<TextEncoding>134217984</TextEncoding>",
                                                 "<SourceLine>Get</SourceLine>", "<SourceLine>return mID</SourceLine>",
                                                 "<SourceLine>End Get</SourceLine>", "</GetAccessor>", "</Property>"}));
}

TEST(RBProperty, AccessorTextsAreSplitAndEscapedAtRendering) {
  RBProperty p;
  p.PropertyName = "v";
  p.Computed = true;
  p.SetAccessor = "if a < b then\n\nx = a & b";
  p.GetAccessor = "Return mv\n";
  std::string first = p.SourceCode();
  auto lines = LinesOf(first);
  // The default accessors have one body line each, for 40 lines in total. Three Set lines add 2
  // and two Get lines add 1, which gives 43; the Set body starts at index 30 and the Get body at
  // 38. The style is never set here, yet the count still includes an ItemFlags line in both
  // elements.
  ASSERT_EQ(lines.size(), 43u);
  EXPECT_EQ(lines[30], "<SourceLine>if a &lt; b then</SourceLine>");
  EXPECT_EQ(lines[31], "<SourceLine></SourceLine>");
  EXPECT_EQ(lines[32], "<SourceLine>x = a &amp; b</SourceLine>");
  // The Get text's trailing line end gives one empty line before End Get.
  EXPECT_EQ(lines[38], "<SourceLine>Return mv</SourceLine>");
  EXPECT_EQ(lines[39], "<SourceLine></SourceLine>");
  EXPECT_EQ(lines[40], "<SourceLine>End Get</SourceLine>");
  EXPECT_EQ(p.SetAccessor, "if a < b then\n\nx = a & b");
  EXPECT_EQ(p.SourceCode(), first);
}

TEST(RBProperty, ViewEntry) {
  RBProperty p;
  p.PropertyName = "title";
  p.PropertyType = "String";
  // Visible and PropertyValue appear only once their fields are set. Being computed does not
  // change the entry: it names the property itself, not its backing field.
  EXPECT_EQ(p.ViewCode(),
            "<ViewProperty>\n<ObjName>title</ObjName>\n<PropertyGroup>Behavior</PropertyGroup>\n"
            "<ItemType>Integer</ItemType>\n</ViewProperty>\n");
  p.Visible = true;
  p.InitialValue = "\"x\" & y";
  p.Computed = true;
  EXPECT_EQ(p.ViewCode(),
            "<ViewProperty>\n<ObjName>title</ObjName>\n<Visible>1</Visible>\n"
            "<PropertyGroup>Behavior</PropertyGroup>\n<PropertyValue>\"x\" &amp; y</PropertyValue>\n"
            "<ItemType>Integer</ItemType>\n</ViewProperty>\n");
}

TEST(XmlText, TextXmlCannotCarryStillGivesWellFormedXml) {
  RBConstant c;
  const char raw[] = "bell\a nul\0 bad\xff\xfe cr\r tab\t ünï €";
  // The explicit length keeps the nul in the middle of the text; built from the pointer alone, the
  // string would end there. Subtracting 1 drops the literal's terminator.
  c.ConstantName = std::string(raw, sizeof raw - 1);
  auto parsed = ParseXml(c.SourceCode());
  ASSERT_TRUE(parsed.wellFormed) << parsed.error;
  // The bell, the nul and each of the two stray bytes become one U+FFFD. A parser turns a bare
  // carriage return into a line feed, so getting it back unchanged means it was written as a
  // character reference.
  EXPECT_EQ(parsed.Texts("ItemName")[0],
            "bell\xEF\xBF\xBD nul\xEF\xBF\xBD bad\xEF\xBF\xBD\xEF\xBF\xBD cr\r tab\t ünï €");
}

TEST(XmlText, OnlyWellFormedUtf8ThatXmlAllowsIsKept) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  // Replacement goes byte by byte: the two bytes of the overlong form give two marks, the
  // surrogate three and the value above the range four. U+FFFE and U+FFFF are well-formed UTF-8
  // but not allowed in XML, and they are replaced in the same way. The dash after a bad sequence
  // shows that reading resumes right behind it.
  const std::pair<std::string, std::string> cases[] = {
      {"\xF0\x9F\x98\x80 \xEF\xBF\xBD \xEF\xBF\xBC", "\xF0\x9F\x98\x80 \xEF\xBF\xBD \xEF\xBF\xBC"},  // kept
      {"a\xC0\xAF-", "a" + r + r + "-"},                                                             // overlong
      {"a\xED\xA0\x80-", "a" + r + r + r + "-"},                                                     // surrogate
      {"a\xF4\x90\x80\x80-", "a" + r + r + r + r + "-"},                                             // above U+10FFFF
      {"a\xE2\x82", "a" + r + r},                                                                    // cut at the end
      {"a\xEF\xBF\xBE-\xEF\xBF\xBF", "a" + r + r + r + "-" + r + r + r},                             // U+FFFE, U+FFFF
  };
  for (const auto& [raw, expected] : cases) {
    EXPECT_EQ(XmlText::Escaped(raw), expected) << raw;
    RBConstant c;
    c.ConstantName = raw;
    EXPECT_TRUE(ParseXml(c.SourceCode()).wellFormed) << raw;
  }
}
