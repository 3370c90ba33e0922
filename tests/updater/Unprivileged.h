#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A fresh folder (mkdtemp) that other users can reach: the system's temporary
// folder, not the tests' own, which is private. Empty when none could be
// made. The caller removes it.
std::filesystem::path MakeSharedScratchFolder(const std::string& prefix);

// Runs body with a fresh folder of its own as an ordinary user. root may write
// everything, so read-only items only show as such to another user: when the
// tests run as root, body runs in a thread of its own whose credentials are
// those of "nobody" (Linux keeps credentials per thread at the system-call
// level), in a folder that user owns. Returns false when that cannot be
// arranged (the caller skips the test).
bool RunUnprivileged(const std::function<void(const std::string& folder)>& body);

// Runs body in a thread of its own whose credentials are the given user, group
// and supplementary groups. Needs root; returns false when they cannot be
// taken.
bool RunAsIdentity(uid_t user, gid_t group, const std::vector<gid_t>& groups, const std::function<void()>& body);

// As RunUnprivileged, with a second folder of that user's on a file system of
// its own (a tmpfs, as a temporary folder often is), mounted in a mount
// namespace private to the thread and to the processes it starts. Needs root;
// returns false when it cannot be arranged.
bool RunUnprivilegedAcrossFileSystems(
    const std::function<void(const std::string& folder, const std::string& other)>& body);
