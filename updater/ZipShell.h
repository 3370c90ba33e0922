#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/FolderItem.h"
#include "framework/core/LifetimeToken.h"
#include "framework/shell/Shell.h"

namespace Ovra {

// Packs and unpacks zip archives with the system's zip tools in a separate
// process and reports the outcome through its own events (asynchronous mode)
// or ErrorCode (mode 0).
//
// Unpacking never writes outside the destination: the archive's entry list is
// read first, and an archive with an absolute entry, a ".." component, a
// backslash or a control character in a name is refused without running the
// unpacker; after unpacking, every symbolic link it made (found on disk) that
// leads outside the destination is removed and makes the operation fail.
// Refusals end like a failed command (Error, or a non-zero ErrorCode).
class ZipShell : public Shell {
 public:
  enum class Operation : int64_t { Idle = 0, Compressing = 1, Decompressing = 2 };

  // Unpacks zipFile into toFolder (nil: the archive's own folder).
  void Decompress(const FolderItemPtr& zipFile, FolderItemPtr toFolder);
  // Packs source (with its own name as the top entry) into zipFile (nil: beside
  // source; a folder: into it), named source's name + ".zip" unless zipFile
  // is a file.
  void Compress(const FolderItemPtr& source, FolderItemPtr zipFile);
  // The name of the archive's first entry, without a trailing "/".
  std::string ContentsOf(const FolderItemPtr& zipFile);
  Operation CurrentOperation() const { return mCurrentOperation; }

  std::function<void(const FolderItemPtr& archive)> CompressCompleted;
  std::function<void(const FolderItemPtr& archive, const FolderItemPtr& destination)> DecompressCompleted;
  std::function<void()> Error;

  // The exit status given to a refused archive.
  static constexpr int kRefusedArchive = 80;
  // An archive whose entries unpack to more bytes than this is refused
  // before anything is written (the sizes its headers claim are not trusted).
  int64_t MaximumUnpackedBytes = int64_t{2} * 1024 * 1024 * 1024;

 protected:
  void Event_Completed() override;

 private:
  void DoCompleted();
  // Never usable on this platform; raises OvraException.
  [[noreturn]] void WindowsUnzip(const FolderItemPtr& zipFile, const FolderItemPtr& toFolder);
  // Symbolic links by path, with the device and inode of the link itself.
  using Links = std::map<std::string, std::pair<uintmax_t, uintmax_t>>;
  static std::optional<Links> LinksBelow(const std::string& root);
  bool UnpackedLinksStayInside() const;

  Operation mCurrentOperation = Operation::Idle;
  FolderItemPtr ResultFolderItem;
  FolderItemPtr ZipFile;
  Links mLinksBefore;  // in the destination before unpacking
  LifetimeToken mLifetime;
};

// Whether an archive entry name unpacks inside its destination folder.
bool IsSafeArchiveEntryName(const std::string& name);

}  // namespace Ovra
