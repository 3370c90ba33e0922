/*
 * Drives the update window through its controls, using hand-made offers, and compares what it
 * shows, paints and reports. Show in the fixture passes the offers to the one shared window, and
 * TearDown closes all windows so that none is left for the next test. The painting test replays
 * Draw into a recorder and compares the calls, and the link test reads the addresses the scripted
 * dialogs collected. The last test does without Show: a checker fed with JSON has to open the
 * window itself.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTextBrowser>
#include <filesystem>

#include "framework/core/ExecutableFile.h"
#include "framework/image/Picture.h"
#include "framework/json/JSONItem.h"
#include "framework/ui/HTMLViewer.h"
#include "framework/ui/Label.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Timer.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RecordingGraphics.h"
#include "tests/support/ScriptedDialogs.h"
#include "updater/UpdateChecker.h"
#include "updater/UpdateInformation.h"
#include "updater/UpdateOfferPresenter.h"
#include "updater/VersionNumbers.h"
#include "updatewindow/OvraUpdateWindow.h"

using Ovra::UpdateInformation;

namespace {
// Sets three fields and leaves the rest of the record at its defaults, which is enough for
// display. Offer("1.2") gives a Vantrel offer with one line of notes.
std::shared_ptr<UpdateInformation> Offer(const std::string& version, const std::string& appName = "Vantrel",
                                         const std::string& notes = "<p>Faster dumps.</p>") {
  auto record = std::make_shared<UpdateInformation>();
  record->Version = version;
  record->AppName = appName;
  record->ReleaseNotes = notes;
  return record;
}

class UpdateWindow : public testing::Test {
 protected:
  // Declared before the checker, whose initialiser calls dir.Folder(): members are built in the
  // order of declaration and destroyed in reverse.
  TempDir dir;
  std::shared_ptr<Ovra::UpdateChecker> checker = std::make_shared<Ovra::UpdateChecker>(dir.Folder());

  // Runs before the fixture's members are destroyed, so the windows close while the folder and the
  // fixture's checker still exist.
  void TearDown() override { CloseAllWindows(); }

  std::shared_ptr<OvraUpdateWindow> Show(std::vector<std::shared_ptr<UpdateInformation>> offers) {
    auto window = OvraUpdateWindow::Instance();
    window->ChooseUpdate(checker, std::move(offers));
    return window;
  }
  // Collects the captions in menu order, so that a single comparison covers both the number of
  // rows and their order.
  static std::vector<std::string> Rows(const PopupMenu& menu) {
    std::vector<std::string> rows;
    for (int i = 0; i < menu.ListCount(); ++i) rows.push_back(menu.List(i));
    return rows;
  }
};
}  // namespace

TEST_F(UpdateWindow, OneOfferHidesTheVersionList) {
  auto window = Show({Offer("1.2")});
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(window->Title(), "Update Available");
  EXPECT_EQ(window->Width(), 660);
  EXPECT_EQ(window->Height(), 419);
  EXPECT_EQ(window->Checker, checker);
  EXPECT_FALSE(window->pumUpdates().Visible());
  EXPECT_FALSE(window->lblVersions().Visible());
  EXPECT_EQ(window->lblMain().Text(), "A new version of Vantrel is available!");
  // Built from AppVersionString instead of a literal, so the expectation holds whatever version
  // the test program reports.
  EXPECT_EQ(window->lblSecondary().Text(),
            "You have version " + Ovra::AppVersionString() + ". Would you like to install version 1.2?");
  EXPECT_EQ(window->hvNotes().PlainText(), "Faster dumps.");
  EXPECT_EQ(window->btnOK().Caption(), "Install Update");
  EXPECT_TRUE(window->btnOK().Default());
  EXPECT_EQ(window->btnCancel().Caption(), "Remind Me Later");
  EXPECT_TRUE(window->btnCancel().Cancel());
  EXPECT_EQ(window->btnSkipVersion().Caption(), "Skip Version");
  EXPECT_EQ(window->Label1().Text(), "Release Notes:");
  EXPECT_FALSE(window->lblInstallMessage().Visible());
  EXPECT_EQ(window->lblInstallMessage().Text(), "Downloading...");
  EXPECT_FALSE(window->pbProgress().Visible());
  EXPECT_EQ(window->tmrTimeout().Mode(), Timer::ModeOff);
  EXPECT_EQ(window->tmrTimeout().Period(), 5000);
  EXPECT_EQ(window->CurrentStage, OvraUpdateWindow::Stage::ChoosingUpdate);
  // Displaying an offer is not choosing it: the selection is still null while the stage is
  // ChoosingUpdate.
  EXPECT_EQ(window->SelectedUpdate, nullptr);
  EXPECT_EQ(window->hvNotes().Left(), 149);
  EXPECT_EQ(window->hvNotes().Top(), 107);
  EXPECT_EQ(window->btnSkipVersion().Left(), 407);
  EXPECT_FALSE(window->hvNewWindow().Visible());
}

TEST_F(UpdateWindow, SeveralOffersNewestFirst) {
  // The order handed in differs from the one expected, and so does plain text order: compared as
  // text, "1.2b4" ranks above "1.2.5" because "b" sorts after ".". Only a comparison by version
  // gives 1.3, 1.2.5, 1.2b4.
  auto b4 = Offer("1.2b4"), v13 = Offer("1.3"), v125 = Offer("1.2.5");
  auto window = Show({b4, v13, v125});
  auto& menu = window->pumUpdates();
  EXPECT_TRUE(menu.Visible());
  EXPECT_EQ(Rows(menu), (std::vector<std::string>{"1.3", "1.2.5", "1.2b4"}));
  EXPECT_EQ(menu.ListIndex(), 0);
  // The tag holds the same shared record that was passed in, not a copy. any_cast needs exactly
  // this pointer type and throws for another.
  EXPECT_EQ(std::any_cast<std::shared_ptr<UpdateInformation>>(menu.RowTag(2)), b4);
  EXPECT_EQ(window->lblSecondary().Text(),
            "You have version " + Ovra::AppVersionString() + " and there are multiple updates available. Install one?");

  // Another row shows its own record, with its first load allowed again.
  v125->AppName = "";
  v125->ReleaseNotes = "<p>Fixes.</p>";
  // The record was changed after Show, so the new texts appear only if the row shares it and the
  // selection reads it again. The empty name also brings up the "this application" wording.
  menu.ListIndex(1);
  EXPECT_EQ(window->lblMain().Text(), "A new version of this application is available!");
  EXPECT_EQ(window->hvNotes().PlainText(), "Fixes.");
}

TEST_F(UpdateWindow, EmptyNotesShowInBold) {
  auto window = Show({Offer("1.2", "Vantrel", "")});
  EXPECT_EQ(window->hvNotes().PlainText(), "NO UPDATE INFORMATION");
  auto* browser = qobject_cast<QTextBrowser*>(window->hvNotes().Widget());
  ASSERT_TRUE(browser);
  // PlainText drops the formatting, so the bold weight, 700, is looked up in the HTML that Qt
  // produces.
  EXPECT_NE(browser->toHtml().indexOf("font-weight:700"), -1);
}

TEST_F(UpdateWindow, LinksNeverNavigateAndNewWindowsGoToTheBrowser) {
  auto window = Show({Offer("1.2", "Vantrel",
                            R"(<p>Notes</p><a href="file:///etc/hostname">here</a>)"
                            R"(<a target="_blank" href="https://example.com/news">news</a>)")});
  // The page must still show the notes after the click, and no address may reach the browser. The
  // two links stand side by side in the HTML, hence "herenews".
  window->hvNotes().ClickLink("file:///etc/hostname");
  EXPECT_EQ(window->hvNotes().PlainText(), "Notes\nherenews");
  EXPECT_TRUE(TestDialogs().urls.empty());
  window->hvNotes().ClickLink("https://example.com/news");
  EXPECT_EQ(TestDialogs().urls, std::vector<std::string>{"https://example.com/news"});
  EXPECT_EQ(window->hvNewWindow().PlainText(), "");
}

TEST_F(UpdateWindow, PaintsTheFadedPictureAndTheFrame) {
  auto window = Show({Offer("1.2")});
  RecordingGraphics plain(660, 419);
  window->Draw(plain);
  // Without a picture the frame is the only call. Its corner at 148, 106 lies one pixel outside
  // the notes viewer at 149, 107. ASSERT stops the test before calls[0] is read from an empty
  // list.
  ASSERT_EQ(plain.calls.size(), 1u);
  EXPECT_EQ(plain.calls[0].op, "DrawRect");
  EXPECT_EQ(plain.calls[0].x, 148);
  EXPECT_EQ(plain.calls[0].y, 106);
  EXPECT_EQ(plain.calls[0].width, 493);
  EXPECT_EQ(plain.calls[0].height, 215);
  EXPECT_EQ(plain.calls[0].color, RGB(0, 0, 0));

  // Opaque red with a single clear pixel at 0, 0, so that one image shows both how the fade treats
  // solid areas and how it treats transparent ones.
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(QColor(255, 0, 0));
  image.setPixelColor(0, 0, QColor(0, 0, 0, 0));
  checker->DefaultImage = std::make_shared<Picture>(image);
  checker->DefaultUseTransparency = true;
  // The picture was set after Show, so the details are displayed again to make the background from
  // it.
  window->DisplayVersionInfo(Offer("1.2"));
  auto faded = window->BackgroundImage();
  ASSERT_TRUE(faded);
  // Half of 255 is about 128; the tolerance of 2 allows for rounding.
  EXPECT_NEAR(faded->Image().pixelColor(5, 5).alpha(), 128, 2);
  EXPECT_EQ(faded->Image().pixelColor(0, 0).alpha(), 0);  // transparent areas kept
  RecordingGraphics g(660, 419);
  window->Draw(g);
  ASSERT_EQ(g.calls.size(), 2u);
  EXPECT_EQ(g.calls[0].op, "DrawPicture");
  EXPECT_EQ(g.calls[0].width, 148);
  EXPECT_EQ(g.calls[0].height, 148);
  EXPECT_EQ(g.calls[0].x2, 40);  // the whole source
  EXPECT_EQ(g.calls[0].y2, 20);

  // With transparency off, the clear pixel is faded like the others and ends near 128 instead of
  // 0.
  checker->DefaultUseTransparency = false;
  window->DisplayVersionInfo(Offer("1.2"));
  EXPECT_NEAR(window->BackgroundImage()->Image().pixelColor(0, 0).alpha(), 128, 2);
}

TEST_F(UpdateWindow, RemindMeLaterClosesTheWindow) {
  auto window = Show({Offer("1.2")});
  // Even with a null presenter set, UpdateOffers must answer, and must know of the window that
  // Show opened.
  Ovra::SetUpdateOfferPresenter(nullptr);
  EXPECT_TRUE(Ovra::UpdateOffers().IsUpdateWindowOpen());
  EXPECT_EQ(OvraUpdateWindow::Instance(), window);  // one window only
  window->btnCancel().Push();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(window->CurrentStage, OvraUpdateWindow::Stage::Cancelled);
  EXPECT_FALSE(Ovra::UpdateOffers().IsUpdateWindowOpen());
}

TEST_F(UpdateWindow, TheCheckOpensTheWindowWhichKeepsTheChecker) {
  TempDir bundle;
  std::filesystem::create_directories(bundle.Path() + "/Vantrel.app/Contents/MacOS");
  // An empty file in a bundle layout stands in as the running executable until the override is
  // taken back below.
  OverrideExecutableFile(WriteFile(bundle.Child("Vantrel.app/Contents/MacOS/Vantrel"), ""));
  Ovra::SetUpdateOfferPresenter(nullptr);
  // Watches the checker without owning it, so the test can tell who keeps it alive.
  std::weak_ptr<Ovra::UpdateChecker> held;
  {
    auto check = std::make_shared<Ovra::UpdateChecker>(dir.Folder());
    held = check;
    check->TestUpdate(R"([{"Version": "1.2", "AppName": "Vantrel",
                           "LinuxBinary": {"URL": "http://127.0.0.1:1/a.zip", "Hash": "h", "ExecutableName": "V"}}])");
    EXPECT_EQ(check->Result(), Ovra::UpdateChecker::ResultType::UpdateOffered);
    check->IgnoreVersion("1.1");
  }
  OverrideExecutableFile(nullptr);
  // The local check is gone by now, so the checker lives on through the window.
  auto window = OvraUpdateWindow::Instance();
  EXPECT_EQ(window->Checker, held.lock());
  EXPECT_EQ(window->pumUpdates().List(0), "1.2");
  // The test's own reference has to go first: it would keep the window, and with it the checker,
  // alive past CloseAllWindows.
  window.reset();
  CloseAllWindows();
  EXPECT_TRUE(held.expired());
  EXPECT_EQ(ReadFile(dir.Child("Ovra_Preferences")), R"({"IgnoreVersionsPref":["1.1"]})");
}
