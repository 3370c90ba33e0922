#include "framework/l10n/Localization.h"

#include <utility>

namespace {
TranslationLookup& Current() {
  static TranslationLookup lookup;
  return lookup;
}
}  // namespace

std::string GetLocalizedString(const std::string& key, const std::string& englishDefault, const std::string& language) {
  if (auto& lookup = Current()) {
    if (auto translated = lookup(key, language)) return *translated;
  }
  return englishDefault;
}

TranslationLookup SetTranslationLookup(TranslationLookup lookup) {
  std::swap(Current(), lookup);
  return lookup;
}
