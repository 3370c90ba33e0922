#pragma once

#include <string>

#include "framework/core/FolderItem.h"

namespace Ovra {

// The application bundle (X.app) that holds the running executable
// (X.app/Contents/MacOS/X); nil when the executable is in no folder named
// "Contents" (letter case ignored).
FolderItemPtr TrueExecutableFile();
// The same walk from a given executable.
FolderItemPtr BundleOfExecutable(const FolderItemPtr& executable);

// Whether f and, for a folder, everything below it can be written, examined
// level by level; stops at the first entry that cannot. nil: False. Symbolic
// links are neither followed nor tested: replacing a folder moves a link
// without writing where it points.
bool IsWriteableRecursive(const FolderItemPtr& f);

// Deletes f with everything below it, the deepest entries first, and reports
// nothing: an item that is not writable or cannot be deleted stays, and so do
// the folders above it. A symbolic link is deleted itself, never followed.
void DeleteRecursive(const FolderItemPtr& f);

// A new, empty folder with a name no other caller has been given.
FolderItemPtr GetTemporaryFolder();

// The hexadecimal MD5 of a file's bytes, read in chunks of 1,000,000 bytes;
// "" when the file is nil, unreadable or fails to read.
std::string HashOfFile(const FolderItemPtr& f);

}  // namespace Ovra
