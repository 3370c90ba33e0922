#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codegen/RBContainer.h"
#include "codegen/RBEventDef.h"
#include "codegen/RBItemList.h"

// One class of the project document, rendered as a class block. Filled
// through the creation operations and last-item setters (see RBContainer);
// a module embeds it with RBModule::Add_Class, which numbers it.
class RBClass : public RBContainer {
 public:
  RBClass();
  void Reset();
  // The class block; with its own XML header and closing line unless it is
  // embedded in a module.
  std::string SourceCode() const;
  void AppendSourceCode(std::string& out) const;
  size_t EstimatedSize() const;

  void Event_New(const std::string& name);
  void Event_Parameters(const std::string& value);
  void Event_ReturnType(const std::string& value);
  // Appends one more source line to the last structure.
  void Structure_SourceLine(const std::string& line);
  void Property_SetCode(const std::string& value);
  void Property_SetCode(const std::vector<std::string>& lines);
  void Property_GetCode(const std::string& value);

  std::string ClassName;
  std::string SuperClassName;  // a Superclass line only when not empty
  bool EmbeddedInModule;
  int64_t ContainerID;
  int64_t ClassID;

 private:
  RBItemList<RBEventDef> Events{"event"};
};
