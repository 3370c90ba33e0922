#include "updatewindow/OvraUpdateWindow.h"

#include <algorithm>
#include <numeric>

#include "framework/core/DialogService.h"
#include "framework/core/SpecialFolder.h"
#include "framework/core/Text.h"
#include "framework/image/Picture.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/HTMLViewer.h"
#include "framework/ui/Label.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Timer.h"
#include "updater/HTTPSSocket.h"
#include "updater/OvraLocale.h"
#include "updater/UpdateChecker.h"
#include "updater/UpdateInformation.h"
#include "updater/UpdateInitiater.h"
#include "updater/UpdateOfferPresenter.h"
#include "updater/VersionNumbers.h"
#include "updater/ZipShell.h"

namespace {
// The one temporary file the release notes of every update window go
// through, for the whole run; deleted at the end.
class NotesFile {
 public:
  const FolderItemPtr& Get() {
    if (!mFile) mFile = GetTemporaryFolderItem();
    return mFile;
  }
  ~NotesFile() {
    if (mFile && mFile->Exists()) ::remove(mFile->NativePath().c_str());
  }

 private:
  FolderItemPtr mFile;
};
NotesFile gNotesFile;

// The update window as the update check's presenter.
class UpdateWindowPresenter : public Ovra::UpdateOfferPresenter {
 public:
  bool IsUpdateWindowOpen() override {
    for (size_t i = 0; i < WindowCount(); ++i) {
      if (std::dynamic_pointer_cast<OvraUpdateWindow>(WindowAt(i))) return true;
    }
    return false;
  }
  void ChooseUpdate(const std::shared_ptr<Ovra::UpdateChecker>& checker,
                    const std::vector<std::shared_ptr<Ovra::UpdateInformation>>& updates) override {
    OvraUpdateWindow::Instance()->ChooseUpdate(checker, updates);
  }
};
}  // namespace

std::unique_ptr<Ovra::UpdateOfferPresenter> Ovra::MakeUpdateWindowPresenter() {
  return std::make_unique<UpdateWindowPresenter>();
}

OvraUpdateWindow::OvraUpdateWindow() {
  Layout();
  CreateControls();
}

OvraUpdateWindow::~OvraUpdateWindow() = default;

std::shared_ptr<OvraUpdateWindow> OvraUpdateWindow::Instance() { return ImplicitInstance<OvraUpdateWindow>(); }

std::string OvraUpdateWindow::AppName() const { return mAppName.empty() ? OvraLocale::kThisApplication() : mAppName; }

void OvraUpdateWindow::AppName(const std::string& value) { mAppName = value; }

void OvraUpdateWindow::BackgroundImage(std::shared_ptr<Picture> picture) {
  mBackgroundImage = std::move(picture);
  Refresh();
}

void OvraUpdateWindow::ChooseUpdate(const std::shared_ptr<Ovra::UpdateChecker>& checker,
                                    std::vector<std::shared_ptr<Ovra::UpdateInformation>> updates) {
  Checker = checker;
  SelectedUpdate = nullptr;
  // Newest first; records of equal versions keep the server's order.
  std::stable_sort(updates.begin(), updates.end(),
                   [](const auto& a, const auto& b) { return a->VersionAsDouble() > b->VersionAsDouble(); });
  mUpdates->DeleteAllRows();
  for (const auto& update : updates) mUpdates->AddRow(update->Version, update);
  mUpdates->ListIndex(0);
  if (updates.size() == 1) {
    mVersionsLabel->Visible(false);
    mUpdates->Visible(false);
  }
}

void OvraUpdateWindow::pumUpdates_Change(PopupMenu& menu) {
  if (menu.ListIndex() == -1) {
    if (menu.ListCount() > 0) menu.ListIndex(0);
    return;
  }
  DisplayVersionInfo(std::any_cast<std::shared_ptr<Ovra::UpdateInformation>>(menu.RowTag(menu.ListIndex())));
}

void OvraUpdateWindow::DisplayVersionInfo(const std::shared_ptr<Ovra::UpdateInformation>& info) {
  Loading = true;
  AppName(info->AppName);
  std::string secondary = mUpdates->ListCount() == 1
                              ? ReplaceAll(OvraLocale::kSecondaryNoticeOne(), "<<NewVersion>>", info->Version)
                              : OvraLocale::kSecondaryNoticeMultiple();
  mMain->Text(ReplaceAll(OvraLocale::kMainNotice(), "<<AppName>>", AppName()));
  mSecondary->Text(ReplaceAll(secondary, "<<ThisVersion>>", Ovra::AppVersionString()));

  std::shared_ptr<Picture> picture = info->Image();
  bool transparency = info->UseTransparency;
  if (!picture && Checker) {
    picture = Checker->DefaultImage;
    transparency = Checker->DefaultUseTransparency;
  }
  BackgroundImage(picture ? picture->Faded(0.5, transparency) : nullptr);

  std::string notes = info->ReleaseNotes;
  if (notes.empty()) notes = "<b>" + OvraLocale::kNoUpdateInfoMessage() + "</b>";
  mNotes->LoadPage(notes, gNotesFile.Get());
}

void OvraUpdateWindow::Event_Paint(Graphics& g) {
  if (mBackgroundImage)
    g.DrawPicture(*mBackgroundImage, 0, 0, 148, 148, 0, 0, mBackgroundImage->Width(), mBackgroundImage->Height());
  g.ForeColor = RGB(0, 0, 0);
  g.DrawRect(mNotes->Left() - 1, mNotes->Top() - 1, mNotes->Width() + 2, mNotes->Height() + 2);
}

bool OvraUpdateWindow::hvNotes_CancelLoad(HTMLViewer&, const std::string&) {
  // The notes' own first load goes ahead; a clicked link never navigates.
  bool cancel = !Loading;
  Loading = false;
  return cancel;
}

HTMLViewer* OvraUpdateWindow::hvNotes_NewWindow(HTMLViewer&) { return mNewWindow.get(); }

void OvraUpdateWindow::hvNotes_Error(HTMLViewer&, int64_t, const std::string&) {}

bool OvraUpdateWindow::hvNewWindow_CancelLoad(HTMLViewer&, const std::string& url) {
  // Only web and mail addresses go to the browser: a file or script address
  // in the notes must not make the desktop open a local program.
  std::string scheme = Lowercase(Trim(url.substr(0, url.find(':'))));
  if (url.find(':') != std::string::npos && (scheme == "http" || scheme == "https" || scheme == "mailto"))
    Dialogs().ShowURL(url);
  return true;
}
