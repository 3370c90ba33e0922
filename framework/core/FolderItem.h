#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class FolderItem;
using FolderItemPtr = std::shared_ptr<FolderItem>;

// A file or folder by path; it need not exist. Operations that change the
// file system raise IOException with the system's reason on failure.
class FolderItem {
 public:
  explicit FolderItem(std::filesystem::path path);
  static FolderItemPtr FromPath(const std::string& nativePath);

  const std::filesystem::path& Path() const { return mPath; }
  std::string NativePath() const;
  std::string Name() const;         // the last path component
  std::string DisplayName() const;  // what a file dialog shows: the name

  bool Exists() const;  // a dangling symbolic link does not exist
  bool IsFolder() const;
  bool IsSymlink() const;
  bool IsReadable() const;
  bool IsWriteable() const;
  int64_t Length() const;  // 0 for a missing item or a folder

  FolderItemPtr Parent() const;  // nil at the root
  FolderItemPtr Child(const std::string& name) const;
  // The entries of a folder, sorted by name (symbolic links are not followed).
  std::vector<FolderItemPtr> Children() const;
  size_t Count() const;
  FolderItemPtr Item(size_t index) const;  // 1-based, in Children() order

  void CreateAsFolder() const;
  void Delete() const;                                  // a file, a link or an empty folder
  void MoveTo(const FolderItemPtr& destination) const;  // rename
  int Permissions() const;                              // POSIX mode bits (0777 mask)
  void SetPermissions(int mode) const;

 private:
  std::filesystem::path mPath;
};
