#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/FolderItem.h"
#include "framework/ui/Window.h"

class HTMLViewer;
class Label;
class Picture;
class PopupMenu;
class ProgressBar;
class PushButton;
class Timer;

namespace Ovra {
class HTTPSSocket;
class UpdateChecker;
class UpdateInformation;
class UpdateInitiater;
class UpdateOfferPresenter;
class ZipShell;

// The update window as the update check's presenter; the application
// installs it at start.
std::unique_ptr<UpdateOfferPresenter> MakeUpdateWindowPresenter();
}  // namespace Ovra

// The single window that offers the updates the update check found: the
// versions newest first in a popup, for the selected one a headline, a
// secondary notice, the release notes and a faded picture, and the install,
// remind-me-later and skip buttons. Reached through Instance(); it holds the
// checker (and so its preferences) until it is released.
//
// Release notes never navigate inside the window: their first load goes
// ahead, every later one is cancelled, and a link that asks for a new window
// opens in the user's browser when it is a web or mail address.
class OvraUpdateWindow : public Window {
 public:
  enum class Stage : int64_t {
    ChoosingUpdate = 0,
    InstallingUpdate = 1,
    AwaitingQuit = 2,
    ShowingError = 3,
    Cancelled = 4
  };

  OvraUpdateWindow();
  ~OvraUpdateWindow() override;

  // The open update window, or a new one, opened and shown.
  static std::shared_ptr<OvraUpdateWindow> Instance();

  // The name used in the headline; "this application" while none is set.
  std::string AppName() const;
  void AppName(const std::string& value);
  std::shared_ptr<Picture> BackgroundImage() const { return mBackgroundImage; }
  void BackgroundImage(std::shared_ptr<Picture> picture);  // repaints

  std::shared_ptr<Ovra::UpdateChecker> Checker;
  Stage CurrentStage = Stage::ChoosingUpdate;
  std::vector<FolderItemPtr> DeleteOnCancel;
  std::vector<FolderItemPtr> DeleteOnClose;
  FolderItemPtr DownloadFile;
  std::shared_ptr<Ovra::UpdateInitiater> Initiater;
  bool Loading = false;
  std::shared_ptr<Ovra::UpdateInformation> SelectedUpdate;

  HTMLViewer& hvNotes() const { return *mNotes; }
  PushButton& btnOK() const { return *mOK; }
  PushButton& btnCancel() const { return *mCancel; }
  PushButton& btnSkipVersion() const { return *mSkipVersion; }
  Label& lblMain() const { return *mMain; }
  Label& lblSecondary() const { return *mSecondary; }
  Label& Label1() const { return *mReleaseNotesLabel; }
  Label& lblInstallMessage() const { return *mInstallMessage; }
  ProgressBar& pbProgress() const { return *mProgress; }
  Ovra::HTTPSSocket& hsSocket() const { return *mSocket; }
  Ovra::ZipShell& shZipper() const { return *mZipper; }
  HTMLViewer& hvNewWindow() const { return *mNewWindow; }
  Label& lblVersions() const { return *mVersionsLabel; }
  PopupMenu& pumUpdates() const { return *mUpdates; }
  Timer& tmrTimeout() const { return *mTimeout; }

  // Fills the window with an offer of at least one record.
  void ChooseUpdate(const std::shared_ptr<Ovra::UpdateChecker>& checker,
                    std::vector<std::shared_ptr<Ovra::UpdateInformation>> updates);
  void DisplayVersionInfo(const std::shared_ptr<Ovra::UpdateInformation>& info);
  // The window is never modal.
  void ShowModal() {}
  void ShowModalWithin(Window&) {}

  void Cancel();
  void ShowError(const std::string& message);

  // Control handlers.
  HTMLViewer* hvNotes_NewWindow(HTMLViewer& viewer);
  bool hvNotes_CancelLoad(HTMLViewer& viewer, const std::string& url);
  void hvNotes_Error(HTMLViewer& viewer, int64_t errorNumber, const std::string& message);
  void btnOK_Action(PushButton& button);
  void btnCancel_Action(PushButton& button);
  void btnSkipVersion_Action(PushButton& button);
  void hsSocket_ReceiveProgress(int64_t bytesReceived, int64_t totalBytes, const std::string& newData);
  void hsSocket_DownloadComplete(const std::string& url, int status, const FolderItemPtr& file);
  void hsSocket_Error(int code);
  void shZipper_DecompressCompleted(const FolderItemPtr& zipFile, const FolderItemPtr& toFolder);
  void shZipper_Error();
  bool hvNewWindow_CancelLoad(HTMLViewer& viewer, const std::string& url);
  void pumUpdates_Change(PopupMenu& menu);
  void tmrTimeout_Action(Timer& timer);

 protected:
  void Event_Open() override {}
  void Event_Close() override;
  void Event_Paint(Graphics& g) override;

 private:
  void Layout();
  void CreateControls();
  // The download folder and the unpacked files, as after a cancel.
  void DeleteDownload();

  std::string mAppName;
  std::shared_ptr<Picture> mBackgroundImage;

  std::shared_ptr<HTMLViewer> mNotes;
  std::shared_ptr<PushButton> mOK;
  std::shared_ptr<PushButton> mCancel;
  std::shared_ptr<PushButton> mSkipVersion;
  std::shared_ptr<Label> mMain;
  std::shared_ptr<Label> mSecondary;
  std::shared_ptr<Label> mReleaseNotesLabel;
  std::shared_ptr<Label> mInstallMessage;
  std::shared_ptr<ProgressBar> mProgress;
  std::unique_ptr<Ovra::HTTPSSocket> mSocket;
  std::unique_ptr<Ovra::ZipShell> mZipper;
  std::shared_ptr<HTMLViewer> mNewWindow;
  std::shared_ptr<Label> mVersionsLabel;
  std::shared_ptr<PopupMenu> mUpdates;
  std::unique_ptr<Timer> mTimeout;
};
