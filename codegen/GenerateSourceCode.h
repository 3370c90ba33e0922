#pragma once

namespace ROVoriZivu {

// "Generate Source Code": reads every table's columns afresh, builds one
// data class per table in a module named "db_" + database name, renders the
// project document, then asks where to save it ("db_<name>.xml"). The file
// is written beside its destination and renamed into place, so a failure
// never leaves a half-written or clobbered file; a cancelled dialog writes
// nothing. With no database open it shows "Unable to connect." and writes
// nothing; a read error or a file that cannot be written raises.
void GenerateSourceCode();

// Rebuilds ROVoriZivu::tabls: one table model per name of tableNames.
void GetBackgroundData();

}  // namespace ROVoriZivu
