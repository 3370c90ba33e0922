/*
 * Turns each entry of tabls into a class, adds its members in a fixed order and hands it to the
 * module, which renders everything as one string. GetBackgroundData has to run first, because the
 * class loop works on the models it fills. Both loops yield to the event loop after each table.
 */
#include "codegen/GenerateSourceCode.h"

#include <memory>

#include "codegen/GeneratedCode.h"
#include "codegen/RBClass.h"
#include "codegen/RBModule.h"
#include "codegen/TableClassMembers.h"
#include "codegen/TableClassStorage.h"
#include "framework/core/DialogService.h"
#include "framework/core/EventLoop.h"
#include "framework/core/StagedFile.h"
#include "schema/ROVoriZivu.h"

namespace ROVoriZivu {

void GetBackgroundData() {
  tabls.clear();
  for (size_t i = 0; i < tableNames.size(); ++i) {
    tabls.push_back(std::make_shared<Tabl>(tableNames[i]));
    YieldToEventLoop();
  }
}

void GenerateSourceCode() {
  if (!ConnectOrReport(db)) return;  // nothing is open: nothing is written
  GetBackgroundData();
  RBModule module;
  module.ModuleName = GeneratedCode::Identifier("db_" + databaseName);
  // The module's own name is taken in advance: in a database "shop", a table called "db_shop" gets
  // the class name "db_shop_2".
  GeneratedCode::IdentifierTable classNames({module.ModuleName});
  for (size_t i = 0; i < tabls.size(); ++i) {
    std::shared_ptr<Tabl> table = tabls[i];
    auto c = std::make_shared<RBClass>();
    c->ClassName = classNames.Take(table->TableName);
    AddProp_intDB(*c);
    AddProp_All(*c, table->Fields);
    AddProp_Loaded(*c, table->Fields);
    AddMeth_Constructor(*c, table->Fields);
    AddMeth_LoadData(*c, table->Fields, table->TableName);
    AddMeth_SaveData(*c, table->Fields, table->TableName);
    AddMeth_LastID(*c);
    module.Add_Class(c);
    YieldToEventLoop();
  }
  // The whole document exists before the user is asked where to put it.
  const std::string document = module.SourceCode();
  FolderItemPtr file = GetSaveFolderItem("*.xml", "db_" + databaseName + ".xml");
  if (!file) return;
  StagedFile staged(file);
  // Write only fills the staged file; Commit is what puts it in place.
  staged.Write(document);
  staged.Commit();
}

}  // namespace ROVoriZivu
