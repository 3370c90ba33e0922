#pragma once

#include <sys/resource.h>

#include <cstddef>

// While it lives, no file of this process grows beyond `bytes`: a write past
// it fails with EFBIG instead of raising SIGXFSZ, as a full disk fails a
// write. The earlier limit and signal action come back when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(size_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit mBefore{};
  void (*mSignalBefore)(int) = nullptr;
};
