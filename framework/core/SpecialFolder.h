#pragma once

#include "framework/core/FolderItem.h"

// The user's well-known folders.
namespace SpecialFolder {
// The per-user application data folder (XDG data home on Linux).
FolderItemPtr ApplicationData();
// The temporary folder (TMPDIR, else /tmp).
FolderItemPtr Temporary();
}  // namespace SpecialFolder

// A new, uniquely and unpredictably named empty file in the temporary folder,
// already created (mkstemp), readable and writable by the user only.
FolderItemPtr GetTemporaryFolderItem();
