#include "framework/core/TemporaryFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/core/SpecialFolder.h"

FolderItemPtr CreateTemporaryFolder() {
  std::string pattern = (SpecialFolder::Temporary()->Path() / "vantrel-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    int error = errno;
    throw IOException("Cannot create a temporary folder: " + std::string(std::strerror(error)), error);
  }
  return FolderItem::FromPath(buffer.data());
}
