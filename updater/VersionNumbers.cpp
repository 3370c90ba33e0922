#include "updater/VersionNumbers.h"

#include <cstdlib>
#include <vector>

#include "framework/core/BuildSettings.h"
#include "framework/core/Text.h"
#include "framework/regex/RegEx.h"
#include "updater/OvraException.h"

namespace Ovra {

namespace {
// The pattern guarantees digits only; an empty part counts 0.
double NumberValue(const std::string& digits) { return digits.empty() ? 0.0 : std::strtod(digits.c_str(), nullptr); }
}  // namespace

double VersionToDouble(const std::string& version) {
  if (version.empty()) return 0;
  // Made once and kept: version texts are parsed for every offered record.
  static RegEx pattern(R"((?mi-Us)^([\d.]+)(?|([dab])(\d+)|( )\((\d+)\))?$)");
  auto match = pattern.Search(version);
  if (!match) throw OvraException("Version is not properly formatted: " + version, "Ovra.VersionToDouble");

  std::vector<std::string> parts = Split(match->SubExpressionString(1), ".");
  parts.resize(3);
  double value = 0;
  for (const auto& part : parts) value = value * 1000 + NumberValue(part);

  std::string stage, number;
  if (match->SubExpressionCount() > 2) {
    stage = match->SubExpressionString(2);
    number = match->SubExpressionString(3);
  }
  double n = NumberValue(number) / 10000;
  if (TextEquals(stage, "d")) return value + n;
  if (TextEquals(stage, "a")) return (value + 0.1) + n;
  if (TextEquals(stage, "b")) return (value + 0.2) + n;
  return (value + 0.4) + n;
}

std::string VersionStringFor(int64_t major, int64_t minor, int64_t bug, int64_t stage, int64_t nonRelease) {
  std::vector<std::string> parts{std::to_string(major), std::to_string(minor)};
  if (bug > 0) parts.push_back(std::to_string(bug));
  std::string text = Join(parts, ".");
  if (stage == 3) {
    if (nonRelease > 0) text += " (" + std::to_string(nonRelease) + ")";
    return text;
  }
  if (stage == 0) text += "d";
  if (stage == 1) text += "a";
  if (stage == 2) text += "b";
  return text + std::to_string(nonRelease);
}

std::string AppVersionString() {
  return VersionStringFor(BuildSettings::MajorVersion, BuildSettings::MinorVersion, BuildSettings::BugVersion,
                          BuildSettings::StageCode, BuildSettings::NonReleaseVersion);
}

}  // namespace Ovra
