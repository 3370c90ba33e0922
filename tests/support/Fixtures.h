#pragma once

#include <string>

#include "framework/core/FolderItem.h"

// A fresh temporary folder, deleted with everything in it when released.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  FolderItemPtr Folder() const { return FolderItem::FromPath(mPath); }
  FolderItemPtr Child(const std::string& name) const { return Folder()->Child(name); }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

// A database file built from SQL text (with a writable connection of its own).
FolderItemPtr MakeDatabase(const FolderItemPtr& file, const std::string& sql);
FolderItemPtr WriteFile(const FolderItemPtr& file, const std::string& bytes);
std::string ReadFile(const FolderItemPtr& file);
// The path of a checked-in fixture under tests/fixtures/.
std::string FixturePath(const std::string& name);
