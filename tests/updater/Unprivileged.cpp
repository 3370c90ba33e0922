/*
 * Runs a test's body in a thread whose credentials differ from the rest of the process. As root, a
 * scratch folder is made and given to nobody, a worker thread optionally mounts a private tmpfs,
 * then drops its identity and calls the body, and the calling thread joins it before cleaning up
 * with its own rights. The mount has to come before the drop because it needs root. Without root,
 * RunUnprivileged calls the body directly, while the other two entry points return false.
 */
#include "tests/updater/Unprivileged.h"

#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/Fixtures.h"

std::filesystem::path MakeSharedScratchFolder(const std::string& prefix) {
  std::string pattern = std::string(P_tmpdir) + "/" + prefix + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  return ::mkdtemp(buffer.data()) ? std::filesystem::path(buffer.data()) : std::filesystem::path();
}

namespace {

constexpr uid_t kNobody = 65534;

// Mounts a tmpfs owned by nobody on other, visible to this thread alone.
bool MountPrivateTmpfs(const std::string& other) {
  // A new namespace starts as a copy of the old one and its mounts may still be shared; making the
  // whole tree private first keeps the tmpfs from spreading back.
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", other.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64m,mode=0700,uid=65534,gid=65534") == 0;
}

// Raw system calls: the C library's wrappers would change every thread.
bool TakeIdentity(uid_t user, gid_t group, const std::vector<gid_t>& groups) {
  // The user comes last: once it is no longer root, the thread may not change its groups.
  return ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0 &&
         ::syscall(SYS_setresgid, group, group, group) == 0 && ::syscall(SYS_setresuid, user, user, user) == 0;
}

// other empty: no second file system.
bool RunAsNobody(const std::string& other, const std::function<void(const std::string& folder)>& body) {
  // Nobody must be able to reach it.
  std::string folder = MakeSharedScratchFolder("vantrel-unprivileged-").string();
  if (folder.empty()) return false;
  bool dropped = ::chown(folder.c_str(), kNobody, kNobody) == 0;
  if (dropped && !other.empty()) dropped = std::filesystem::create_directory(folder + "/" + other);
  if (dropped) {
    std::thread worker([&] {
      if ((!other.empty() && !MountPrivateTmpfs(folder + "/" + other)) || !TakeIdentity(kNobody, kNobody, {})) {
        // Written by the worker and read only after the join, so it needs no lock.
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
  // The tmpfs was mounted in the worker's namespace alone, so from here the second folder is an
  // ordinary empty one.
  std::filesystem::remove_all(folder, ec);
  return dropped;
}

}  // namespace

bool RunUnprivileged(const std::function<void(const std::string& folder)>& body) {
  if (::geteuid() != 0) {
    TempDir dir;
    body(dir.Path());
    return true;
  }
  return RunAsNobody("", body);
}

bool RunAsIdentity(uid_t user, gid_t group, const std::vector<gid_t>& groups, const std::function<void()>& body) {
  if (::geteuid() != 0) return false;
  bool taken = false;
  std::thread worker([&] {
    taken = TakeIdentity(user, group, groups);
    if (taken) body();
  });
  worker.join();
  return taken;
}

bool RunUnprivilegedAcrossFileSystems(
    const std::function<void(const std::string& folder, const std::string& other)>& body) {
  if (::geteuid() != 0) return false;
  return RunAsNobody("other-fs", [&](const std::string& folder) { body(folder, folder + "/other-fs"); });
}
