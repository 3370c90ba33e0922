/*
 * Fills and renders the members that classes and modules share. A creation operation appends a
 * default item to its list and sets the first fields; the setters after it address the last item
 * of that kind, so they must follow their own creation call and come before the next one.
 * Rendering walks one list at a time through AppendEach, which writes into the caller's buffer and
 * yields to the event loop between items.
 */
#include "codegen/RBContainer.h"

#include "codegen/XmlText.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Text.h"

namespace {

// Renders every item of a list in order, yielding after each. The count is
// read again before every pass, as an event handler may run in between.
template <class Item, class Render>
void AppendEach(std::string& out, const RBItemList<Item>& items, Render render) {
  // The reference to the item is used only before the yield. A handler that adds or clears items
  // may move or destroy them, so no reference may be kept across passes.
  for (size_t i = 0; i < items.Count(); ++i) {
    render(items[i], out);
    YieldToEventLoop();
  }
}

}  // namespace

// Once the lists are empty, a last-item setter raises again until a new item of its kind is
// created.
void RBContainer::ResetMembers() {
  Methods.Clear();
  Properties.Clear();
  Constants.Clear();
  Structs.Clear();
}

void RBContainer::Method_New(const std::string& name, int64_t scope) {
  RBMethod& method = Methods.New();
  method.MethodName = name;
  // The second argument is the fallback: MethodType still holds the -1 set by Reset, so scope 1
  // gives 33 while scope 7 keeps -1.
  method.MethodType = XmlText::ItemFlagsOfScope(scope, method.MethodType);
}

void RBContainer::Method_Parameters(const std::string& value) { Methods.Last().Parameters = value; }

void RBContainer::Method_ReturnType(const std::string& value) { Methods.Last().ReturnType = value; }

void RBContainer::Method_SourceLines(const std::string& value) { Methods.Last().SourceLines = value; }

void RBContainer::Method_SourceLines(const std::vector<std::string>& lines) {
  std::string joined = Join(lines, EndOfLine);
  Methods.Last().SourceLines = std::move(joined);
}

// The fields not set here keep the values of RBProperty::Reset: style -1, in view, and empty
// accessors, which stand for the default bodies.
void RBContainer::Property_New(const std::string& name, bool computed, bool visible) {
  RBProperty& property = Properties.New();
  property.PropertyName = name;
  property.Computed = computed;
  property.Visible = visible;
}

void RBContainer::Property_Type(const std::string& value) { Properties.Last().PropertyType = value; }

void RBContainer::Property_InitialValue(const std::string& value) { Properties.Last().InitialValue = value; }

void RBContainer::Property_Style(int64_t scope) { Properties.Last().PropertyStyle = scope; }

void RBContainer::Property_InView(bool value) { Properties.Last().InView = value; }

void RBContainer::Constant_New(const std::string& name, int64_t type, const std::string& value) {
  RBConstant& constant = Constants.New();
  constant.ConstantName = name;
  constant.ConstantType = type;
  constant.ConstantValue(value);
}

void RBContainer::Structure_New(const std::string& name) { Structs.New().StructName = name; }

void RBContainer::AppendMethods(std::string& out) const {
  AppendEach(out, Methods, [](const RBMethod& m, std::string& o) { m.AppendSourceCode(o); });
}

// Two passes over the same list: with a plain, b computed and c plain, the output is a, c, b. An
// item skipped in a pass still yields.
void RBContainer::AppendPropertyDeclarations(std::string& out) const {
  for (bool computed : {false, true}) {
    AppendEach(out, Properties, [computed](const RBProperty& p, std::string& o) {
      if (p.Computed == computed) p.AppendSourceCode(o);
    });
  }
}

void RBContainer::AppendPropertyViews(std::string& out) const {
  AppendEach(out, Properties, [](const RBProperty& p, std::string& o) {
    if (p.InView) p.AppendViewCode(o);
  });
}

void RBContainer::AppendConstants(std::string& out) const {
  AppendEach(out, Constants, [](const RBConstant& c, std::string& o) { c.AppendSourceCode(o); });
}

void RBContainer::AppendStructures(std::string& out) const {
  AppendEach(out, Structs, [](const RBStructure& s, std::string& o) { s.AppendSourceCode(o); });
}

// One method with a 200-byte body and one plain property without accessors give 1500 + 600 + 400 +
// 500 = 3000. The figure only sizes a buffer, so a wrong guess costs memory or a reallocation, not
// output.
size_t RBContainer::EstimatedSize() const {
  size_t size = 1500;
  for (size_t i = 0; i < Methods.Count(); ++i) size += 600 + Methods[i].SourceLines.size() * 2;
  for (size_t i = 0; i < Properties.Count(); ++i) {
    const RBProperty& p = Properties[i];
    size += (p.Computed ? 1400 : 500) + (p.SetAccessor.size() + p.GetAccessor.size()) * 2;
  }
  size += 300 * (Constants.Count() + Structs.Count());
  return size;
}
