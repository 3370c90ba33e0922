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
#include "framework/core/Text.h"

namespace fs = std::filesystem;

namespace {

// The system's limit on symbolic links in a row.
constexpr int kMaxLinks = 40;

// The file a destination stands for: a symbolic link (or a chain of them,
// dangling at the end or not) leads to the file it names, which is the one
// to replace, so that the link stays a link.
fs::path WrittenFile(const fs::path& destination) {
  fs::path file = destination;
  std::error_code ec;
  for (int hops = 0; hops < kMaxLinks && fs::is_symlink(file, ec); ++hops) {
    fs::path target = fs::read_symlink(file, ec);
    if (ec) break;
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return file;
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// A new temporary file in folder, named after name and hidden; -1 with errno
// set when it cannot be made.
int MakeTemporary(const fs::path& folder, const std::string& name, std::string& path) {
  std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int fd = ::mkstemp(buffer.data());
  if (fd >= 0) path = buffer.data();
  return fd;
}

// Copies a file into a new temporary file beside target; returns its path,
// or the empty text with errno set.
std::string CopyBeside(const std::string& source, const fs::path& target) {
  std::string copy;
  int out = MakeTemporary(FolderOf(target), target.filename().string(), copy);
  if (out < 0) return "";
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
  if (::close(out) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) return copy;
  ::unlink(copy.c_str());
  errno = error;
  return "";
}

}  // namespace

StagedFile::StagedFile(const FolderItemPtr& destination) : mDestination(destination) {
  fs::path file = WrittenFile(Deref(destination).Path());
  int fd = MakeTemporary(FolderOf(file), file.filename().string(), mTemporaryPath);
  if (fd < 0) Fail(errno);
  ::close(fd);
}

StagedFile::StagedFile() {
  int fd = MakeTemporary(SpecialFolder::Temporary()->Path(), "vantrel", mTemporaryPath);
  if (fd < 0) Fail(errno);
  ::close(fd);
}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Fail(int error) const {
  std::string reason = std::strerror(error);
  if (mDestination) throw IOException("Cannot write \"" + mDestination->NativePath() + "\": " + reason, error);
  throw IOException(
      "Cannot write in the temporary folder \"" + SpecialFolder::Temporary()->NativePath() + "\": " + reason, error);
}

TextOutputStream& StagedFile::Stream() {
  if (mDone) throw IOException("The staged file is already finished.");
  if (!mStream) mStream = TextOutputStream::Create(FolderItem::FromPath(mTemporaryPath));
  return *mStream;
}

// The stream's own failures name the temporary file, which the user never
// chose: they are raised again by Fail.
void StagedFile::Write(std::string_view text) {
  try {
    Stream().Write(text);
  } catch (const IOException& error) {
    if (mDone || error.ErrorNumber() == 0) throw;
    Fail(error.ErrorNumber());
  }
}

void StagedFile::WriteLine(std::string_view text) {
  Write(text);
  Write(EndOfLine);
}

void StagedFile::Commit() { Commit(mDestination); }

void StagedFile::Commit(const FolderItemPtr& destination) {
  if (mDone) throw IOException("The staged file is already finished.");
  if (mStream) {
    try {
      mStream->Close();
    } catch (const IOException& error) {
      if (error.ErrorNumber() == 0) throw;
      Fail(error.ErrorNumber());
    }
  }
  mDestination = destination;
  fs::path target = WrittenFile(Deref(destination).Path());
  // mkstemp creates 0600; a finished export gets the usual mode for new files.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(mTemporaryPath.c_str(), 0666 & ~mask);
  if (std::rename(mTemporaryPath.c_str(), target.c_str()) != 0) {
    if (errno != EXDEV) Fail(errno);
    // Another file system: copy beside the destination, then rename there.
    std::string copy = CopyBeside(mTemporaryPath, target);
    if (copy.empty()) Fail(errno);
    ::chmod(copy.c_str(), 0666 & ~mask);
    if (std::rename(copy.c_str(), target.c_str()) != 0) {
      int error = errno;
      ::unlink(copy.c_str());
      Fail(error);
    }
    ::unlink(mTemporaryPath.c_str());
  }
  mDone = true;
}

void StagedFile::Discard() noexcept {
  if (mDone) return;
  mDone = true;
  mStream.reset();
  ::unlink(mTemporaryPath.c_str());
}
