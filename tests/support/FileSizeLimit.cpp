/*
 * Ignores the signal before lowering the limit, and undoes the two in reverse order.
 */
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>

FileSizeLimit::FileSizeLimit(size_t bytes) {
  EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &mBefore), 0);
  mSignalBefore = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = mBefore;
  // The hard limit stays, so the soft one can be raised again.
  small.rlim_cur = bytes;
  EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &mBefore);
  std::signal(SIGXFSZ, mSignalBefore);
}
