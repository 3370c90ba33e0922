/*
 * Drives the update window from the offer to the quit, against a local HTTP server that hands out
 * an archive made with the zip tool. Record describes an offer matching the current archive, Show
 * puts offers in the window, and pushing its buttons moves it through its stages until Settled
 * sees it ready or failed. The order matters: the archive must be final before Record hashes it,
 * and a listing of the temporary folder must be taken before the push that starts a download.
 * Tests about quitting run the application's event loop with a time limit.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <set>

#include "app/App.h"
#include "framework/core/ExecutableFile.h"
#include "framework/core/SpecialFolder.h"
#include "framework/core/Text.h"
#include "framework/ui/HTMLViewer.h"
#include "framework/ui/Label.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Timer.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Wait.h"
#include "tests/updatecheck/PacketFixture.h"
#include "updater/FileHelpers.h"
#include "updater/HTTPSSocket.h"
#include "updater/InitiaterSlot.h"
#include "updater/UpdateChecker.h"
#include "updater/UpdateInformation.h"
#include "updater/UpdateInitiater.h"
#include "updatewindow/OvraUpdateWindow.h"

using Stage = OvraUpdateWindow::Stage;
namespace fs = std::filesystem;

namespace {

// A set compares equal whatever order the folder lists its items in, so listings from before and
// after a step can be compared directly.
std::set<std::string> Names(const FolderItemPtr& folder) {
  std::set<std::string> names;
  for (const auto& item : folder->Children()) names.insert(item->Name());
  return names;
}

// A zip archive of the given top-level entries, made under staging by the zip
// tool as a maker would: a path ending in "/" is a folder, any other a file,
// executable in a MacOS folder.
std::string MakeArchive(const TempDir& staging, const std::vector<std::string>& paths,
                        const std::vector<std::string>& top) {
  for (const auto& path : paths) {
    fs::path full = fs::path(staging.Path()) / path;
    if (path.back() == '/') {
      fs::create_directories(full);
    } else {
      fs::create_directories(full.parent_path());
      WriteFile(FolderItem::FromPath(full.string()), "#!/bin/sh\n");
      // The window refuses a bundle whose executable lacks the execute bit, so the bit has to be
      // set before zip records it.
      if (full.parent_path().filename() == "MacOS") fs::permissions(full, fs::perms(0755));
    }
  }
  fs::remove(fs::path(staging.Path()) / "archive.zip");  // zip would add to it
  QProcess zip;
  zip.setWorkingDirectory(QString::fromStdString(staging.Path()));
  // -r takes in the folders' contents and -y stores links as links. Only the entries in top are
  // packed, so other items an earlier call left in staging stay out.
  QStringList arguments = {"-qry", "archive.zip"};
  for (const auto& entry : top) arguments << QString::fromStdString(entry);
  zip.start("zip", arguments);
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void. After a failure the function goes on and returns what it can read.
  EXPECT_TRUE(zip.waitForFinished(30000));
  EXPECT_EQ(zip.exitCode(), 0);
  return ReadFile(staging.Child("archive.zip"));
}

// A download that never sends a byte.
HttpResponse NeverAnswer() {
  HttpResponse response;
  response.neverAnswer = true;
  return response;
}

// Runs the event loop with action posted first. A loop still running after
// ms ends with 99. The timers are this call's own: a stale one would end the
// event loop of a later test.
int RunApplication(App& app, int ms, const std::function<void()>& action) {
  QTimer start, stop;
  start.setSingleShot(true);
  stop.setSingleShot(true);
  QObject::connect(&start, &QTimer::timeout, action);
  QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  // A time-out of 0 fires once the loop is running. The action must not run sooner: a request to
  // exit made before the loop has started would have no effect, and the loop would go on until it
  // ends with 99.
  start.start(0);
  stop.start(ms);
  return app.Run();
}

// The helper hashes a file, so the bytes are written to one first.
std::string Md5(const TempDir& dir, const std::string& bytes) {
  return Ovra::HashOfFile(WriteFile(dir.Child("hashed"), bytes));
}

class InstallSequence : public testing::Test {
 protected:
  void SetUp() override {
    archive = MakeArchive(staging, {"Vantrel.app/Contents/MacOS/Vantrel", "Vantrel.app/Contents/Resources/"},
                          {"Vantrel.app"});
  }
  void TearDown() override {
    // An armed replacement must never run against the test executable.
    if (auto window = Window()) {
      // Covers an update that is ready but not armed; CancelUpdate below covers one that was
      // armed, whether or not the window still knows it.
      if (window->Initiater) window->Initiater->Cancel();
    }
    Ovra::CancelUpdate();
    CloseAllWindows();
  }

  std::shared_ptr<Ovra::UpdateInformation> Record(const std::string& version, const std::string& file = "Vantrel.zip") {
    auto record = std::make_shared<Ovra::UpdateInformation>();
    record->AppName = "Vantrel";
    record->Version = version;
    record->LinuxBinary = std::make_shared<Ovra::BinaryInformation>(true);
    record->LinuxBinary->URL = server.Url("/downloads/" + file);
    // Hashes the archive as it is now. A test that replaces the archive afterwards has to set the
    // hash again, as the "not an archive" case does, or the download counts as corrupted.
    record->LinuxBinary->Hash = Md5(dir, archive);
    record->LinuxBinary->ExecutableName = "Vantrel";
    return record;
  }
  std::shared_ptr<OvraUpdateWindow> Show(std::vector<std::shared_ptr<Ovra::UpdateInformation>> offers) {
    auto window = OvraUpdateWindow::Instance();
    window->ChooseUpdate(checker, std::move(offers));
    return window;
  }
  // Finds the update window among the framework's windows without creating one; null when there is
  // none. Inside the fixture this name hides the framework's class, which therefore has to be
  // written ::Window.
  static std::shared_ptr<OvraUpdateWindow> Window() {
    for (size_t i = 0; i < WindowCount(); ++i)
      if (auto window = std::dynamic_pointer_cast<OvraUpdateWindow>(WindowAt(i))) return window;
    return nullptr;
  }
  // True for success and for failure, so that a failed run ends the wait at once; the test then
  // asserts which of the two it got. Cancelled does not count as settled.
  bool Settled(const OvraUpdateWindow& window) const {
    return window.CurrentStage == Stage::AwaitingQuit || window.CurrentStage == Stage::ShowingError;
  }
  // Leaves out the HEAD request that goes ahead of a download, so 1 means that the transfer itself
  // was asked for.
  size_t Downloads() const {
    size_t count = 0;
    for (const auto& request : server.Requests()) count += request.method == "GET";
    return count;
  }

  // Members are built in this order and destroyed in reverse: the checker needs dir, and the
  // server, declared last, goes before the archive and the download function that its handler
  // uses.
  TempDir dir, staging;
  std::unique_ptr<App> app = std::make_unique<App>();
  std::shared_ptr<Ovra::UpdateChecker> checker = std::make_shared<Ovra::UpdateChecker>(dir.Folder());
  std::string archive;
  // The answer to a download; the header request before it always succeeds.
  std::function<HttpResponse()> download = [this] { return HttpResponse::Text(200, archive); };
  // download is looked up at each request, so a test may replace it after the server has started.
  LocalHttpServer server{[this](const HttpRequest& request) {
    return request.method == "HEAD" ? HttpResponse::Text(200, "") : download();
  }};
};

}  // namespace

TEST_F(InstallSequence, DownloadsVerifiesUnpacksAndQuitsToInstall) {
  // Hidden files and archive side folders ahead of the application are passed over.
  archive = MakeArchive(staging, {".DS_Store", "_MACOSX/junk", "Vantrel.app/Contents/MacOS/Vantrel"},
                        {".DS_Store", "_MACOSX", "Vantrel.app"});
  auto record = Record("1.2");
  record->LinuxBinary->Hash = Uppercase(record->LinuxBinary->Hash);  // letter case does not matter
  auto window = Show({record});
  // Listed before the push, because the download folder appears in the temporary folder
  // afterwards; the last check of this test expects exactly one entry more.
  auto before = Names(SpecialFolder::Temporary());
  window->btnOK().Push();

  // The checks up to the wait look at what the push itself set, before the download has had time
  // to finish.
  EXPECT_EQ(window->CurrentStage, Stage::InstallingUpdate);
  EXPECT_EQ(window->SelectedUpdate, record);
  EXPECT_FALSE(window->btnOK().Enabled());
  EXPECT_EQ(window->btnCancel().Caption(), "Stop");
  EXPECT_FALSE(window->btnSkipVersion().Visible());
  EXPECT_TRUE(window->pbProgress().Visible());
  EXPECT_TRUE(window->lblInstallMessage().Visible());
  EXPECT_EQ(window->lblInstallMessage().Text(), "Downloading...");
  EXPECT_FALSE(window->pumUpdates().Enabled());
  EXPECT_EQ(window->tmrTimeout().Mode(), Timer::ModeSingle);
  ASSERT_TRUE(window->DownloadFile);
  EXPECT_EQ(window->DownloadFile->Name(), "Vantrel.zip");

  ASSERT_TRUE(WaitUntil([&] { return Settled(*window); })) << window->lblInstallMessage().Text();
  ASSERT_EQ(window->CurrentStage, Stage::AwaitingQuit) << window->lblInstallMessage().Text();
  EXPECT_TRUE(window->btnOK().Enabled());
  // In a Qt caption && shows as one ampersand, while a single & marks the shortcut letter.
  EXPECT_EQ(window->btnOK().Caption(), "Quit && Install");
  EXPECT_TRUE(window->btnCancel().Visible());
  EXPECT_EQ(window->btnCancel().Caption(), "&Cancel");
  EXPECT_FALSE(window->pbProgress().Visible());
  EXPECT_EQ(window->lblInstallMessage().Text(), "Ready to install");
  EXPECT_EQ(window->tmrTimeout().Mode(), Timer::ModeOff);
  EXPECT_FALSE(window->DownloadFile->Exists()) << "the archive goes once unpacked";
  auto initiater = window->Initiater;
  // The archive is unpacked into "decompressed" beside it, within the same download folder, so
  // removing that one folder clears the archive and the application together.
  ASSERT_TRUE(initiater);
  EXPECT_EQ(initiater->ReplacementAppFolder->NativePath(),
            window->DownloadFile->Parent()->Child("decompressed")->Child("Vantrel.app")->NativePath());
  EXPECT_EQ(initiater->ReplacementExecutableName, "Vantrel");

  // "Quit && Install" arms the replacement and quits with 0.
  auto other = std::make_shared<::Window>();
  // Open but hidden, so that the test can tell whether quitting brings the other windows back.
  other->Visible(false);
  other->Open();
  bool otherShown = false;
  EXPECT_EQ(RunApplication(*app, 5000,
                           [&] {
                             window->btnOK().Push();
                             // Read within the action, straight after the push: by the time the
                             // loop has ended, quitting may have closed the window.
                             otherShown = other->WindowWidget()->isVisible();
                           }),
            0);
  EXPECT_EQ(app->UpdateInitiater, initiater);
  EXPECT_TRUE(otherShown) << "the other windows are shown";
  EXPECT_FALSE(window->IsOpen());
  // Closing at quit keeps the unpacked application for the script.
  EXPECT_TRUE(initiater->ReplacementAppFolder->Exists());
  EXPECT_EQ(Names(SpecialFolder::Temporary()).size(), before.size() + 1);
}

TEST_F(InstallSequence, CancellingAReadyUpdateDisarmsItAndDeletesTheDownload) {
  auto window = Show({Record("1.2")});
  auto before = Names(SpecialFolder::Temporary());
  window->btnOK().Push();
  ASSERT_TRUE(WaitUntil([&] { return Settled(*window); }));
  ASSERT_EQ(window->CurrentStage, Stage::AwaitingQuit);
  // Kept here because the window drops its own pointer when it is cancelled, and the object must
  // outlive that for the next checks.
  auto initiater = window->Initiater;
  // Arms the replacement as "Quit && Install" does but without quitting, so that Cancel has
  // something to disarm. Disarming shows in two places: the initiater loses its folder and the
  // application its pointer.
  Ovra::StartUpdate(initiater);
  window->btnCancel().Push();
  EXPECT_EQ(initiater->ReplacementAppFolder, nullptr);
  EXPECT_EQ(window->Initiater, nullptr);
  EXPECT_EQ(app->UpdateInitiater, nullptr);
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(Names(SpecialFolder::Temporary()), before);
}

// Once the application has quit, no error can be shown and nothing would start
// again: a bundle that no longer passes when "Quit && Install" is pressed is
// shown as the error, and the application runs on without the download.
TEST_F(InstallSequence, ABundleChangedBeforeQuitIsShownAsTheErrorAndNothingQuits) {
  struct Case {
    std::string name;
    std::function<void(const FolderItemPtr& bundle)> change;
  } cases[] = {
      {"execute bit taken",
       [](const FolderItemPtr& bundle) {
         // 0644 leaves the file in its place with its content and takes only the execute bits, so
         // a check for existence would not notice the change.
         bundle->Child("Contents")->Child("MacOS")->Child("Vantrel")->SetPermissions(0644);
       }},
      {"executable replaced by a link",
       [](const FolderItemPtr& bundle) {
         fs::path executable = bundle->Path() / "Contents" / "MacOS" / "Vantrel";
         fs::remove(executable);
         // The target is an executable that exists, so a check that followed the link would accept
         // it; being a link has to be reason enough to refuse.
         fs::create_symlink("/bin/sh", executable);
       }},
      {"bundle gone", [](const FolderItemPtr& bundle) { fs::remove_all(bundle->Path()); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework calls SetUp once per test, so the loop calls it again to rebuild the
    // archive for each case. The application, checker, server and folders carry over from one case
    // to the next.
    SetUp();
    auto window = Show({Record("1.2")});
    auto before = Names(SpecialFolder::Temporary());
    window->btnOK().Push();
    ASSERT_TRUE(WaitUntil([&] { return Settled(*window); }));
    ASSERT_EQ(window->CurrentStage, Stage::AwaitingQuit) << window->lblInstallMessage().Text();
    auto initiater = window->Initiater;
    c.change(initiater->ReplacementAppFolder);
    Stage stage{};
    std::string message, cancelCaption;
    // Both start at the value that fails the checks below, so an action that never ran could not
    // pass for a good result.
    bool okEnabled = true, left = true;
    // The loop ends with 99 unless the application quits.
    EXPECT_EQ(RunApplication(*app, 1500,
                             [&] {
                               window->btnOK().Push();
                               // The state is copied right after the push and compared once the
                               // loop has ended. This ties the error, and the removal of the
                               // download, to the push itself and not to something that happens
                               // later in the loop.
                               stage = window->CurrentStage;
                               message = window->lblInstallMessage().Text();
                               cancelCaption = window->btnCancel().Caption();
                               okEnabled = window->btnOK().Enabled();
                               left = Names(SpecialFolder::Temporary()) != before;
                             }),
              99)
        << "the application quit";
    EXPECT_EQ(stage, Stage::ShowingError);
    EXPECT_EQ(message, "An error has occurred.");
    EXPECT_EQ(cancelCaption, "Try Later");
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(app->UpdateInitiater, nullptr) << "nothing armed";
    EXPECT_EQ(initiater->ReplacementAppFolder, nullptr) << "disarmed";
    EXPECT_EQ(window->Initiater, nullptr);
    EXPECT_FALSE(left) << "the download folder is removed at once";
    ReleaseClosedWindows();
  }
}

TEST_F(InstallSequence, FailuresEndInTryLater) {
  struct Case {
    std::string name;
    std::function<void(Ovra::UpdateInformation&)> prepare;
    std::string message;
    bool logsHashes = false;  // the computed hash with the file's path, then the expected one
  } cases[] = {
      {"status 404", [&](auto&) { download = [] { return HttpResponse::Text(404, "gone"); }; },
       "An error has occurred."},
      {"wrong MD5", [&](auto& r) { r.LinuxBinary->Hash = "0123456789abcdef0123456789abcdef"; },
       "The downloaded file appears to be corrupted.", true},
      {"no record hash", [&](auto& r) { r.LinuxBinary->Hash = ""; }, "The downloaded file appears to be corrupted."},
      {"connection failure", [&](auto& r) { r.LinuxBinary->URL = "http://127.0.0.1:1/Vantrel.zip"; },
       "An error has occurred.  (102)"},
      {"not an archive",
       [&](auto& r) {
         // The hash is set to match the new bytes, so the check for corruption passes and the
         // failure comes from unpacking. With the old hash this would merely repeat the "wrong
         // MD5" case.
         archive = "no zip at all";
         r.LinuxBinary->Hash = Md5(dir, archive);
       },
       "An error has occurred."},
      {"nothing to install",
       [&](auto& r) {
         // Both entries are of the kind that is passed over in the search for the application, so
         // the archive unpacks but leaves nothing to install.
         archive = MakeArchive(staging, {"_MACOSX/x", ".hidden"}, {"_MACOSX", ".hidden"});
         r.LinuxBinary->Hash = Md5(dir, archive);
       },
       "An error has occurred."},
      {"executable missing", [&](auto& r) { r.LinuxBinary->ExecutableName = "Other"; }, "An error has occurred."},
      {"executable outside the bundle", [&](auto& r) { r.LinuxBinary->ExecutableName = "../../../../../../bin/sh"; },
       "An error has occurred."},
      {"file name leading out of the download folder",
       [&](auto& r) { r.LinuxBinary->URL = server.Url("/downloads/..%2F..%2Fevil.zip"); }, "An error has occurred."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The 404 case replaces this function, so the default is put back before each case; otherwise
    // the cases after it would get a 404 as well.
    download = [this] { return HttpResponse::Text(200, archive); };
    auto record = Record("1.2");
    // Runs after Record, because it overwrites single fields of a valid offer: each case then
    // differs from a working update in one respect.
    c.prepare(*record);
    auto window = Show({record});
    auto before = Names(SpecialFolder::Temporary());
    testing::internal::CaptureStderr();
    window->btnOK().Push();
    bool settled = WaitUntil([&] { return Settled(*window); });
    // Fetched before the assertion, so the capture is ended even when the wait has failed and the
    // test returns early.
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(settled);
    EXPECT_EQ(window->CurrentStage, Stage::ShowingError);
    EXPECT_EQ(window->lblInstallMessage().Text(), c.message);
    if (c.logsHashes) {
      std::string lines =
          Md5(dir, archive) + " " + window->DownloadFile->NativePath() + "\n" + record->LinuxBinary->Hash + "\n";
      EXPECT_NE(log.find(lines), std::string::npos) << log;
    }
    EXPECT_TRUE(window->lblInstallMessage().Visible());
    EXPECT_FALSE(window->pbProgress().Visible());
    EXPECT_FALSE(window->btnOK().Enabled());
    EXPECT_EQ(window->btnCancel().Caption(), "Try Later");
    EXPECT_FALSE(window->btnSkipVersion().Visible());
    EXPECT_EQ(window->Initiater, nullptr);
    window->btnCancel().Push();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(Names(SpecialFolder::Temporary()), before) << "nothing of the download is left";
    EXPECT_FALSE(fs::exists(fs::path(SpecialFolder::Temporary()->NativePath()).parent_path() / "evil.zip"));
    ReleaseClosedWindows();
  }
}

TEST_F(InstallSequence, ADownloadWithoutProgressForFiveSecondsTimesOut) {
  download = NeverAnswer;
  auto window = Show({Record("1.2")});
  // Read before the push that starts the timer, so the measured span contains the whole time-out
  // and cannot come out too short.
  auto pressed = std::chrono::steady_clock::now();
  window->btnOK().Push();
  // The limit is well above the five seconds, so a slow machine does not turn a late time-out into
  // a failure.
  ASSERT_TRUE(WaitUntil([&] { return Settled(*window); }, 15000));
  // Never before the five seconds are up (a loaded machine only makes it later).
  EXPECT_GE(std::chrono::steady_clock::now() - pressed, std::chrono::seconds(5));
  EXPECT_EQ(window->lblInstallMessage().Text(), "The operation has timed out.");
  // Timing out must also drop the connection, since the server would otherwise keep it waiting.
  EXPECT_FALSE(window->hsSocket().IsConnected());
}

TEST_F(InstallSequence, EveryProgressRestartsTheStallTimer) {
  // Four pieces, one every 1.5 seconds: six seconds in all, but never five
  // without progress, with room to spare on a loaded machine.
  download = [this] {
    HttpResponse response = HttpResponse::Text(200, archive);
    // Adding 1 after the division makes four pieces enough: 1003 bytes give a size of 251, that is
    // three pieces of 251 and one of 250. With 250 the last 3 bytes would need a fifth piece.
    response.chunkSize = archive.size() / 4 + 1;
    response.chunkDelayMs = 1500;
    return response;
  };
  auto window = Show({Record("1.2")});
  window->btnOK().Push();
  ASSERT_TRUE(WaitUntil([&] { return Settled(*window); }, 20000));
  EXPECT_EQ(window->CurrentStage, Stage::AwaitingQuit) << window->lblInstallMessage().Text();
}

TEST_F(InstallSequence, ProgressIsScaledToAtMostAThousandSteps) {
  auto window = Show({Record("1.2")});
  // Set by hand, so progress is accepted without a download; a cancelled window ignores it, as the
  // next test shows.
  window->CurrentStage = Stage::InstallingUpdate;
  // The expected values fit a whole-number divisor of total / 1000, at least 1. 1999 gives 1 and
  // stays as it is, though above 1000; 2500000 gives 2500, so 1250000 received shows as 500 of
  // 1000.
  struct Case {
    int64_t received, total, value, maximum;
  } cases[] = {
      {500, 800, 500, 800},         {1000, 1000, 1000, 1000},      {1500, 1999, 1500, 1999},
      {500000, 1000000, 500, 1000}, {1250000, 2500000, 500, 1000},
  };
  for (const auto& c : cases) {
    window->hsSocket_ReceiveProgress(c.received, c.total, "");
    EXPECT_EQ(window->pbProgress().Maximum(), c.maximum) << c.total;
    EXPECT_EQ(window->pbProgress().Value(), c.value) << c.total;
  }
}

TEST_F(InstallSequence, CancelDuringTheDownloadLeavesNothingAndIgnoresLateEvents) {
  download = NeverAnswer;
  auto window = Show({Record("1.2")});
  auto before = Names(SpecialFolder::Temporary());
  window->btnOK().Push();
  // Waits until the server has seen the GET, so that "Stop" meets a running transfer and not the
  // HEAD request before it.
  ASSERT_TRUE(WaitUntil([&] { return Downloads() == 1; }));
  window->btnCancel().Push();  // "Stop"
  EXPECT_EQ(window->CurrentStage, Stage::Cancelled);
  EXPECT_EQ(window->SelectedUpdate, nullptr);
  EXPECT_FALSE(window->hsSocket().IsConnected());
  EXPECT_EQ(window->tmrTimeout().Mode(), Timer::ModeOff);
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(Names(SpecialFolder::Temporary()), before);

  // The handlers are called directly, like events that were already on their way when the user
  // stopped. Had this progress been taken, the bar's maximum would now be 20 and not 0.
  window->hsSocket_ReceiveProgress(10, 20, "");
  window->hsSocket_DownloadComplete("", 200, dir.Child("late.zip"));
  window->shZipper_Error();
  EXPECT_EQ(window->pbProgress().Maximum(), 0);
  EXPECT_EQ(window->CurrentStage, Stage::Cancelled);
  // A late unpacking still deletes its archive.
  FolderItemPtr late = WriteFile(dir.Child("late.zip"), "x");
  window->shZipper_DecompressCompleted(late, dir.Folder());
  EXPECT_FALSE(late->Exists());
  EXPECT_EQ(window->Initiater, nullptr);
}

TEST_F(InstallSequence, SkippingVersions) {
  // One of several: that row goes and the first remaining one is shown.
  auto window = Show({Record("1.2"), Record("1.3")});
  window->btnSkipVersion().Push();
  ASSERT_EQ(window->pumUpdates().ListCount(), 1);
  EXPECT_EQ(window->pumUpdates().List(0), "1.2");
  EXPECT_EQ(window->pumUpdates().ListIndex(), 0);
  EXPECT_TRUE(window->IsOpen());

  // A version the user must update to cannot be skipped.
  auto required = Record("1.4");
  required->MinimumRequiredVersion = "1.4";
  // Fills the same window again. The new offers replace the old rows, so the count below is 1 and
  // not 2.
  window->ChooseUpdate(checker, {required});
  window->btnSkipVersion().Push();
  EXPECT_EQ(TestDialogs().messages,
            std::vector<std::string>{"You cannot skip versions until you have updated to version 1.4 or beyond."});
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(window->pumUpdates().ListCount(), 1);

  // The only one: the window closes and any armed replacement is cancelled.
  auto armed = std::make_shared<Ovra::UpdateInitiater>();
  armed->ReplacementAppFolder = dir.Folder();
  // Armed without any download, to show that skipping the last offer also cancels a replacement
  // that this window did not prepare.
  Ovra::StartUpdate(armed);
  window->ChooseUpdate(checker, {Record("1.5")});
  window->btnSkipVersion().Push();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(armed->ReplacementAppFolder, nullptr);
  EXPECT_EQ(app->UpdateInitiater, nullptr);
  EXPECT_EQ(window->CurrentStage, Stage::ChoosingUpdate);

  // The skip list is written when the checker is destroyed. The window was given the checker and
  // may still hold it, so the window is released before the fixture's own pointer is reset.
  window.reset();
  ReleaseClosedWindows();
  checker.reset();  // saves the skip list
  // 1.4 is absent because skipping it was refused; the other two are there in the order they were
  // skipped.
  EXPECT_EQ(ReadFile(dir.Child("Ovra_Preferences")), R"({"IgnoreVersionsPref":["1.3","1.5"]})");
}

TEST_F(InstallSequence, PaymentQuestionDeclinedChangesNothing) {
  auto record = Record("1.2");
  record->RequiresPayment = true;
  auto window = Show({record});
  // The answer is queued before the push, since the question is asked and answered while the push
  // is being handled.
  TestDialogs().dialogAnswers.push_back(MessageDialogButton::Cancel);
  window->btnOK().Push();
  ASSERT_EQ(TestDialogs().dialogs.size(), 1u);
  const MessageDialogContent& question = TestDialogs().dialogs[0];
  EXPECT_EQ(question.Message, "This update is not free and will require payment. Proceed anyway?");
  EXPECT_EQ(question.ActionButtonCaption, "Proceed");
  EXPECT_TRUE(question.CancelButtonVisible);
  EXPECT_EQ(question.CancelButtonCaption, "Cancel");
  EXPECT_EQ(window->CurrentStage, Stage::ChoosingUpdate);
  // Declining returns to the choice with the record still selected and the button enabled, so the
  // same push can be made again.
  EXPECT_EQ(window->SelectedUpdate, record);
  EXPECT_TRUE(window->btnOK().Enabled());
  EXPECT_EQ(Downloads(), 0u);

  // The question comes up again at the second push, so it needs an answer of its own; this one
  // lets the download start.
  TestDialogs().dialogAnswers.push_back(MessageDialogButton::Action);
  window->btnOK().Push();
  EXPECT_EQ(window->CurrentStage, Stage::InstallingUpdate);
  ASSERT_TRUE(WaitUntil([&] { return Settled(*window); }));
  EXPECT_EQ(window->CurrentStage, Stage::AwaitingQuit);
}

// The check itself opens the window here, with its result and dry-run flag.
class CheckedInstallSequence : public InstallSequence {
 protected:
  void SetUp() override {
    InstallSequence::SetUp();
    std::filesystem::create_directories(bundle.Path() + "/Vantrel.app/Contents/MacOS");
    // From here on the framework takes this file for the running executable, so the checker sees
    // an application laid out as a bundle and not the test program.
    OverrideExecutableFile(WriteFile(bundle.Child("Vantrel.app/Contents/MacOS/Vantrel"), ""));
  }
  void TearDown() override {
    // The override is not part of the fixture and would last into later tests, so it is taken back
    // first.
    OverrideExecutableFile(nullptr);
    InstallSequence::TearDown();
  }
  // The checker's answer as JSON, offering 99.0 with the hash of the current archive. A minimum of
  // 99.0, equal to the version offered, makes the update a required one.
  std::string Body(const std::string& minimum) {
    return R"([{"AppName": "Vantrel", "Version": "99.0", "MinimumRequiredVersion": ")" + minimum +
           R"(", "LinuxBinary": {"URL": ")" + server.Url("/downloads/Vantrel.zip") + R"(", "Hash": ")" +
           Md5(dir, archive) + R"(", "ExecutableName": "Vantrel"}}])";
  }
  TempDir bundle;
};

TEST_F(CheckedInstallSequence, ADryRunDownloadsNothing) {
  // The answer is passed in directly, so the check needs neither a signature nor the server, and
  // the window it opens is marked as a dry run.
  checker->TestUpdate(Body(""));
  auto window = Window();
  ASSERT_TRUE(window);
  window->btnOK().Push();
  EXPECT_EQ(window->CurrentStage, Stage::InstallingUpdate);
  EXPECT_EQ(window->lblInstallMessage().Text(), "(Dry run, not really installing)");
  EXPECT_FALSE(window->btnOK().Enabled());
  EXPECT_EQ(window->btnCancel().Caption(), "Stop");
  EXPECT_EQ(window->DownloadFile, nullptr);
  // Counts requests of any kind: not even the HEAD request ahead of a download may be sent.
  EXPECT_EQ(server.Requests().size(), 0u);
  window->btnCancel().Push();
  EXPECT_FALSE(window->IsOpen());
}

TEST_F(CheckedInstallSequence, CancellingARequiredUpdateQuits) {
  std::string packet;
  // Replaces the fixture's handler for all requests. packet is captured by reference, so each case
  // below changes what is served by assigning to it.
  server.SetHandler([&](const HttpRequest& request) {
    if (request.target == "/packet") return HttpResponse::Text(200, packet);
    return HttpResponse::Text(200, archive);
  });
  checker->UpdateURL = server.Url("/packet");
  checker->ServerPublicRSAKey = DevPublicKeyHex();
  struct Case {
    bool quitOnCancel;
    int exitCode;  // 99: the loop ran on, the window only closed
  } cases[] = {{true, 0}, {false, 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quitOnCancel);
    packet = SignedPacket(Body("99.0"));
    checker->QuitOnCancelIfRequired = c.quitOnCancel;
    // The result and the window are there as soon as the call returns, so no wait is needed before
    // they are checked.
    checker->Execute();
    ASSERT_EQ(checker->Result(), Ovra::UpdateChecker::ResultType::RequiredUpdateOffered);
    auto window = Window();
    ASSERT_TRUE(window);
    // Cancel closes the window in both cases. With the option set the application also quits,
    // giving 0; otherwise the loop runs on until the limit ends it with 99.
    EXPECT_EQ(RunApplication(*app, 1000, [&] { window->btnCancel().Push(); }), c.exitCode);
    EXPECT_FALSE(window->IsOpen());
    ReleaseClosedWindows();
  }
}

TEST_F(InstallSequence, OnlyWebAndMailLinksOpenInTheBrowser) {
  auto record = Record("1.2");
  // The order matters: the first three are the ones that may open, and the expectation takes just
  // those from the front. The second has its scheme in capitals, which must make no difference.
  std::vector<std::string> links = {"https://example.com/a", "HTTP://example.com/b", "mailto:team@example.com",
                                    "file:///etc/passwd",    "javascript:alert(1)",  "ftp://example.com/c"};
  // The notes have to be complete before Show, which displays them. Each link asks for a new
  // window, the kind that would leave the viewer.
  for (const auto& link : links) record->ReleaseNotes += "<a target=\"_blank\" href=\"" + link + "\">x</a>";
  auto window = Show({record});
  for (const auto& link : links) window->hvNotes().ClickLink(link);
  EXPECT_EQ(TestDialogs().urls, std::vector<std::string>(links.begin(), links.begin() + 3));
}
