#pragma once

#include <functional>
#include <string>

// Runs body with a fresh folder of its own as an ordinary user. root may write
// everything, so read-only items only show as such to another user: when the
// tests run as root, body runs in a thread of its own whose credentials are
// those of "nobody" (Linux keeps credentials per thread at the system-call
// level), in a folder that user owns. Returns false when that cannot be
// arranged (the caller skips the test).
bool RunUnprivileged(const std::function<void(const std::string& folder)>& body);
