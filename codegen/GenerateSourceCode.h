#pragma once

namespace ROVoriZivu {

// "Generate Source Code": reads every table's columns afresh, builds one
// data class per table in a module named "db_" + database name, renders the
// project document, then asks where to save it ("db_<name>.xml"). The file
// is written beside its destination and renamed into place, so a failure
// never leaves a half-written or clobbered file; a cancelled dialog writes
// nothing. Failures (no connection, a file that cannot be written) raise.
void GenerateSourceCode();

// Rebuilds ROVoriZivu::tabls: one table model per name of tableNames.
void GetBackgroundData();

}  // namespace ROVoriZivu
