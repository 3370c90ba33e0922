#include <string>
#include <vector>

#include "codegen/GenerateSourceCode.h"
#include "framework/core/Exceptions.h"
#include "fuzz/harness/FuzzSupport.h"
#include "fuzz/harness/Harness.h"
#include "schema/ROVoriZivu.h"

void FuzzDatabaseGeneration(std::string_view input) {
  auto out = fuzz::ScratchFolder()->Child("generated.xml");
  if (out->Exists()) out->Delete();
  fuzz::ScopedDialogs dialogs;
  dialogs->saveAs = out;
  bool generated = false;
  try {
    if (fuzz::OpenInputDatabase(input)) {
      ROVoriZivu::GenerateSourceCode();
      generated = true;
    }
  } catch (const RuntimeException&) {
    // A database that fails while its columns are read is an error shown to
    // the user; the destination must then stay untouched.
    if (out->Exists()) fuzz::Fail("a failed generation left a file");
  }
  size_t tables = ROVoriZivu::tableNames.size();
  fuzz::CloseInputDatabase();
  if (!generated) return;

  std::string error;
  std::vector<std::string> blocks;
  if (!fuzz::ParseXml(fuzz::ReadAll(out), error, "IsClass", &blocks))
    fuzz::Fail("the generated document is not well-formed: " + error);
  if (blocks.size() != tables + 1) fuzz::Fail("the document does not hold one class per table");
}
