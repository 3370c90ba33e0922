#include "updater/BundleCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "framework/core/Exceptions.h"

namespace Ovra {

namespace {

// A regular file whose mode lets this user run it. Read from the mode bits, not
// asked of the system: the system also says no for a file on a file system
// mounted noexec, such as a hardened temporary folder, and the new bundle is
// unpacked there but started only after it has been moved out of it.
bool MayRun(const FolderItem& file) {
  struct stat status {};
  if (::lstat(file.NativePath().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  uid_t user = ::geteuid();
  if (user == 0) return (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
  if (status.st_uid == user) return (status.st_mode & S_IXUSR) != 0;
  bool inGroup = status.st_gid == ::getegid();
  if (!inGroup) {
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    inGroup = count > 0 && std::find(groups.begin(), groups.begin() + count, status.st_gid) != groups.begin() + count;
  }
  return (status.st_mode & (inGroup ? S_IXGRP : S_IXOTH)) != 0;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

void CheckBundle(const FolderItemPtr& bundle, const std::string& executableName) {
  const FolderItem& folder = Deref(bundle);
  if (folder.IsSymlink() || !folder.IsFolder())
    throw InvalidArgumentException("\"" + folder.NativePath() + "\" is not an application bundle.");
  if (!IsPlainFileName(executableName))
    throw InvalidArgumentException("The executable name \"" + executableName + "\" is not a file name.");
  FolderItemPtr file = folder.Child("Contents")->Child("MacOS")->Child(executableName);
  if (file->IsSymlink() || !file->Exists() || file->IsFolder())
    throw InvalidArgumentException("The application \"" + folder.NativePath() + "\" has no executable \"" +
                                   executableName + "\".");
  // An archive zipped where file modes are lost unpacks a program nobody may run.
  if (!MayRun(*file))
    throw InvalidArgumentException("The application \"" + folder.NativePath() + "\" cannot be started: \"" +
                                   executableName + "\" is not executable.");
}

}  // namespace Ovra
