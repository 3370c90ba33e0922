// What the window does once an offer is on screen: installing, skipping,
// cancelling. Only what the updater offers so far is done here: the download,
// unpacking and replacement steps are not wired yet, so Install and Skip
// Version change nothing and the socket, archive and timer events are ignored.
#include "framework/core/Text.h"
#include "framework/ui/Label.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Timer.h"
#include "updater/FileHelpers.h"
#include "updater/HTTPSSocket.h"
#include "updater/OvraLocale.h"
#include "updater/ZipShell.h"
#include "updatewindow/OvraUpdateWindow.h"

void OvraUpdateWindow::btnOK_Action(PushButton&) {}

void OvraUpdateWindow::btnCancel_Action(PushButton&) { Cancel(); }

void OvraUpdateWindow::btnSkipVersion_Action(PushButton&) {}

void OvraUpdateWindow::hsSocket_ReceiveProgress(int64_t, int64_t, const std::string&) {}

void OvraUpdateWindow::hsSocket_DownloadComplete(const std::string&, int, const FolderItemPtr&) {}

void OvraUpdateWindow::hsSocket_Error(int) {}

void OvraUpdateWindow::shZipper_DecompressCompleted(const FolderItemPtr&, const FolderItemPtr&) {}

void OvraUpdateWindow::shZipper_Error() {}

void OvraUpdateWindow::tmrTimeout_Action(Timer&) {}

void OvraUpdateWindow::Cancel() {
  CurrentStage = Stage::Cancelled;
  SelectedUpdate = nullptr;
  if (mSocket->IsConnected()) mSocket->Disconnect();
  if (mZipper->IsRunning()) mZipper->Close();
  mTimeout->Mode(Timer::ModeOff);
  Close();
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

void OvraUpdateWindow::Event_Close() {
  if (CurrentStage == Stage::Cancelled) {
    for (const auto& item : DeleteOnCancel) Ovra::DeleteRecursive(item);
  }
  for (const auto& item : DeleteOnClose) Ovra::DeleteRecursive(item);
}
