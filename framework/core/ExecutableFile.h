#pragma once

#include "framework/core/FolderItem.h"

// The running program's executable file.
FolderItemPtr ExecutableFile();
// Makes ExecutableFile() answer the given item instead (nil: the real one
// again), so code that locates the application bundle can be run against a
// bundle laid out elsewhere.
void OverrideExecutableFile(const FolderItemPtr& executable);
