/*
 * Pins down what the updater shows and compares: its texts, its exception, and version numbers in
 * both directions between text and value. The text tests call functions that consult one lookup
 * shared by the whole program, so a test that installs a lookup must take it out again before the
 * next one runs. The version tests are tables of inputs and exact results, followed by checks that
 * the resulting numbers sort as releases should.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/core/BuildSettings.h"
#include "framework/core/Text.h"
#include "framework/l10n/Localization.h"
#include "updater/OvraException.h"
#include "updater/OvraLocale.h"
#include "updater/VersionNumbers.h"

namespace {
// The name serves only to label a failure. The function pointer takes the language, and as default
// arguments are not part of a pointer's type, callers through this table must pass one.
struct LocaleCase {
  const char* name;
  std::string (*text)(const std::string&);
  const char* english;
};

// The English is compared exactly, so placeholders such as <<Version>> stand here unfilled;
// replacing them is the caller's work. In Qt button texts a single & marks the shortcut letter and
// && shows one ampersand, so both belong to the expected strings.
const LocaleCase kLocaleCases[] = {
    {"kBadDownloadMessage", OvraLocale::kBadDownloadMessage, "The downloaded file appears to be corrupted."},
    {"kBinaryInfoInvalidReason", OvraLocale::kBinaryInfoInvalidReason, "Binary information is not valid"},
    {"kCancelButton", OvraLocale::kCancelButton, "&Cancel"},
    {"kCannotSkipVersionsMessage", OvraLocale::kCannotSkipVersionsMessage,
     "You cannot skip versions until you have updated to version <<Version>> or beyond."},
    {"kDownloadingMessage", OvraLocale::kDownloadingMessage, "Downloading..."},
    {"kDryRunMessage", OvraLocale::kDryRunMessage, "(Dry run, not really installing)"},
    {"kErrorBadUpdateData", OvraLocale::kErrorBadUpdateData, "The update data cannot be read."},
    {"kErrorIncorrectPacketMarker", OvraLocale::kErrorIncorrectPacketMarker,
     "The update packet signature marker was incorrect."},
    {"kErrorIncorrectPacketSignature", OvraLocale::kErrorIncorrectPacketSignature,
     "The RSA signature of the update packet cannot be verified."},
    {"kErrorNoUpdateData", OvraLocale::kErrorNoUpdateData, "No update data was available."},
    {"kErrorOccurredMessage", OvraLocale::kErrorOccurredMessage,
     "An error has occurred. Would you like to try again now or later?"},
    {"kGenericErrorMessage", OvraLocale::kGenericErrorMessage, "An error has occurred."},
    {"kInstallButton", OvraLocale::kInstallButton, "Install Update"},
    {"kLaterButton", OvraLocale::kLaterButton, "Later"},
    {"kMainNotice", OvraLocale::kMainNotice, "A new version of <<AppName>> is available!"},
    {"kMissingAppNameReason", OvraLocale::kMissingAppNameReason, "Missing app name"},
    {"kMissingReason", OvraLocale::kMissingReason, "Missing"},
    {"kNoUpdateInfoMessage", OvraLocale::kNoUpdateInfoMessage, "NO UPDATE INFORMATION"},
    {"kPaymentRequiredMessage", OvraLocale::kPaymentRequiredMessage,
     "This update is not free and will require payment. Proceed anyway?"},
    {"kProceedButton", OvraLocale::kProceedButton, "Proceed"},
    {"kProcessingFileMessage", OvraLocale::kProcessingFileMessage, "Processing file..."},
    {"kQuitButton", OvraLocale::kQuitButton, "Quit && Install"},
    {"kReadyMessage", OvraLocale::kReadyMessage, "Ready to install"},
    {"kReleaseNotesLabel", OvraLocale::kReleaseNotesLabel, "Release Notes:"},
    {"kRemindMeLaterButton", OvraLocale::kRemindMeLaterButton, "Remind Me Later"},
    {"kSecondaryNoticeMultiple", OvraLocale::kSecondaryNoticeMultiple,
     "You have version <<ThisVersion>> and there are multiple updates available. Install one?"},
    {"kSecondaryNoticeOne", OvraLocale::kSecondaryNoticeOne,
     "You have version <<ThisVersion>>. Would you like to install version <<NewVersion>>?"},
    {"kSkipVersionButton", OvraLocale::kSkipVersionButton, "Skip Version"},
    {"kStopButton", OvraLocale::kStopButton, "Stop"},
    {"kThisApplication", OvraLocale::kThisApplication, "this application"},
    {"kTimedOutMessage", OvraLocale::kTimedOutMessage, "The operation has timed out."},
    {"kTryAgainButton", OvraLocale::kTryAgainButton, "Try Again"},
    {"kTryLaterButton", OvraLocale::kTryLaterButton, "Try Later"},
    {"kVersionMustBeInFormReason", OvraLocale::kVersionMustBeInFormReason, "Version must be in one of these forms"},
    {"kVersionsLabel", OvraLocale::kVersionsLabel, "Available Versions:"},
    {"kWindowTitle", OvraLocale::kWindowTitle, "Update Available"},
};

// Restores "no translations" however the test ends.
struct TranslationScope {
  explicit TranslationScope(TranslationLookup lookup) { SetTranslationLookup(std::move(lookup)); }
  // An empty lookup is what stands for no translations, so this clears the shared state rather
  // than putting back a lookup that was there before.
  ~TranslationScope() { SetTranslationLookup({}); }
};
}  // namespace

TEST(OvraLocale, EveryTextIsItsEnglishDefaultWithoutTranslations) {
  // A row lost from the table would otherwise go unnoticed, since the loop checks only the rows it
  // finds. Adding a text means adding a row and raising this count.
  EXPECT_EQ(std::size(kLocaleCases), 36u);
  for (const auto& c : kLocaleCases) EXPECT_EQ(c.text(""), c.english) << c.name;
}

TEST(OvraLocale, AsksTheServiceUnderItsKeyEveryTime) {
  // Declared before the scope because the lookup holds a reference to it: locals are destroyed in
  // reverse order, so the lookup is removed while the vector still exists.
  std::vector<std::string> asked;
  TranslationScope scope([&](const std::string& key, const std::string& language) -> std::optional<std::string> {
    asked.push_back(key + "|" + language);
    // The placeholder appears twice so that the first check below also proves that each occurrence
    // is replaced.
    if (key == "OvraLocale.kMainNotice") return "<<AppName>>: neu! <<AppName>>";
    // No value means no translation for this key, and the text falls back to its English default,
    // as the kStopButton check shows.
    return std::nullopt;
  });
  EXPECT_EQ(ReplaceAll(OvraLocale::kMainNotice(), "<<AppName>>", "Vantrel"), "Vantrel: neu! Vantrel");
  EXPECT_EQ(OvraLocale::kStopButton("de"), "Stop");
  // Asking for the same text again must add a third entry to the list, which would be missing if
  // the first answer were cached. It also shows that the earlier replacement worked on a copy.
  EXPECT_EQ(OvraLocale::kMainNotice(), "<<AppName>>: neu! <<AppName>>");
  EXPECT_EQ(asked, (std::vector<std::string>{"OvraLocale.kMainNotice|", "OvraLocale.kStopButton|de",
                                             "OvraLocale.kMainNotice|"}));
}

TEST(OvraLocale, SecondaryNoticeWithPlaceholdersFilled) {
  std::string text = ReplaceAll(OvraLocale::kSecondaryNoticeOne(), "<<NewVersion>>", "1.2.4b4");
  text = ReplaceAll(text, "<<ThisVersion>>", "1.2.3");
  EXPECT_EQ(text, "You have version 1.2.3. Would you like to install version 1.2.4b4?");
}

TEST(OvraException, CarriesMessageAndWhereItWasRaised) {
  try {
    throw Ovra::OvraException(Ovra::OvraException::kErrorMissingUpdateURL(), "Ovra.UpdateChecker.Execute");
  } catch (const RuntimeException& error) {
    // The handler catches the base class by reference, which keeps the thrown object's real type.
    // The cast to a reference throws std::bad_cast if that type is not OvraException.
    auto& ovra = dynamic_cast<const Ovra::OvraException&>(error);
    EXPECT_EQ(ovra.Message(), "The update URL is missing.");
    // The place given to the constructor must be the last entry of the stack.
    EXPECT_EQ(ovra.Stack().back(), "Ovra.UpdateChecker.Execute");
  }
  EXPECT_EQ(Ovra::OvraException::kErrorImproperFunction(), "This function cannot be used on this platform.");
  // The apostrophe is the curly U+2019, so a straight one in the text would fail here.
  EXPECT_EQ(Ovra::OvraException::kErrorCantFindLibsFolder(), "Can\u2019t locate this applications Libs folder.");
}

// The value is major * 1000000 + minor * 1000 + bug, plus a stage fraction of .0 for d, .1 for a,
// .2 for b and .4 for a release, plus the last number / 10000. So 1.2b4 gives 1000000 + 2000 + 0 +
// 0.2 + 0.0004 = 1002000.2004. Parts are not limited to their range, so 1.1000 gets the same value
// as 2.0 would.
TEST(Versions, ToDoubleTable) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},
      {"1", 1000000.4},
      {"1.2", 1002000.4},
      {"1.2.3", 1002003.4},
      {"1.2d4", 1002000.0004},
      {"1.2a4", 1002000.1004},
      {"1.2b4", 1002000.2004},
      {"1.2.4b4", 1002004.2004},
      {"1.3.4 (232)", 1003004.4232},
      {"1.3.4", 1003004.4},
      {"1.2B4", 1002000.2004},  // stage letters in either case
      {"1.2D4", 1002000.0004},
      {"1.2.3.4", 1002003.4},         // a fourth part is dropped
      {"1.1000", 2000000.4},          // a part of 1000 spills into the next weight
      {"1.2d1000", 1002000.1},        // development 1000 reaches alpha 0
      {"1.2a10000", 1002001.1},       // 10000 reaches the next bug number
      {"junk\n1.2b4", 1002000.2004},  // one line of several has the form
  };
  // The smallest step between versions is 0.0001, so this tolerance absorbs floating-point
  // rounding without letting two neighbouring versions pass for each other.
  for (const auto& c : cases) EXPECT_NEAR(Ovra::VersionToDouble(c.text), c.value, 1e-7) << c.text;
  // With equal numbers the order is development, alpha, beta, release, and a number in parentheses
  // ranks above the plain release, here by 0.0232.
  EXPECT_GT(Ovra::VersionToDouble("1.2"), Ovra::VersionToDouble("1.2b4"));
  EXPECT_GT(Ovra::VersionToDouble("1.2b4"), Ovra::VersionToDouble("1.2a4"));
  EXPECT_GT(Ovra::VersionToDouble("1.2a4"), Ovra::VersionToDouble("1.2d4"));
  EXPECT_GT(Ovra::VersionToDouble("1.3.4 (232)"), Ovra::VersionToDouble("1.3.4"));
}

// Spaces around or inside the version, an unknown stage letter, a prefix, and a stage or
// parentheses without a number are all refused. Empty text is not among them: it converts to 0 in
// the table above.
TEST(Versions, MalformedTextsRaiseWithTheText) {
  for (const char* text : {" 1.2", "1.2 ", "1.2 b4", "1.2x4", "v1.2", "1.2b", "1.2 ()", "abc"}) {
    try {
      Ovra::VersionToDouble(text);
      // Records the failure without leaving the test, so the remaining texts are still tried.
      ADD_FAILURE() << "no exception for \"" << text << "\"";
    } catch (const Ovra::OvraException& error) {
      // The message must end with the text exactly as given, including its leading or trailing
      // space.
      EXPECT_EQ(error.Message(), std::string("Version is not properly formatted: ") + text);
      EXPECT_EQ(error.Stack().back(), "Ovra.VersionToDouble");
    }
  }
}

// Stages 0 to 3 stand for d, a, b and release. A bug number of 0 is left out, and so is a
// release's last number when it is 0, but a stage letter keeps its number, as in 1.2a0. Stage 7 in
// the last row gets neither letter nor parentheses, so the 5 directly follows 1.0 and gives 1.05.
TEST(Versions, StringForTable) {
  struct Case {
    int64_t major, minor, bug, stage, nonRelease;
    const char* text;
  } cases[] = {
      {1, 2, 0, 3, 0, "1.2"},     {1, 2, 3, 3, 0, "1.2.3"}, {1, 3, 4, 3, 232, "1.3.4 (232)"}, {1, 2, 0, 2, 4, "1.2b4"},
      {1, 2, 4, 2, 4, "1.2.4b4"}, {1, 2, 0, 0, 4, "1.2d4"}, {1, 2, 0, 1, 0, "1.2a0"},         {1, 0, 0, 7, 5, "1.05"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Ovra::VersionStringFor(c.major, c.minor, c.bug, c.stage, c.nonRelease), c.text) << c.text;
  // The expected text is built from the same settings instead of being written out, so a new
  // program version needs no change here.
  EXPECT_EQ(Ovra::AppVersionString(),
            Ovra::VersionStringFor(BuildSettings::MajorVersion, BuildSettings::MinorVersion, BuildSettings::BugVersion,
                                   BuildSettings::StageCode, BuildSettings::NonReleaseVersion));
}
