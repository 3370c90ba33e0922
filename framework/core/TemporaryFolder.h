#pragma once

#include "framework/core/FolderItem.h"

// A new, empty folder in the temporary folder, created in one step under a
// unique, unpredictable name (mkdtemp), accessible by the user only.
FolderItemPtr CreateTemporaryFolder();
