#pragma once

#include <string>

#include "framework/core/FolderItem.h"

namespace Ovra {

// A name that stays inside the folder it is looked up in: not empty, not
// "." or "..", without "/".
bool IsPlainFileName(const std::string& name);

// Only a bundle that passes is moved into place and started: a real folder
// (no link) holding a regular file (no link) named executableName, a plain
// file name, in Contents/MacOS, that the user may run. Raises
// InvalidArgumentException with the reason.
void CheckBundle(const FolderItemPtr& bundle, const std::string& executableName);

}  // namespace Ovra
