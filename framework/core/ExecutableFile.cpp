/*
 * Finds the running program through Linux's /proc/self/exe link, read afresh on each call. An
 * override, while set, is returned as the same shared object, and the link is not read.
 */
#include "framework/core/ExecutableFile.h"

#include <filesystem>
#include <system_error>

#include "framework/core/Exceptions.h"

namespace {
FolderItemPtr& Override() {
  static FolderItemPtr item;
  return item;
}
}  // namespace

FolderItemPtr ExecutableFile() {
  if (Override()) return Override();
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw IOException("The running executable cannot be located: " + ec.message(), ec.value());
  return std::make_shared<FolderItem>(path);
}

void OverrideExecutableFile(const FolderItemPtr& executable) { Override() = executable; }
