#include "tests/updater/Unprivileged.h"

#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/Fixtures.h"

namespace {
constexpr uid_t kNobody = 65534;
}

bool RunUnprivileged(const std::function<void(const std::string& folder)>& body) {
  if (::geteuid() != 0) {
    TempDir dir;
    body(dir.Path());
    return true;
  }
  // Under /tmp, not the tests' private temporary folder: nobody must be able
  // to reach it.
  std::string pattern = "/tmp/vantrel-unprivileged-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) return false;
  std::string folder = buffer.data();
  bool dropped = ::chown(folder.c_str(), kNobody, kNobody) == 0;
  if (dropped) {
    std::thread worker([&] {
      // Raw system calls: the C library's wrappers would change every thread.
      if (::syscall(SYS_setgroups, 0, nullptr) != 0 || ::syscall(SYS_setresgid, kNobody, kNobody, kNobody) != 0 ||
          ::syscall(SYS_setresuid, kNobody, kNobody, kNobody) != 0) {
        dropped = false;
        return;
      }
      body(folder);
    });
    worker.join();
  }
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(folder, ec);
  return dropped;
}
