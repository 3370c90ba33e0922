/*
 * Creates private temporary folders and recognises them later by type, name and parent alone, with
 * no record kept of those it made.
 */
#include "framework/core/TemporaryFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/core/SpecialFolder.h"

namespace {
constexpr std::string_view kPrefix = "vantrel-";
constexpr std::string_view kUnique = "XXXXXX";
}  // namespace

FolderItemPtr CreateTemporaryFolder() {
  std::string pattern = (SpecialFolder::Temporary()->Path() / (std::string(kPrefix) + std::string(kUnique))).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp writes the final name into buffer, which is why the pattern is copied out of the
  // string.
  if (!::mkdtemp(buffer.data())) {
    int error = errno;
    throw IOException("Cannot create a temporary folder: " + std::string(std::strerror(error)), error);
  }
  return FolderItem::FromPath(buffer.data());
}

bool IsCreatedTemporaryFolder(const FolderItemPtr& item) {
  if (!item || item->IsSymlink() || !item->IsFolder()) return false;
  std::string name = item->Name();
  // The length is fixed at 8 + 6 = 14, so "vantrel-a1B2c3" passes and "vantrel-backup1" does not.
  // GetTemporaryFolderItem names its files the same way; the folder test above excludes those.
  if (name.size() != kPrefix.size() + kUnique.size() || !name.starts_with(kPrefix)) return false;
  FolderItemPtr parent = item->Parent();
  // With ec, equivalent reports a failure instead of throwing, and a failed comparison counts as
  // no.
  std::error_code ec;
  // The same folder however its path is written (a trailing "/", a link to it).
  return parent && std::filesystem::equivalent(parent->Path(), SpecialFolder::Temporary()->Path(), ec) && !ec;
}
