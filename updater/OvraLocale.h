#pragma once

#include <string>

// The updater's user-visible texts. Each asks the localisation service under
// the key "OvraLocale." + its name, with the English default; nothing is
// cached, so a translation takes effect at once. Placeholders such as
// "<<AppName>>" are replaced by the caller. language "" is the user's own.
namespace OvraLocale {
std::string kBadDownloadMessage(const std::string& language = "");
std::string kBinaryInfoInvalidReason(const std::string& language = "");
std::string kCancelButton(const std::string& language = "");
std::string kCannotSkipVersionsMessage(const std::string& language = "");
std::string kDownloadingMessage(const std::string& language = "");
std::string kDryRunMessage(const std::string& language = "");
std::string kErrorBadUpdateData(const std::string& language = "");
std::string kErrorIncorrectPacketMarker(const std::string& language = "");
std::string kErrorIncorrectPacketSignature(const std::string& language = "");
std::string kErrorNoUpdateData(const std::string& language = "");
std::string kErrorOccurredMessage(const std::string& language = "");
std::string kGenericErrorMessage(const std::string& language = "");
std::string kInstallButton(const std::string& language = "");
std::string kLaterButton(const std::string& language = "");
std::string kMainNotice(const std::string& language = "");
std::string kMissingAppNameReason(const std::string& language = "");
std::string kMissingReason(const std::string& language = "");
std::string kNoUpdateInfoMessage(const std::string& language = "");
std::string kPaymentRequiredMessage(const std::string& language = "");
std::string kProceedButton(const std::string& language = "");
std::string kProcessingFileMessage(const std::string& language = "");
std::string kQuitButton(const std::string& language = "");
std::string kReadyMessage(const std::string& language = "");
std::string kReleaseNotesLabel(const std::string& language = "");
std::string kRemindMeLaterButton(const std::string& language = "");
std::string kSecondaryNoticeMultiple(const std::string& language = "");
std::string kSecondaryNoticeOne(const std::string& language = "");
std::string kSkipVersionButton(const std::string& language = "");
std::string kStopButton(const std::string& language = "");
std::string kThisApplication(const std::string& language = "");
std::string kTimedOutMessage(const std::string& language = "");
std::string kTryAgainButton(const std::string& language = "");
std::string kTryLaterButton(const std::string& language = "");
std::string kVersionMustBeInFormReason(const std::string& language = "");
std::string kVersionsLabel(const std::string& language = "");
std::string kWindowTitle(const std::string& language = "");
}  // namespace OvraLocale
