#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codegen/RBConstant.h"
#include "codegen/RBItemList.h"
#include "codegen/RBMethod.h"
#include "codegen/RBProperty.h"
#include "codegen/RBStructure.h"

// What a class and a module hold alike: their methods, properties, constants
// and structures, the creation operations and last-item setters that fill
// them, and the rendering of these members inside a block. A last-item
// setter called before any item of its kind exists raises
// OutOfBoundsException and changes nothing.
class RBContainer {
 public:
  // Scope code 0, 1 or 2 gives the ItemFlags 0, 33 or 1; any other code
  // leaves the method's default.
  void Method_New(const std::string& name, int64_t scope);
  void Method_Parameters(const std::string& value);
  void Method_ReturnType(const std::string& value);
  void Method_SourceLines(const std::string& value);
  // The lines joined with EndOfLine between them, none after the last.
  void Method_SourceLines(const std::vector<std::string>& lines);

  void Property_New(const std::string& name, bool computed, bool visible);
  void Property_Type(const std::string& value);
  void Property_InitialValue(const std::string& value);
  // The scope code is kept as given; the property maps it when it renders.
  void Property_Style(int64_t scope);
  // False leaves the property out of the view entries: a member the
  // generated code keeps for itself.
  void Property_InView(bool value);

  void Constant_New(const std::string& name, int64_t type, const std::string& value);
  void Structure_New(const std::string& name);

 protected:
  RBContainer() = default;
  void ResetMembers();

  RBProperty& LastProperty() { return Properties.Last(); }
  RBStructure& LastStructure() { return Structs.Last(); }

  void AppendMethods(std::string& out) const;
  // Plain properties first, then the computed ones, each in creation order.
  void AppendPropertyDeclarations(std::string& out) const;
  // The view entries of the properties in view, in creation order.
  void AppendPropertyViews(std::string& out) const;
  void AppendConstants(std::string& out) const;
  void AppendStructures(std::string& out) const;
  // A generous guess of the rendered size, to reserve the buffer once.
  size_t EstimatedSize() const;

 private:
  RBItemList<RBMethod> Methods{"method"};
  RBItemList<RBProperty> Properties{"property"};
  RBItemList<RBConstant> Constants{"constant"};
  RBItemList<RBStructure> Structs{"structure"};
};
