#pragma once

#include <filesystem>
#include <functional>
#include <string>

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

// As RunUnprivileged, with a second folder of that user's on a file system of
// its own (a tmpfs, as a temporary folder often is), mounted in a mount
// namespace private to the thread and to the processes it starts. Needs root;
// returns false when it cannot be arranged.
bool RunUnprivilegedAcrossFileSystems(
    const std::function<void(const std::string& folder, const std::string& other)>& body);
