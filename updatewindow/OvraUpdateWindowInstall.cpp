// What the window does once an offer is on screen: the install sequence from
// the user's choice to the armed replacement (download with progress and a
// stall timer, MD5 test, unpacking, "Quit && Install"), skipping a version,
// cancelling, the error display and the clean-up at close.
//
// The download and the unpacking report back through events on the
// user-interface thread; a cancelled window ignores their late events by its
// stage.
#include <any>

#include "framework/core/DebugLog.h"
#include "framework/core/DialogService.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"
#include "framework/ui/Application.h"
#include "framework/ui/Label.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Timer.h"
#include "updater/BinaryInformation.h"
#include "updater/BundleCheck.h"
#include "updater/FileHelpers.h"
#include "updater/HTTPSSocket.h"
#include "updater/InitiaterSlot.h"
#include "updater/OvraLocale.h"
#include "updater/UpdateChecker.h"
#include "updater/UpdateInformation.h"
#include "updater/UpdateInitiater.h"
#include "updater/VersionNumbers.h"
#include "updater/ZipShell.h"
#include "updatewindow/OvraUpdateWindow.h"

namespace {

std::shared_ptr<Ovra::UpdateInformation> SelectedRecord(const PopupMenu& menu) {
  return std::any_cast<std::shared_ptr<Ovra::UpdateInformation>>(menu.RowTag(menu.ListIndex()));
}

void QuitApplication() {
  if (Application* application = Application::Instance()) application->Quit(0);
}

bool BeginsWith(const std::string& text, char c) { return !text.empty() && text.front() == c; }

}  // namespace

void OvraUpdateWindow::btnOK_Action(PushButton&) {
  if (CurrentStage == Stage::ChoosingUpdate) {
    SelectedUpdate = SelectedRecord(*mUpdates);
    if (SelectedUpdate->RequiresPayment) {
      MessageDialogContent dialog;
      dialog.Message = OvraLocale::kPaymentRequiredMessage();
      dialog.ActionButtonCaption = OvraLocale::kProceedButton();
      dialog.CancelButtonVisible = true;
      if (Dialogs().ShowMessageDialog(dialog) == MessageDialogButton::Cancel) return;
    }
    CurrentStage = Stage::InstallingUpdate;
    mOK->Enabled(false);
    mCancel->Caption(OvraLocale::kStopButton());
    mSkipVersion->Visible(false);
    mProgress->Visible(true);
    mInstallMessage->Visible(true);
    mUpdates->Enabled(false);
    if (Deref(Checker).DryRun()) {
      mInstallMessage->Text(OvraLocale::kDryRunMessage());
      return;
    }
    mInstallMessage->Text(OvraLocale::kDownloadingMessage());

    const Ovra::BinaryInformation& binary = Deref(SelectedUpdate->PlatformBinary());
    // The name comes from the record's URL, percent-decoded: it must not lead
    // out of the download folder.
    std::string fileName = binary.FileName();
    if (!Ovra::IsPlainFileName(fileName)) {
      ShowError("");
      return;
    }
    FolderItemPtr folder = Ovra::GetTemporaryFolder();
    DeleteOnCancel.push_back(folder);
    DownloadFile = folder->Child(fileName);
    DeleteOnClose.push_back(DownloadFile);
    std::string url = mSocket->GetRedirectAddress(binary.URL, 5, 5);
    mSocket->Get(url, DownloadFile);
    mTimeout->Reset();
    mTimeout->Mode(Timer::ModeSingle);
    return;
  }
  if (CurrentStage == Stage::AwaitingQuit) {
    // The unpacked bundle may have changed since it was checked; once the
    // application quits, no error can be shown any more and nothing would
    // start again.
    try {
      Ovra::CheckBundle(Deref(Initiater).ReplacementAppFolder, Initiater->ReplacementExecutableName);
    } catch (const RuntimeException&) {
      Initiater->Cancel();
      Initiater = nullptr;
      DeleteDownload();
      ShowError("");
      return;
    }
    Ovra::StartUpdate(Initiater);
    for (size_t i = WindowCount(); i-- > 0;) {
      std::shared_ptr<Window> window = WindowAt(i);
      if (window.get() != this) window->Show();
    }
    QuitApplication();
  }
  // Installing, showing an error or cancelled: the button is disabled.
}

void OvraUpdateWindow::hsSocket_ReceiveProgress(int64_t bytesReceived, int64_t totalBytes, const std::string&) {
  if (CurrentStage == Stage::Cancelled) return;
  // At most about 1000 to 1999 steps, within the bar's range.
  int64_t total = totalBytes, received = bytesReceived;
  if (total > 1000) {
    int64_t divisor = total / 1000;
    total /= divisor;
    received /= divisor;
  }
  mProgress->Maximum(total);
  mProgress->Value(received);
  mTimeout->Reset();
}

void OvraUpdateWindow::hsSocket_DownloadComplete(const std::string&, int status, const FolderItemPtr& file) {
  if (CurrentStage == Stage::Cancelled) return;
  mProgress->Maximum(-1);
  mProgress->Value(0);
  mTimeout->Mode(Timer::ModeOff);
  if (status != 200) {
    ShowError("");
    return;
  }
  const Ovra::BinaryInformation& binary = Deref(Deref(SelectedUpdate).PlatformBinary());
  std::string hash = Ovra::HashOfFile(file);
  // An unreadable file hashes to "", which must not pass for a record without hash.
  if (hash.empty() || !TextEquals(hash, binary.Hash)) {
    DebugLog(hash + " " + Deref(file).NativePath());
    DebugLog(binary.Hash);
    ShowError(OvraLocale::kBadDownloadMessage());
    return;
  }
  mInstallMessage->Text(OvraLocale::kProcessingFileMessage());
  FolderItemPtr folder = Deref(file->Parent()).Child("decompressed");
  DeleteOnCancel.push_back(folder);
  mZipper->Decompress(file, folder);
}

void OvraUpdateWindow::hsSocket_Error(int code) {
  if (mSocket->IsConnected()) mSocket->Disconnect();
  mTimeout->Mode(Timer::ModeOff);
  ShowError(OvraLocale::kGenericErrorMessage() + "  (" + std::to_string(code) + ")");
}

void OvraUpdateWindow::shZipper_DecompressCompleted(const FolderItemPtr& zipFile, const FolderItemPtr& toFolder) {
  try {
    if (zipFile) zipFile->Delete();
  } catch (const RuntimeException&) {
  }
  if (CurrentStage == Stage::Cancelled) return;
  if (!SelectedUpdate || !toFolder || toFolder->Count() == 0) {
    ShowError("");
    return;
  }
  // Hidden files and archive side folders ("__MACOSX") are passed over.
  FolderItemPtr application;
  for (const auto& item : toFolder->Children()) {
    std::string name = item->Name();
    if (!BeginsWith(name, '.') && !BeginsWith(name, '_')) {
      application = item;
      break;
    }
  }
  const Ovra::BinaryInformation& binary = Deref(SelectedUpdate->PlatformBinary());
  try {
    Ovra::CheckBundle(application, binary.ExecutableName);
  } catch (const RuntimeException&) {
    ShowError("");
    return;
  }
  Initiater = std::make_shared<Ovra::UpdateInitiater>();
  Initiater->ReplacementAppFolder = application;
  Initiater->ReplacementExecutableName = binary.ExecutableName;
  mOK->Enabled(true);
  mOK->Caption(OvraLocale::kQuitButton());
  mCancel->Visible(true);
  mCancel->Caption(OvraLocale::kCancelButton());
  mProgress->Visible(false);
  mInstallMessage->Text(OvraLocale::kReadyMessage());
  CurrentStage = Stage::AwaitingQuit;
}

void OvraUpdateWindow::shZipper_Error() {
  if (CurrentStage != Stage::Cancelled) ShowError("");
}

void OvraUpdateWindow::tmrTimeout_Action(Timer&) {
  if (mSocket->IsConnected()) mSocket->Disconnect();
  ShowError(OvraLocale::kTimedOutMessage());
}

void OvraUpdateWindow::ShowError(const std::string& message) {
  std::string text = Trim(message).empty() ? OvraLocale::kGenericErrorMessage() : message;
  mInstallMessage->Visible(true);
  mInstallMessage->Text(text);
  mProgress->Visible(false);
  mOK->Enabled(false);
  mCancel->Caption(OvraLocale::kTryLaterButton());
  mSkipVersion->Visible(false);
  CurrentStage = Stage::ShowingError;
}

void OvraUpdateWindow::btnSkipVersion_Action(PushButton&) {
  std::shared_ptr<Ovra::UpdateInformation> record = SelectedRecord(*mUpdates);
  const std::string& minimum = record->MinimumRequiredVersion;
  if (!minimum.empty() && Ovra::VersionToDouble(minimum) > Ovra::VersionToDouble(Ovra::AppVersionString())) {
    MsgBox(ReplaceAll(OvraLocale::kCannotSkipVersionsMessage(), "<<Version>>", minimum));
    return;
  }
  Deref(Checker).IgnoreVersion(record->Version);
  if (mUpdates->ListCount() == 1) {
    Ovra::CancelUpdate();
    Close();
    return;
  }
  mUpdates->RemoveRow(mUpdates->ListIndex());
  mUpdates->ListIndex(0);
}

void OvraUpdateWindow::btnCancel_Action(PushButton&) { Cancel(); }

void OvraUpdateWindow::Cancel() {
  CurrentStage = Stage::Cancelled;
  SelectedUpdate = nullptr;
  if (Initiater) {
    Initiater->Cancel();
    Initiater = nullptr;
  }
  Ovra::CancelUpdate();
  if (mSocket->IsConnected()) mSocket->Disconnect();
  if (mZipper->IsRunning()) mZipper->Close();
  mTimeout->Mode(Timer::ModeOff);
  if (Checker && Checker->QuitOnCancelIfRequired && !Checker->DryRun() &&
      Checker->Result() == Ovra::UpdateChecker::ResultType::RequiredUpdateOffered)
    QuitApplication();
  else
    Close();
}

void OvraUpdateWindow::DeleteDownload() {
  for (const auto& item : DeleteOnCancel) Ovra::DeleteRecursive(item);
}

void OvraUpdateWindow::Event_Close() {
  if (CurrentStage == Stage::Cancelled) DeleteDownload();
  for (const auto& item : DeleteOnClose) Ovra::DeleteRecursive(item);
}
