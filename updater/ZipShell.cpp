#include "updater/ZipShell.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"
#include "updater/OvraException.h"

namespace Ovra {

namespace fs = std::filesystem;

namespace {
const char* const kUnzip = "/usr/bin/unzip";
const char* const kZip = "/usr/bin/zip";
const char* const kZipInfo = "/usr/bin/zipinfo";

std::string AbsolutePath(const FolderItem& item) { return fs::absolute(item.Path()).lexically_normal().string(); }

std::vector<std::string> OutputLines(const std::string& output) {
  std::string text = ReplaceAll(ReplaceAll(output, "\r\n", "\n"), "\r", "\n");
  auto lines = Split(text, "\n");
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The archive's entry names, or nothing when it cannot be listed.
std::optional<std::vector<std::string>> ListEntries(const FolderItem& zipFile) {
  Shell lister;
  lister.Execute(kZipInfo, {"-1", AbsolutePath(zipFile)});
  if (lister.ErrorCode() != 0) return std::nullopt;
  return OutputLines(lister.Result());
}

bool IsInside(const fs::path& path, const fs::path& root) {
  auto [rootEnd, pathIt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

// The destination as the check sees it: its real path, or "" when it is missing.
fs::path RealPath(const FolderItem& folder) {
  std::error_code ec;
  fs::path real = fs::canonical(folder.Path(), ec);
  return ec ? fs::path() : real;
}
}  // namespace

// Every symbolic link below root, found on disk (links to folders are not
// entered), with the identity of the link itself; nothing when the tree
// cannot be walked completely. The unpacker changes some names on the way
// (it drops control characters, for one), so the archive's list of names
// cannot tell where its links ended up.
std::optional<ZipShell::Links> ZipShell::LinksBelow(const std::string& root) {
  Links links;
  if (root.empty()) return links;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    bool isLink = it->is_symlink(ec);
    if (ec) return std::nullopt;
    if (!isLink) continue;
    struct stat status {};
    if (::lstat(it->path().c_str(), &status) != 0) return std::nullopt;
    links[it->path().string()] = {static_cast<uintmax_t>(status.st_dev), static_cast<uintmax_t>(status.st_ino)};
  }
  if (ec) return std::nullopt;
  return links;
}

bool IsSafeArchiveEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  }
  for (const auto& part : Split(name, "/")) {
    if (part == "..") return false;
  }
  return true;
}

void ZipShell::Decompress(const FolderItemPtr& zipFile, FolderItemPtr toFolder) {
  if (!toFolder) toFolder = Deref(zipFile).Parent();
  ResultFolderItem = toFolder;
  ZipFile = zipFile;
  if (Mode != 0) mCurrentOperation = Operation::Decompressing;

  auto entries = ListEntries(Deref(zipFile));
  bool safe = entries && !entries->empty();
  if (safe) {
    for (const auto& name : *entries) safe = safe && IsSafeArchiveEntryName(name);
  }
  // Links that were there before are the user's, not the archive's.
  std::optional<Links> before;
  if (safe) before = LinksBelow(RealPath(Deref(toFolder)).string());
  if (!before) {
    mLinksBefore.clear();
    CompleteWithoutRunning(kRefusedArchive);
    return;
  }
  mLinksBefore = std::move(*before);
  // The real unpacked size is measured first, by unpacking to a pipe that
  // stops one byte past the limit: a small archive can claim small entries
  // and hold gigabytes. Only then is anything written. The paths are
  // arguments of the script, never part of its text.
  static const std::string kMeasureThenUnpack =
      std::string("size=$(") + kUnzip + " -p \"$1\" | /usr/bin/head -c \"$2\" | /usr/bin/wc -c) || exit " +
      std::to_string(kRefusedArchive) + "; [ \"$size\" -lt \"$2\" ] || exit " + std::to_string(kRefusedArchive) +
      "; exec " + kUnzip + " -qq -o \"$1\" -d \"$3\"";
  Execute("/bin/sh", {"-c", kMeasureThenUnpack, "sh", AbsolutePath(*zipFile), std::to_string(MaximumUnpackedBytes + 1),
                      AbsolutePath(Deref(toFolder))});
  if (Mode == 0 && ErrorCode() == 0 && !UnpackedLinksStayInside()) SetErrorCode(kRefusedArchive);
}

bool ZipShell::UnpackedLinksStayInside() const {
  fs::path root = RealPath(Deref(ResultFolderItem));
  auto links = root.empty() ? std::nullopt : LinksBelow(root.string());
  if (!links) return false;
  bool inside = true;
  std::error_code ec;
  for (const auto& [path, identity] : *links) {
    auto before = mLinksBefore.find(path);
    if (before != mLinksBefore.end() && before->second == identity) continue;
    fs::path entry = path;
    fs::path link = fs::read_symlink(entry, ec);
    // Resolved through every existing link on the way, so chains of links
    // count too; a dangling link is judged by where it would lead.
    fs::path target =
        ec ? fs::path() : fs::weakly_canonical(link.is_absolute() ? link : entry.parent_path() / link, ec);
    if (ec || !IsInside(target, root)) {
      inside = false;
      fs::remove(entry, ec);  // the link itself: nothing is left that leads out
    }
  }
  return inside;
}

void ZipShell::Compress(const FolderItemPtr& source, FolderItemPtr zipFile) {
  const FolderItem& item = Deref(source);
  FolderItemPtr folder = item.Parent();
  if (!zipFile)
    zipFile = Deref(folder).Child(item.Name() + ".zip");
  else if (zipFile->IsFolder())
    zipFile = zipFile->Child(item.Name() + ".zip");
  ResultFolderItem = zipFile;
  if (Mode != 0) mCurrentOperation = Operation::Compressing;
  // Run beside the source so the archive keeps the source's own name as its
  // top entry; "-FS" makes an existing archive hold exactly the source.
  WorkingDirectory = AbsolutePath(*folder);
  std::string name = item.Name();
  if (!name.empty() && name.front() == '-') name = "./" + name;
  Execute(kZip, {"-q", "-r", "-y", "-FS", AbsolutePath(*zipFile), name});
  WorkingDirectory.clear();
}

std::string ZipShell::ContentsOf(const FolderItemPtr& zipFile) {
  Shell lister;
  lister.Execute(kZipInfo, {"-1", AbsolutePath(Deref(zipFile))});
  auto lines = OutputLines(lister.Result());
  std::string first = lines.empty() ? "" : lines.front();
  if (!first.empty() && first.back() == '/') first.pop_back();
  return first;
}

// The base class's completion is this class's own: it becomes one of the
// three events.
void ZipShell::Event_Completed() { DoCompleted(); }

void ZipShell::DoCompleted() {
  if (ErrorCode() == 0 && mCurrentOperation == Operation::Decompressing && !UnpackedLinksStayInside())
    SetErrorCode(kRefusedArchive);
  auto watch = mLifetime.Watched();  // a handler may release this shell
  if (ErrorCode() != 0) {
    if (Error) Error();
  } else {
    // Made anew, so the receiver sees the item as it is on disk now.
    if (ResultFolderItem) ResultFolderItem = FolderItem::FromPath(ResultFolderItem->NativePath());
    if (mCurrentOperation == Operation::Compressing && CompressCompleted) CompressCompleted(ResultFolderItem);
    if (mCurrentOperation == Operation::Decompressing && DecompressCompleted)
      DecompressCompleted(ZipFile, ResultFolderItem);
  }
  if (!watch.Alive()) return;
  ResultFolderItem = nullptr;
  ZipFile = nullptr;
  mLinksBefore.clear();
  mCurrentOperation = Operation::Idle;
}

void ZipShell::WindowsUnzip(const FolderItemPtr&, const FolderItemPtr&) {
  throw OvraException(OvraException::kErrorImproperFunction(), "Ovra.ZipShell.WindowsUnzip");
}

}  // namespace Ovra
