#include "fuzz/harness/FuzzSupport.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "framework/core/SpecialFolder.h"

namespace fuzz {

namespace {

class Scratch {
 public:
  Scratch() {
    std::string pattern = SpecialFolder::Temporary()->NativePath() + "/vantrel-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the fuzz scratch folder");
    mPath = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
  }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

}  // namespace

FolderItemPtr ScratchFolder() {
  static Scratch scratch;
  return FolderItem::FromPath(scratch.Path());
}

FolderItemPtr WriteInputFile(std::string_view bytes, const std::string& name) {
  auto file = ScratchFolder()->Child(name);
  std::error_code ec;
  for (const char* suffix : {"-journal", "-wal", "-shm"})
    std::filesystem::remove(file->NativePath() + suffix, ec);
  std::ofstream out(file->NativePath(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write the fuzz input");
  return file;
}

ScopedDialogs::ScopedDialogs() {
  auto dialogs = std::make_unique<FuzzDialogs>();
  mDialogs = dialogs.get();
  mPrevious = SetDialogService(std::move(dialogs));
}

ScopedDialogs::~ScopedDialogs() { SetDialogService(std::move(mPrevious)); }

}  // namespace fuzz

#include <cstdio>
#include <cstdlib>

#include "fuzz/harness/FuzzInput.h"

namespace fuzz {

void Fail(const std::string& what) {
  std::fprintf(stderr, "FUZZ FINDING: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
