/*
 * Wraps a path and asks the file system anew on each query, so answers can change between calls.
 * Simple questions such as Exists or Length turn errors into false or 0, while listing, changing
 * and permission calls go through Fail, which throws with the system's message and error number.
 * Count and Item build on Children and share its order and its exceptions.
 */
#include "framework/core/FolderItem.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "framework/core/Exceptions.h"

namespace fs = std::filesystem;

namespace {
[[noreturn]] void Fail(const std::string& what, const fs::path& path, const std::error_code& ec) {
  throw IOException(what + " \"" + path.string() + "\": " + ec.message(), ec.value());
}
}  // namespace

FolderItem::FolderItem(fs::path path) : mPath(std::move(path)) {}

FolderItemPtr FolderItem::FromPath(const std::string& nativePath) {
  return std::make_shared<FolderItem>(fs::path(nativePath));
}

std::string FolderItem::NativePath() const { return mPath.string(); }

// A trailing slash leaves the path without a file name, so it is dropped first: "/a/b/" gives "b".
// The root gives an empty name.
std::string FolderItem::Name() const {
  fs::path trimmed = mPath;
  if (!trimmed.has_filename()) trimmed = trimmed.parent_path();
  return trimmed.filename().string();
}

std::string FolderItem::DisplayName() const { return Name(); }

bool FolderItem::Exists() const {
  std::error_code ec;
  return fs::exists(mPath, ec);
}

bool FolderItem::IsFolder() const {
  std::error_code ec;
  return fs::is_directory(mPath, ec);
}

bool FolderItem::IsSymlink() const {
  std::error_code ec;
  return fs::is_symlink(mPath, ec);
}

bool FolderItem::IsReadable() const { return ::access(mPath.c_str(), R_OK) == 0; }

bool FolderItem::IsWriteable() const { return ::access(mPath.c_str(), W_OK) == 0; }

int64_t FolderItem::Length() const {
  std::error_code ec;
  if (!fs::is_regular_file(mPath, ec)) return 0;
  auto size = fs::file_size(mPath, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

// The path is made absolute first, so a relative name gets its parent from the current directory.
// "/a/b/" is trimmed to "/a/b" and yields "/a"; the root is its own parent path and yields null.
FolderItemPtr FolderItem::Parent() const {
  fs::path absolute = fs::absolute(mPath);
  if (!absolute.has_filename()) absolute = absolute.parent_path();
  fs::path parent = absolute.parent_path();
  if (parent == absolute) return nullptr;
  return std::make_shared<FolderItem>(parent);
}

FolderItemPtr FolderItem::Child(const std::string& name) const { return std::make_shared<FolderItem>(mPath / name); }

std::vector<FolderItemPtr> FolderItem::Children() const {
  std::vector<fs::path> paths;
  std::error_code ec;
  for (fs::directory_iterator it(mPath, ec), end; !ec && it != end; it.increment(ec)) {
    paths.push_back(it->path());
  }
  // An error ends the loop at any point, so without this test a listing that broke off halfway
  // would pass for a complete one.
  if (ec) Fail("Cannot list the folder", mPath, ec);
  std::sort(paths.begin(), paths.end());
  std::vector<FolderItemPtr> items;
  items.reserve(paths.size());
  for (auto& path : paths) items.push_back(std::make_shared<FolderItem>(path));
  return items;
}

size_t FolderItem::Count() const { return Children().size(); }

// Lists and sorts the folder again on every call; a loop over many items is cheaper over one
// Children() result, which also keeps the positions stable.
FolderItemPtr FolderItem::Item(size_t index) const {
  auto items = Children();
  if (index < 1 || index > items.size()) throw OutOfBoundsException("No item " + std::to_string(index));
  return items[index - 1];
}

void FolderItem::CreateAsFolder() const {
  std::error_code ec;
  // create_directory returns false without an error when the folder already exists, and that
  // counts as success.
  if (!fs::create_directory(mPath, ec) && ec) Fail("Cannot create the folder", mPath, ec);
}

void FolderItem::Delete() const {
  std::error_code ec;
  if (!fs::remove(mPath, ec)) {
    // remove reports a missing item by returning false with no error set, so one is supplied here
    // for the exception.
    if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
    Fail("Cannot delete", mPath, ec);
  }
}

// A rename replaces an existing destination file and fails between different file systems; this
// object keeps its old path afterwards.
void FolderItem::MoveTo(const FolderItemPtr& destination) const {
  std::error_code ec;
  fs::rename(mPath, Deref(destination).Path(), ec);
  if (ec) Fail("Cannot move", mPath, ec);
}

int FolderItem::Permissions() const {
  std::error_code ec;
  // Reads a symbolic link's own mode, whereas SetPermissions acts on the link's target. The mask
  // also lets the set-user-ID, set-group-ID and sticky bits through.
  auto status = fs::symlink_status(mPath, ec);
  if (ec) Fail("Cannot read the permissions of", mPath, ec);
  return static_cast<int>(status.permissions() & fs::perms::mask);
}

void FolderItem::SetPermissions(int mode) const {
  std::error_code ec;
  fs::permissions(mPath, static_cast<fs::perms>(mode) & fs::perms::mask, ec);
  if (ec) Fail("Cannot set the permissions of", mPath, ec);
}
