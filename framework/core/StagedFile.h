#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/core/FolderItem.h"

class TextOutputStream;

// A file written completely before it appears under its real name: the data
// goes into a uniquely named temporary file and Commit() renames it over the
// destination. Released uncommitted (a failure, a cancel) it deletes the
// temporary file, so an existing destination is never clobbered by a
// half-written one.
//
// A destination that is a symbolic link is written through: the data is
// staged beside the file the link leads to and renamed onto it, and the link
// stays; a loop of links fails (ELOOP) and writes nothing. The finished file
// keeps the permission bits of the file it replaces; a new one gets the usual
// mode for new files. Every failure raises IOException naming the destination
// as given ("Cannot write "<destination>": <reason>"), never the temporary
// file; data staged before its destination is known names the temporary
// folder instead.
class StagedFile {
 public:
  // Staged beside the destination, so the final rename stays on one file system.
  explicit StagedFile(const FolderItemPtr& destination);
  // Staged in the temporary folder, for data that exists before its
  // destination is chosen; Commit(destination) moves it into place.
  StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  // The temporary file, for writers that need a path of their own.
  const std::string& TemporaryPath() const { return mTemporaryPath; }
  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // text + EndOfLine

  void Commit();
  void Commit(const FolderItemPtr& destination);
  // Deletes the temporary file now.
  void Discard() noexcept;

 private:
  TextOutputStream& Stream();
  // Raises IOException with the system's reason, naming what the user knows.
  [[noreturn]] void Fail(int error) const;

  FolderItemPtr mDestination;
  std::string mTemporaryPath;
  std::shared_ptr<TextOutputStream> mStream;
  bool mDone = false;
};
