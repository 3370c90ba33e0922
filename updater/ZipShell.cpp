#include "updater/ZipShell.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "framework/core/Exceptions.h"
#include "framework/core/LogicGuard.h"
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
}  // namespace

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
  if (!safe) {
    mEntries.clear();
    CompleteWithoutRunning(kRefusedArchive);
    return;
  }
  mEntries = std::move(*entries);
  Execute(kUnzip, {"-qq", "-o", AbsolutePath(*zipFile), "-d", AbsolutePath(Deref(toFolder))});
  if (Mode == 0 && ErrorCode() == 0 && !UnpackedLinksStayInside()) SetErrorCode(kRefusedArchive);
}

bool ZipShell::UnpackedLinksStayInside() const {
  std::error_code ec;
  fs::path root = fs::canonical(Deref(ResultFolderItem).Path(), ec);
  if (ec) return false;
  bool inside = true;
  for (const auto& name : mEntries) {
    fs::path entry = root / fs::path(name).relative_path();
    if (!fs::is_symlink(entry, ec)) continue;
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

ZipShell::~ZipShell() { *mAlive = false; }

// The base class's completion is this class's own: it becomes one of the
// three events.
void ZipShell::Event_Completed() { DoCompleted(); }

void ZipShell::DoCompleted() {
  if (ErrorCode() == 0 && mCurrentOperation == Operation::Decompressing && !UnpackedLinksStayInside())
    SetErrorCode(kRefusedArchive);
  auto alive = mAlive;  // a handler may release this shell
  if (ErrorCode() != 0) {
    if (Error) Error();
  } else {
    // Made anew, so the receiver sees the item as it is on disk now.
    if (ResultFolderItem) ResultFolderItem = FolderItem::FromPath(ResultFolderItem->NativePath());
    if (mCurrentOperation == Operation::Compressing && CompressCompleted) CompressCompleted(ResultFolderItem);
    if (mCurrentOperation == Operation::Decompressing && DecompressCompleted)
      DecompressCompleted(ZipFile, ResultFolderItem);
  }
  if (!*alive) return;
  ResultFolderItem = nullptr;
  ZipFile = nullptr;
  mEntries.clear();
  mCurrentOperation = Operation::Idle;
}

void ZipShell::WindowsUnzip(const FolderItemPtr&, const FolderItemPtr&) {
  throw OvraException(OvraException::kErrorImproperFunction(), "Ovra.ZipShell.WindowsUnzip");
}

}  // namespace Ovra
