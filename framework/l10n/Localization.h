#pragma once

#include <functional>
#include <optional>
#include <string>

// The localisation service: every user-visible text of the updater is asked
// for by key at the moment it is shown. Without a translation for the
// language the English default comes back unchanged.
//
// language: "" means the user's current language.
std::string GetLocalizedString(const std::string& key, const std::string& englishDefault, const std::string& language);

// The store of translations: answers a key and a language with a text, or
// nothing when it has none. None is installed by default.
using TranslationLookup =
    std::function<std::optional<std::string>(const std::string& key, const std::string& language)>;
// Installs a store and returns the previous one (an empty function: none).
TranslationLookup SetTranslationLookup(TranslationLookup lookup);
