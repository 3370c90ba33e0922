#pragma once

#include <cstdint>
#include <string>

namespace Ovra {

// The ordering number of a version text ("1.2.4b4", "1.3.4 (232)"): major,
// minor and bug weighted by 1000 each, plus 0 / 0.1 / 0.2 / 0.4 for
// development, alpha, beta and final, plus the stage or build number / 10000.
// "" gives 0. A malformed text raises OvraException.
double VersionToDouble(const std::string& version);

// The version text of its parts; stage 0 "d", 1 "a", 2 "b", 3 final.
std::string VersionStringFor(int64_t major, int64_t minor, int64_t bug, int64_t stage, int64_t nonRelease);

// The running application's version text.
std::string AppVersionString();

}  // namespace Ovra
