#include "updater/OvraLocale.h"

#include "framework/l10n/Localization.h"

namespace OvraLocale {

#define OVRA_LOCALE_TEXT(name, english) \
  std::string name(const std::string& language) { return GetLocalizedString("OvraLocale." #name, english, language); }

OVRA_LOCALE_TEXT(kBadDownloadMessage, "The downloaded file appears to be corrupted.")
OVRA_LOCALE_TEXT(kBinaryInfoInvalidReason, "Binary information is not valid")
OVRA_LOCALE_TEXT(kCancelButton, "&Cancel")
OVRA_LOCALE_TEXT(kCannotSkipVersionsMessage,
                 "You cannot skip versions until you have updated to version <<Version>> or beyond.")
OVRA_LOCALE_TEXT(kDownloadingMessage, "Downloading...")
OVRA_LOCALE_TEXT(kDryRunMessage, "(Dry run, not really installing)")
OVRA_LOCALE_TEXT(kErrorBadUpdateData, "The update data cannot be read.")
OVRA_LOCALE_TEXT(kErrorIncorrectPacketMarker, "The update packet signature marker was incorrect.")
OVRA_LOCALE_TEXT(kErrorIncorrectPacketSignature, "The RSA signature of the update packet cannot be verified.")
OVRA_LOCALE_TEXT(kErrorNoUpdateData, "No update data was available.")
OVRA_LOCALE_TEXT(kErrorOccurredMessage, "An error has occurred. Would you like to try again now or later?")
OVRA_LOCALE_TEXT(kGenericErrorMessage, "An error has occurred.")
OVRA_LOCALE_TEXT(kInstallButton, "Install Update")
OVRA_LOCALE_TEXT(kLaterButton, "Later")
OVRA_LOCALE_TEXT(kMainNotice, "A new version of <<AppName>> is available!")
OVRA_LOCALE_TEXT(kMissingAppNameReason, "Missing app name")
OVRA_LOCALE_TEXT(kMissingReason, "Missing")
OVRA_LOCALE_TEXT(kNoUpdateInfoMessage, "NO UPDATE INFORMATION")
OVRA_LOCALE_TEXT(kPaymentRequiredMessage, "This update is not free and will require payment. Proceed anyway?")
OVRA_LOCALE_TEXT(kProceedButton, "Proceed")
OVRA_LOCALE_TEXT(kProcessingFileMessage, "Processing file...")
OVRA_LOCALE_TEXT(kQuitButton, "Quit && Install")
OVRA_LOCALE_TEXT(kReadyMessage, "Ready to install")
OVRA_LOCALE_TEXT(kReleaseNotesLabel, "Release Notes:")
OVRA_LOCALE_TEXT(kRemindMeLaterButton, "Remind Me Later")
OVRA_LOCALE_TEXT(kSecondaryNoticeMultiple,
                 "You have version <<ThisVersion>> and there are multiple updates available. Install one?")
OVRA_LOCALE_TEXT(kSecondaryNoticeOne,
                 "You have version <<ThisVersion>>. Would you like to install version <<NewVersion>>?")
OVRA_LOCALE_TEXT(kSkipVersionButton, "Skip Version")
OVRA_LOCALE_TEXT(kStopButton, "Stop")
OVRA_LOCALE_TEXT(kThisApplication, "this application")
OVRA_LOCALE_TEXT(kTimedOutMessage, "The operation has timed out.")
OVRA_LOCALE_TEXT(kTryAgainButton, "Try Again")
OVRA_LOCALE_TEXT(kTryLaterButton, "Try Later")
OVRA_LOCALE_TEXT(kVersionMustBeInFormReason, "Version must be in one of these forms")
OVRA_LOCALE_TEXT(kVersionsLabel, "Available Versions:")
OVRA_LOCALE_TEXT(kWindowTitle, "Update Available")

#undef OVRA_LOCALE_TEXT
}  // namespace OvraLocale
