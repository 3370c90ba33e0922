/*
 * Cuts the input into 16 pieces, builds a module with one class from them and renders it as a
 * project document. The document must parse, and the first ObjName must equal the class name when
 * escaping replaces nothing in it. A method rendered alone then gets the same two checks through
 * ItemName. A failed check throws a Finding, which passes the RuntimeException handler at the end.
 */
#include <memory>
#include <string>

#include "codegen/RBClass.h"
#include "codegen/RBMethod.h"
#include "codegen/RBModule.h"
#include "codegen/XmlText.h"
#include "framework/core/Exceptions.h"
#include "fuzz/harness/FuzzInput.h"
#include "fuzz/harness/FuzzSupport.h"
#include "fuzz/harness/Harness.h"

namespace {

// The UTF-8 bytes of U+FFFD, the replacement character.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Counting lets Carried accept a name that already holds U+FFFD: one before and one after escaping
// means nothing was replaced, while one before and two after means a character was lost.
size_t Replacements(std::string_view text) {
  size_t count = 0;
  for (size_t at = text.find(kReplacement); at != std::string_view::npos; at = text.find(kReplacement, at + 1)) ++count;
  return count;
}

// A text XML can carry as it stands: escaping replaced nothing in it.
bool Carried(const std::string& text) { return Replacements(XmlText::Escaped(text)) == Replacements(text); }

}  // namespace

void FuzzXmlRendering(std::string_view input) {
  auto p = fuzz::Pieces(input, 16);
  int64_t scope = fuzz::NumberAt(p[15], 0);
  try {
    RBModule module;
    module.ModuleName = p[0];
    auto c = std::make_shared<RBClass>();
    c->ClassName = p[1];
    c->SuperClassName = p[2];
    // The detail calls name no target, so each group has to follow the _New call of the item it
    // describes. Some pieces serve several places: p[6] is method source, constant value and
    // structure line.
    c->Method_New(p[3], scope);
    c->Method_Parameters(p[4]);
    c->Method_ReturnType(p[5]);
    c->Method_SourceLines(p[6]);
    c->Property_New(p[7], false, true);
    c->Property_Type(p[8]);
    c->Property_InitialValue(p[9]);
    c->Property_Style(scope);
    c->Property_New(p[10], true, false);
    c->Property_Type(p[8]);
    c->Property_SetCode(p[11]);
    c->Property_GetCode(p[12]);
    c->Event_New(p[13]);
    c->Event_Parameters(p[4]);
    c->Event_ReturnType(p[5]);
    c->Constant_New(p[14], scope, p[6]);
    c->Structure_New(p[13]);
    c->Structure_SourceLine(p[6]);
    module.Add_Class(c);
    module.Method_New(p[3], scope);
    module.Method_SourceLines(p[11]);
    module.Constant_New(p[14], 0, p[12]);
    module.Structure_New(p[2]);
    module.Structure_SourceLines(p[9]);

    std::string document = module.SourceCode();
    std::vector<std::string> names;
    std::string error;
    if (!fuzz::ParseXml(document, error, "ObjName", &names)) fuzz::Fail("the document is not well-formed: " + error);

    // The class block comes first; a name that XML can carry reads back as
    // it was given.
    if (Carried(p[1]) && (names.empty() || names.front() != p[1])) fuzz::Fail("the class name does not read back");
    RBMethod method;
    method.MethodName = p[3];
    method.SourceLines = p[6];
    std::vector<std::string> itemNames;
    // The <m> wrapper gives the fragment the single root element that a well-formed document
    // needs.
    if (!fuzz::ParseXml("<m>" + XmlText::Rendered(method) + "</m>", error, "ItemName", &itemNames))
      fuzz::Fail("a method element is not well-formed: " + error);
    if (Carried(p[3]) && (itemNames.empty() || itemNames.front() != p[3]))
      fuzz::Fail("the method name does not read back");
  } catch (const RuntimeException&) {
    // Nothing here should raise, but the program's own errors are no crash.
  }
}
