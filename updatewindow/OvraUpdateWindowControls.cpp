// The window's property set and its controls, created in tab order with the
// texts looked up before each control's settings are applied.
#include "framework/ui/HTMLViewer.h"
#include "framework/ui/Label.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Timer.h"
#include "updater/HTTPSSocket.h"
#include "updater/OvraLocale.h"
#include "updater/ZipShell.h"
#include "updatewindow/OvraUpdateWindow.h"

namespace {
struct Geometry {
  int left, top, width, height;
  bool lockLeft, lockTop, lockRight, lockBottom;
};

template <class T>
std::shared_ptr<T> Place(Window& window, const std::string& name, const Geometry& g) {
  auto control = std::make_shared<T>();
  control->SetBounds(g.left, g.top, g.width, g.height);
  control->SetLocks(g.lockLeft, g.lockTop, g.lockRight, g.lockBottom);
  window.AddControl(name, control);
  return control;
}

std::shared_ptr<Label> PlaceLabel(Window& window, const std::string& name, const Geometry& g, const std::string& text,
                                  const std::string& font, double size, bool bold, Color color, bool multiline) {
  auto label = Place<Label>(window, name, g);
  label->Text(text);
  label->TextFont(font);
  label->TextSize(size);
  label->Bold(bold);
  label->TextColor(color);
  label->Multiline(multiline);
  label->TextAlign(Label::AlignLeft);
  label->Selectable(false);
  return label;
}

std::shared_ptr<PushButton> PlaceButton(Window& window, const std::string& name, const Geometry& g,
                                        const std::string& caption) {
  auto button = Place<PushButton>(window, name, g);
  button->Caption(caption);
  button->TextFont("System");
  button->TextSize(0);
  return button;
}
}  // namespace

void OvraUpdateWindow::Layout() {
  Title(OvraLocale::kWindowTitle());
  SetSize(660, 419);
  MinWidth(64);
  MinHeight(64);
  MaxWidth(32000);
  MaxHeight(32000);
  CloseButton = false;
  Resizeable = false;
  MaximizeButton = false;
  MinimizeButton = false;
  Placement = PlacementType::MainScreen;
  Visible(true);
}

void OvraUpdateWindow::CreateControls() {
  mNotes = Place<HTMLViewer>(*this, "hvNotes", {149, 107, 491, 213, true, true, true, true});
  mNotes->NewWindow = [this](HTMLViewer& viewer) { return hvNotes_NewWindow(viewer); };
  mNotes->CancelLoad = [this](HTMLViewer& viewer, const std::string& url) { return hvNotes_CancelLoad(viewer, url); };
  mNotes->Error = [this](HTMLViewer& viewer, int64_t number, const std::string& message) {
    hvNotes_Error(viewer, number, message);
  };

  mOK = PlaceButton(*this, "btnOK", {517, 369, 123, 20, false, false, true, true}, OvraLocale::kInstallButton());
  mOK->Default(true);
  mOK->Action = [this](PushButton& button) { btnOK_Action(button); };

  mCancel = PlaceButton(*this, "btnCancel", {517, 337, 123, 20, false, false, true, true},
                        OvraLocale::kRemindMeLaterButton());
  mCancel->Cancel(true);
  mCancel->Action = [this](PushButton& button) { btnCancel_Action(button); };

  mSkipVersion = PlaceButton(*this, "btnSkipVersion", {407, 337, 98, 20, false, false, true, true},
                             OvraLocale::kSkipVersionButton());
  mSkipVersion->Action = [this](PushButton& button) { btnSkipVersion_Action(button); };

  mMain = PlaceLabel(*this, "lblMain", {149, 14, 491, 20, true, true, true, false}, "Untitled", "Gill Sans", 14, true,
                     RGB(0, 0, 0), false);
  mSecondary = PlaceLabel(*this, "lblSecondary", {149, 39, 491, 42, true, true, true, false}, "Untitled", "Gill Sans",
                          12, false, RGB(0x80, 0x00, 0x40), true);
  mReleaseNotesLabel = PlaceLabel(*this, "Label1", {149, 85, 123, 20, true, true, false, false},
                                  OvraLocale::kReleaseNotesLabel(), "SmallSystem", 0, true, RGB(0, 0, 0xFF), false);
  mInstallMessage = PlaceLabel(*this, "lblInstallMessage", {149, 369, 334, 20, true, false, true, true},
                               OvraLocale::kDownloadingMessage(), "System", 0, false, RGB(0, 0, 0), true);
  mInstallMessage->Visible(false);

  mProgress = Place<ProgressBar>(*this, "pbProgress", {20, 369, 117, 20, true, false, false, true});
  mProgress->Maximum(0);
  mProgress->Value(0);
  mProgress->Visible(false);

  mSocket = std::make_unique<Ovra::HTTPSSocket>();
  mSocket->Secure = false;
  mSocket->ForceSecure = false;
  mSocket->ConnectionType = 3;
  mSocket->ReceiveProgress = [this](int64_t received, int64_t total, const std::string& data) {
    hsSocket_ReceiveProgress(received, total, data);
  };
  mSocket->DownloadComplete = [this](const std::string& url, int status, const std::shared_ptr<InternetHeaders>&,
                                     const FolderItemPtr& file) { hsSocket_DownloadComplete(url, status, file); };
  mSocket->Error = [this](int code) { hsSocket_Error(code); };

  mZipper = std::make_unique<Ovra::ZipShell>();
  mZipper->Mode = 1;
  mZipper->DecompressCompleted = [this](const FolderItemPtr& zipFile, const FolderItemPtr& toFolder) {
    shZipper_DecompressCompleted(zipFile, toFolder);
  };
  mZipper->Error = [this] { shZipper_Error(); };

  mNewWindow = Place<HTMLViewer>(*this, "hvNewWindow", {-121, -31, 85, 73, true, true, false, false});
  mNewWindow->Visible(false);
  mNewWindow->CancelLoad = [this](HTMLViewer& viewer, const std::string& url) {
    return hvNewWindow_CancelLoad(viewer, url);
  };

  mVersionsLabel = PlaceLabel(*this, "lblVersions", {20, 166, 117, 20, true, true, false, false},
                              OvraLocale::kVersionsLabel(), "SmallSystem", 0, true, RGB(0, 0, 0xFF), false);

  mUpdates = Place<PopupMenu>(*this, "pumUpdates", {20, 189, 117, 20, true, true, false, false});
  mUpdates->TextFont("System");
  mUpdates->TextSize(0);
  mUpdates->Change = [this](PopupMenu& menu) { pumUpdates_Change(menu); };

  mTimeout = std::make_unique<Timer>();
  mTimeout->Period(5000);
  mTimeout->Mode(Timer::ModeOff);
  mTimeout->Action = [this](Timer& timer) { tmrTimeout_Action(timer); };
}
