#include "updater/UpdateChecker.h"

#include <algorithm>

#include "framework/core/DialogService.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Exceptions.h"
#include "framework/core/StagedFile.h"
#include "framework/core/Streams.h"
#include "framework/core/Text.h"
#include "framework/crypto/Hex.h"
#include "framework/crypto/RSAVerifySignature.h"
#include "framework/json/JSONItem.h"
#include "framework/regex/RegEx.h"
#include "updater/FileHelpers.h"
#include "updater/HTTPSSocket.h"
#include "updater/OvraException.h"
#include "updater/OvraLocale.h"
#include "updater/UpdateInformation.h"
#include "updater/UpdateOfferPresenter.h"
#include "updater/VersionNumbers.h"

namespace Ovra {

namespace {
const char* const kPreferencesFileName = "Ovra_Preferences";
const char* const kSkipListKey = "IgnoreVersionsPref";
const char* const kPacketMarker = "OVRA ";
}  // namespace

UpdateChecker::UpdateChecker(const FolderItemPtr& preferencesFolder)
    : PrefFile(Deref(preferencesFolder).Child(kPreferencesFileName)) {
  LoadPrefs();
}

UpdateChecker::~UpdateChecker() {
  try {
    SavePrefs();
  } catch (const std::exception&) {
    // A destructor must not throw; the skip list is kept as it was on disk.
  }
}

bool UpdateChecker::UpdateWindowIsOpen() const { return UpdateOffers().IsUpdateWindowOpen(); }

void UpdateChecker::Execute() {
  if (UpdateWindowIsOpen()) {
    mResult = ResultType::WindowAlreadyOpen;
    return;
  }
  if (!OSIsSupported()) {
    mResult = ResultType::PlatformNotSupported;
    return;
  }
  // Not running from a bundle counts as not writable: there is nothing to replace.
  FolderItemPtr bundle = TrueExecutableFile();
  FolderItemPtr bundleParent = bundle ? bundle->Parent() : nullptr;
  if (!bundleParent || !bundleParent->IsWriteable() || !IsWriteableRecursive(bundle)) {
    mResult = ResultType::AppFolderNotWritable;
    return;
  }
  mDryRun = false;
  if (Trim(UpdateURL).empty())
    throw OvraException(OvraException::kErrorMissingUpdateURL(), "Ovra.UpdateChecker.Execute");

  std::string url = UpdateURL;
  if (AllowRedirection) url = HTTPSSocket().GetRedirectAddress(url, 5, 5);

  while (true) {
    HTTPSSocket socket;
    socket.MaximumReplyBytes = kMaximumPacketBytes;
    std::string reply = socket.Get(url, 5);
    if (socket.HTTPStatusCode() == 404) {
      mResult = ResultType::NoUpdate;
      return;
    }
    if (reply.empty()) {
      if (!HandleError(OvraLocale::kErrorNoUpdateData())) return;
    } else {
      std::string signatureLine, body;
      SeparatePacket(reply, signatureLine, body);
      if (signatureLine.compare(0, 5, kPacketMarker) != 0) {
        if (!HandleError(OvraLocale::kErrorIncorrectPacketMarker())) return;
      } else {
        // A signature that is no hexadecimal text decodes to nothing and fails.
        std::string signature = DecodeHex(signatureLine.substr(5)).value_or("");
        if (!RSAVerifySignature(body, signature, ServerPublicRSAKey)) {
          if (!HandleError(OvraLocale::kErrorIncorrectPacketSignature())) return;
        } else if (ProcessUpdateData(body)) {
          return;
        }
      }
    }
    YieldToEventLoop();
  }
}

void UpdateChecker::SeparatePacket(const std::string& packet, std::string& signatureLine, std::string& body) {
  static RegEx parts(R"(\A([^\r\n]*)\R([\s\S]*)\z)");
  if (auto match = parts.Search(packet)) {
    signatureLine = match->SubExpressionString(1);
    body = match->SubExpressionString(2);
  } else {
    signatureLine = packet;
    body.clear();
  }
}

bool UpdateChecker::ProcessUpdateData(const std::string& data) {
  mResult = ResultType::NoUpdate;
  std::vector<std::shared_ptr<UpdateInformation>> offered;
  bool anyRequired = false;
  try {
    JSONItem j(data);
    if (!j.IsArray()) throw TypeMismatchException("The update data is no array.");
    double current = DryRun() ? -1 : VersionToDouble(AppVersionString());
    for (size_t index = 0; index < j.Count(); ++index) {
      JSONItem element = j.ChildAt(index);
      if (!element.IsObject()) throw TypeMismatchException("An update record is no object.");
      auto record = std::make_shared<UpdateInformation>(element);
      bool fits =
          record->PlatformBinary() && record->StageCode() >= AllowedStage && record->VersionAsDouble() > current;
      if (fits) {
        bool required =
            !record->MinimumRequiredVersion.empty() && VersionToDouble(record->MinimumRequiredVersion) > current;
        if (required) {
          anyRequired = true;
          offered.push_back(record);
        } else if (HonorIgnored && std::find(IgnoreVersionsPref.begin(), IgnoreVersionsPref.end(), record->Version) !=
                                       IgnoreVersionsPref.end()) {
          mResult = ResultType::OnlyIgnoredUpdates;
        } else {
          offered.push_back(record);
        }
      }
      YieldToEventLoop();
    }
  } catch (const RuntimeException&) {
    bool retry = HandleError(OvraLocale::kErrorBadUpdateData());
    return !retry;
  }
  if (!offered.empty()) {
    mResult = anyRequired ? ResultType::RequiredUpdateOffered : ResultType::UpdateOffered;
    if (IsAllowed(InteractionUpdateWindow)) UpdateOffers().ChooseUpdate(shared_from_this(), offered);
  }
  return true;
}

bool UpdateChecker::HandleError(const std::string& msg) {
  bool retry = false;
  if (IsAllowed(InteractionErrorDialog)) {
    MessageDialogContent dialog;
    dialog.ActionButtonVisible = true;
    dialog.ActionButtonCaption = OvraLocale::kTryAgainButton();
    dialog.CancelButtonVisible = true;
    dialog.CancelButtonCaption = OvraLocale::kLaterButton();
    dialog.AlternateActionButtonVisible = false;
    dialog.Message = OvraLocale::kErrorOccurredMessage();
    dialog.Explanation = msg;
    retry = Dialogs().ShowMessageDialog(dialog) == MessageDialogButton::Action;
  }
  if (!retry) mResult = ResultType::CheckFailed;
  return retry;
}

bool UpdateChecker::IsAllowed(int64_t flag) const {
  if (flag == 0) return AllowedInteraction == 0;
  return (static_cast<int64_t>(AllowedInteraction) & flag) == flag;
}

void UpdateChecker::TestUpdate(const std::string& data) {
  if (UpdateWindowIsOpen()) {
    mResult = ResultType::WindowAlreadyOpen;
    return;
  }
  mDryRun = true;
  while (!ProcessUpdateData(data)) YieldToEventLoop();
}

void UpdateChecker::IgnoreVersion(const std::string& version) {
  if (version.empty()) return;
  if (std::find(IgnoreVersionsPref.begin(), IgnoreVersionsPref.end(), version) != IgnoreVersionsPref.end()) return;
  IgnoreVersionsPref.push_back(version);
}

void UpdateChecker::LoadPrefs() {
  if (!PrefFile->Exists()) return;
  // A damaged file is no reason to fail the check: the skip list starts
  // empty, and the file is written anew when the checker is released.
  try {
    JSONItem prefs(TextInputStream::Open(PrefFile)->ReadAll());
    if (prefs.IsObject() && prefs.HasName(kSkipListKey) && prefs.Value(kSkipListKey).type == JSONValue::Type::Array)
      IgnoreVersionsPref = JSONToStringArray(prefs.Child(kSkipListKey));
  } catch (const RuntimeException&) {
    IgnoreVersionsPref.clear();
  }
}

void UpdateChecker::SavePrefs() {
  JSONItem prefs;
  prefs.SetChild(kSkipListKey, StringArrayToJSON(IgnoreVersionsPref));
  // Staged and renamed into place: a crash never leaves half a file.
  StagedFile file(PrefFile);
  file.Write(prefs.ToString());
  file.Commit();
}

std::vector<std::string> UpdateChecker::JSONToStringArray(const JSONItem& j) {
  std::vector<std::string> values;
  values.reserve(j.Count());
  for (size_t i = 0; i < j.Count(); ++i) {
    values.push_back(j.StringAt(i));
    YieldToEventLoop();
  }
  return values;
}

JSONItem UpdateChecker::StringArrayToJSON(const std::vector<std::string>& values) {
  JSONItem j = JSONItem::NewArray();
  for (const auto& value : values) {
    j.Append(value);
    YieldToEventLoop();
  }
  return j;
}

}  // namespace Ovra
