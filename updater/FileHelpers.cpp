#include "updater/FileHelpers.h"

#include <deque>
#include <vector>

#include "framework/core/EventLoop.h"
#include "framework/core/Exceptions.h"
#include "framework/core/ExecutableFile.h"
#include "framework/core/Streams.h"
#include "framework/core/TemporaryFolder.h"
#include "framework/core/Text.h"
#include "framework/crypto/Hex.h"
#include "framework/crypto/MD5Digest.h"

namespace Ovra {

namespace {
// The entries of a folder in its own order; none when it cannot be listed.
// Listed once per folder: asking for entry i by index would list it anew.
std::vector<FolderItemPtr> EntriesOf(const FolderItem& folder) {
  try {
    return folder.Children();
  } catch (const RuntimeException&) {
    return {};
  }
}

bool IsRealFolder(const FolderItem& item) { return !item.IsSymlink() && item.IsFolder(); }
}  // namespace

FolderItemPtr BundleOfExecutable(const FolderItemPtr& executable) {
  FolderItemPtr item = Deref(executable).Parent();
  while (item && !TextEquals(item->Name(), "Contents")) {
    item = item->Parent();  // nil past the root: no bundle
    YieldToEventLoop();
  }
  return item ? item->Parent() : nullptr;
}

FolderItemPtr TrueExecutableFile() { return BundleOfExecutable(ExecutableFile()); }

bool IsWriteableRecursive(const FolderItemPtr& f) {
  if (!f) return false;
  if (!IsRealFolder(*f)) return f->IsWriteable();
  if (!f->IsWriteable()) return false;
  std::deque<FolderItemPtr> queue{f};
  for (size_t k = 0; k < queue.size(); ++k) {
    for (const auto& entry : EntriesOf(*queue[k])) {
      if (!entry->IsSymlink()) {
        if (!entry->IsWriteable()) return false;
        if (entry->IsFolder()) queue.push_back(entry);
      }
      YieldToEventLoop();
    }
    YieldToEventLoop();
  }
  return true;
}

void DeleteRecursive(const FolderItemPtr& f) {
  if (!f || !(f->Exists() || f->IsSymlink())) return;
  if (!f->IsSymlink() && !f->IsWriteable()) return;
  if (IsRealFolder(*f)) {
    std::vector<FolderItemPtr> folders, files;
    for (const auto& entry : EntriesOf(*f)) {
      (IsRealFolder(*entry) ? folders : files).push_back(entry);
      YieldToEventLoop();
    }
    for (const auto& folder : folders) {
      DeleteRecursive(folder);
      YieldToEventLoop();
    }
    for (const auto& file : files) {
      if (file->IsSymlink() || file->IsWriteable()) {
        try {
          file->Delete();
        } catch (const RuntimeException&) {
        }
      }
      YieldToEventLoop();
    }
  }
  try {
    f->Delete();
  } catch (const RuntimeException&) {
  }
}

FolderItemPtr GetTemporaryFolder() { return CreateTemporaryFolder(); }

std::string HashOfFile(const FolderItemPtr& f) {
  if (!f || !f->IsReadable()) return "";
  try {
    auto stream = BinaryStream::Open(f);
    MD5Digest digest;
    while (!stream->IsEOF()) {
      std::string chunk = stream->Read(1000000);
      if (chunk.empty()) break;  // shrunk while being read
      digest.Process(chunk);
      YieldToEventLoop();
    }
    return EncodeHex(digest.Value());
  } catch (const RuntimeException&) {
    return "";
  }
}

}  // namespace Ovra
