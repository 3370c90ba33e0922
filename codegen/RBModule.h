#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codegen/RBClass.h"
#include "codegen/RBContainer.h"

// The root of the project document: a module with members of its own and
// the classes embedded in it. SourceCode renders the whole document: the
// header, every class block, the module block and the closing line.
class RBModule : public RBContainer {
 public:
  RBModule();
  void Reset();
  std::string SourceCode() const;

  // Appends one more source line to the last structure.
  void Structure_SourceLines(const std::string& line);
  // The lines joined with EndOfLine, added as one single source line.
  void Structure_SourceLines(const std::vector<std::string>& lines);
  // Embeds and numbers a class: the n-th gets the ID ModuleID / 10 + n and
  // the module's ID as its container. Nil raises NilObjectException.
  void Add_Class(const std::shared_ptr<RBClass>& c);

  std::string ModuleName;
  int64_t ModuleID;

 private:
  std::vector<std::shared_ptr<RBClass>> Classes;
};
