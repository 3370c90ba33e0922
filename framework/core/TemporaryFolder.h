#pragma once

#include "framework/core/FolderItem.h"

// A new, empty folder in the temporary folder, created in one step under a
// unique, unpredictable name (mkdtemp), accessible by the user only.
FolderItemPtr CreateTemporaryFolder();

// Whether item looks like a folder that CreateTemporaryFolder made: a real
// folder (no link) directly in the temporary folder, named as it names them.
// What removes a whole tree it was handed asks this first.
bool IsCreatedTemporaryFolder(const FolderItemPtr& item);
