/*
 * Looks up the user's folders as FolderItem objects on each call, with nothing cached, and creates
 * temporary files inside the one that TMPDIR names at that moment.
 */
#include "framework/core/SpecialFolder.h"

#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/core/Exceptions.h"

FolderItemPtr SpecialFolder::ApplicationData() {
  QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (path.isEmpty()) throw IOException("The application data folder is unknown.");
  QDir().mkpath(path);
  return FolderItem::FromPath(path.toStdString());
}

FolderItemPtr SpecialFolder::Temporary() {
  const char* tmp = std::getenv("TMPDIR");
  return FolderItem::FromPath(tmp && *tmp ? tmp : "/tmp");
}

FolderItemPtr GetTemporaryFolderItem() {
  std::string pattern = (SpecialFolder::Temporary()->Path() / "vantrel-XXXXXX").string();
  // mkstemp replaces the six X in place, so it needs a writable, zero-terminated copy; afterwards
  // buffer holds the real name.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int fd = ::mkstemp(buffer.data());
  if (fd < 0) {
    // Saved first: building the message may change errno.
    int error = errno;
    throw IOException("Cannot create a temporary file: " + std::string(std::strerror(error)), error);
  }
  ::close(fd);
  return FolderItem::FromPath(buffer.data());
}
