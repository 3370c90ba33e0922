#include "framework/core/StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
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
// to replace, so that the link stays a link. None for a loop of links (or a
// chain longer than the system follows): renaming onto the last link would
// turn it into a file.
std::optional<fs::path> WrittenFile(const fs::path& destination) {
  fs::path file = destination;
  std::error_code ec;
  int hops = 0;
  for (; hops < kMaxLinks && fs::is_symlink(file, ec); ++hops) {
    fs::path target = fs::read_symlink(file, ec);
    if (ec) break;
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  if (hops == kMaxLinks && fs::is_symlink(file, ec)) return std::nullopt;
  return file;
}

// The process's file mode creation mask, read without setting it: umask()
// can only be read by changing it, and another thread may be creating files
// meanwhile.
mode_t CreationMask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  // No /proc: read once, the first time, and kept.
  static const mode_t kMask = [] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
  }();
  return kMask;
}

// The mode a finished export gets: that of the file it replaces, so a private
// file stays private; the usual mode for new files otherwise (mkstemp made
// the staged file 0600).
mode_t ModeFor(const fs::path& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  return 0666 & ~CreationMask();
}

void SetMode(const std::string& path, mode_t mode) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  ::fchmod(fd, mode);
  ::close(fd);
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
  std::optional<fs::path> file = WrittenFile(Deref(destination).Path());
  if (!file) Fail(ELOOP);
  int fd = MakeTemporary(FolderOf(*file), file->filename().string(), mTemporaryPath);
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
  std::optional<fs::path> resolved = WrittenFile(Deref(destination).Path());
  if (!resolved) Fail(ELOOP);
  const fs::path& target = *resolved;
  mode_t mode = ModeFor(target);
  SetMode(mTemporaryPath, mode);
  if (std::rename(mTemporaryPath.c_str(), target.c_str()) != 0) {
    if (errno != EXDEV) Fail(errno);
    // Another file system: copy beside the destination, then rename there.
    std::string copy = CopyBeside(mTemporaryPath, target);
    if (copy.empty()) Fail(errno);
    SetMode(copy, mode);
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
