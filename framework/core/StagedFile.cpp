#include "framework/core/StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/core/SpecialFolder.h"
#include "framework/core/Streams.h"

namespace {

int MakeTemporary(std::string& pattern) {
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int fd = ::mkstemp(buffer.data());
  if (fd < 0) {
    int error = errno;
    throw IOException("Cannot create a temporary file \"" + pattern + "\": " + std::strerror(error), error);
  }
  pattern = buffer.data();
  return fd;
}

// Copies a file into a new temporary file inside folder; returns its path.
std::string CopyBeside(const std::string& source, const std::filesystem::path& folder, const std::string& name) {
  std::string target = (folder / ("." + name + ".XXXXXX")).string();
  int out = MakeTemporary(target);
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = in >= 0;
  std::vector<char> buffer(1 << 20);
  while (ok) {
    ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      ok = errno == EINTR;
      continue;
    }
    for (ssize_t written = 0; ok && written < got;) {
      ssize_t put = ::write(out, buffer.data() + written, static_cast<size_t>(got - written));
      if (put < 0) {
        ok = errno == EINTR;
        continue;
      }
      written += put;
    }
  }
  int error = errno;
  if (in >= 0) ::close(in);
  if (::close(out) != 0) ok = false;
  if (!ok) {
    ::unlink(target.c_str());
    throw IOException("Cannot write \"" + target + "\": " + std::strerror(error), error);
  }
  return target;
}

}  // namespace

StagedFile::StagedFile(const FolderItemPtr& destination) : mDestination(destination) {
  const auto& path = Deref(destination).Path();
  auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / ("." + destination->Name() + ".XXXXXX")).string();
  int fd = MakeTemporary(pattern);
  Adopt(fd, pattern);
}

StagedFile::StagedFile() {
  std::string pattern = (SpecialFolder::Temporary()->Path() / "vantrel-XXXXXX").string();
  int fd = MakeTemporary(pattern);
  Adopt(fd, pattern);
}

void StagedFile::Adopt(int fd, std::string path) {
  ::close(fd);
  mTemporaryPath = std::move(path);
}

StagedFile::~StagedFile() { Discard(); }

TextOutputStream& StagedFile::Stream() {
  if (mDone) throw IOException("The staged file is already finished.");
  if (!mStream) mStream = TextOutputStream::Create(FolderItem::FromPath(mTemporaryPath));
  return *mStream;
}

void StagedFile::Write(std::string_view text) { Stream().Write(text); }

void StagedFile::Commit() { Commit(mDestination); }

void StagedFile::Commit(const FolderItemPtr& destination) {
  if (mDone) throw IOException("The staged file is already finished.");
  if (mStream) mStream->Close();
  const auto& target = Deref(destination).Path();
  // mkstemp creates 0600; a finished export gets the usual mode for new files.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(mTemporaryPath.c_str(), 0666 & ~mask);
  std::string source = mTemporaryPath;
  if (std::rename(source.c_str(), target.c_str()) != 0) {
    if (errno != EXDEV) {
      int error = errno;
      throw IOException("Cannot write \"" + target.string() + "\": " + std::strerror(error), error);
    }
    // Another file system: copy beside the destination, then rename there.
    auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string copy = CopyBeside(source, folder, destination->Name());
    ::chmod(copy.c_str(), 0666 & ~mask);
    if (std::rename(copy.c_str(), target.c_str()) != 0) {
      int error = errno;
      ::unlink(copy.c_str());
      throw IOException("Cannot write \"" + target.string() + "\": " + std::strerror(error), error);
    }
    ::unlink(source.c_str());
  }
  mDone = true;
}

void StagedFile::Discard() noexcept {
  if (mDone) return;
  mDone = true;
  mStream.reset();
  ::unlink(mTemporaryPath.c_str());
}
