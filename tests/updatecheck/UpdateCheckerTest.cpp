/*
 * Runs complete update checks against a local HTTP server and a temporary application bundle, then
 * reads the outcome from the checker's result code, the recorded offers and the scripted dialogs.
 * The server looks at reply and status at each request, so a test sets them before Execute.
 * Packets are signed with the development key whose public half NewChecker hands to the checker. A
 * checker writes its preferences when it is released, so tests that read the file let go of the
 * checker first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/core/ExecutableFile.h"
#include "framework/core/SpecialFolder.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/updatecheck/PacketFixture.h"
#include "updater/OvraCheck.h"
#include "updater/OvraException.h"
#include "updater/UpdateChecker.h"

using Ovra::UpdateChecker;
using Result = UpdateChecker::ResultType;

namespace {
const std::string kPath = "/vantrel/UpdateInformation.html";

// A laid-out application bundle as the running program, a local update
// server answering with `reply`, and a recording update window.
class UpdateCheck : public testing::Test {
 protected:
  TempDir dir;
  PresenterScope presenter;
  std::string reply = SignedPacket("[]");
  int status = 200;
  // Declared after reply and status, which the handler reads: members are built in order and
  // destroyed in reverse, so both exist for as long as the server does.
  LocalHttpServer server{[this](const HttpRequest& request) {
    if (request.target != kPath) return HttpResponse::Text(404, "not here");
    return HttpResponse::Text(status, reply);
  }};

  void SetUp() override {
    std::filesystem::create_directories(dir.Path() + "/apps/Vantrel.app/Contents/MacOS");
    // An empty file will do for the program; what counts is its place inside an .app folder.
    OverrideExecutableFile(WriteFile(dir.Child("apps/Vantrel.app/Contents/MacOS/Vantrel"), ""));
    std::filesystem::create_directories(dir.Path() + "/prefs");
  }
  // The override is global and would otherwise go on pointing into this test's temporary folder.
  void TearDown() override { OverrideExecutableFile(nullptr); }

  std::shared_ptr<UpdateChecker> NewChecker() {
    auto checker = std::make_shared<UpdateChecker>(dir.Child("prefs"));
    checker->ServerPublicRSAKey = DevPublicKeyHex();
    checker->UpdateURL = server.Url(kPath);
    return checker;
  }
  FolderItemPtr PrefFile() const { return dir.Child("prefs")->Child("Ovra_Preferences"); }
  void WritePrefs(const std::string& text) const { WriteFile(PrefFile(), text); }
  // Only the latest offer counts; an empty list means that the presenter was not called or got no
  // versions.
  std::vector<std::string> Offered() const {
    return presenter->offers.empty() ? std::vector<std::string>{} : presenter->offers.back().versions;
  }
};

std::string Array(const std::vector<std::string>& records) {
  std::string text = "[";
  for (size_t i = 0; i < records.size(); ++i) text += (i ? ", " : "") + records[i];
  return text + "]";
}
}  // namespace

TEST_F(UpdateCheck, OffersNewerVersionsForThisPlatformInServerOrder) {
  // The running version is 1.0, so 0.9 and 1.0 itself are not newer, and 1.1 has only a mac
  // binary. That leaves 1.2 and the beta 1.3b2, in the order the server sent them.
  reply = SignedPacket(Array({Record("1.2"), Record("0.9"), Record("1.0"), Record("1.1", "mac"), Record("1.3b2")}));
  auto checker = NewChecker();
  checker->Execute();
  EXPECT_EQ(checker->Result(), Result::UpdateOffered);
  ASSERT_EQ(presenter->offers.size(), 1u);
  EXPECT_EQ(presenter->offers[0].checker, checker);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"1.2", "1.3b2"}));
  EXPECT_FALSE(checker->DryRun());
  EXPECT_TRUE(TestDialogs().dialogs.empty());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
}

TEST_F(UpdateCheck, ResultCodesOfTheOffer) {
  struct Case {
    const char* what;
    std::string body;
    // Text of the preferences file; empty means there is no file.
    std::string prefs;
    bool honorIgnored;
    // The lowest release stage that is offered: 3 drops 1.1d1, 1.1a1 and 1.1b1 and leaves 1.1,
    // while 0 lets 1.1d1 through as well.
    int64_t allowedStage;
    // A bit mask. With bit 128 cleared the result is still UpdateOffered, but the presenter is not
    // called.
    uint32_t interaction;
    Result result;
    std::vector<std::string> offered;
  };
  const std::string skip12 = R"({"IgnoreVersionsPref":["1.2"]})";
  // A minimum above the running 1.0, such as 1.1, makes the update required and overrides the skip
  // list. A minimum of exactly 1.0 does not, so a skipped 1.2 then stays skipped.
  const Case cases[] = {
      {"empty array", "[]", "", true, 0, 0xFFFF, Result::NoUpdate, {}},
      {"nothing newer", Array({Record("1.0"), Record("0.1")}), "", true, 0, 0xFFFF, Result::NoUpdate, {}},
      {"all skipped", Array({Record("1.2")}), skip12, true, 0, 0xFFFF, Result::OnlyIgnoredUpdates, {}},
      {"skips not honoured", Array({Record("1.2")}), skip12, false, 0, 0xFFFF, Result::UpdateOffered, {"1.2"}},
      {"required over skip",
       Array({Record("1.2", "linux", "1.1")}),
       skip12,
       true,
       0,
       0xFFFF,
       Result::RequiredUpdateOffered,
       {"1.2"}},
      {"minimum equal to running",
       Array({Record("1.2", "linux", "1.0")}),
       skip12,
       true,
       0,
       0xFFFF,
       Result::OnlyIgnoredUpdates,
       {}},
      {"minimum equal, not skipped",
       Array({Record("1.2", "linux", "1.0")}),
       "",
       true,
       0,
       0xFFFF,
       Result::UpdateOffered,
       {"1.2"}},
      {"one skipped, one offered",
       Array({Record("1.2"), Record("1.3")}),
       skip12,
       true,
       0,
       0xFFFF,
       Result::UpdateOffered,
       {"1.3"}},
      {"final stage only",
       Array({Record("1.1d1"), Record("1.1a1"), Record("1.1b1"), Record("1.1")}),
       "",
       true,
       3,
       0xFFFF,
       Result::UpdateOffered,
       {"1.1"}},
      {"every stage",
       Array({Record("1.1d1"), Record("1.1")}),
       "",
       true,
       0,
       0xFFFF,
       Result::UpdateOffered,
       {"1.1d1", "1.1"}},
      {"no window allowed", Array({Record("1.2")}), "", true, 0, 0xFFFF & ~128u, Result::UpdateOffered, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to come before the preferences are prepared: the last offer may hold the previous case's
    // checker, which writes its preferences when released and would overwrite the new file. It
    // also keeps an old offer from passing as this case's result.
    presenter->offers.clear();
    // Removing a file that does not exist is no error here, which covers the first case.
    if (c.prefs.empty())
      std::filesystem::remove(PrefFile()->Path());
    else
      WritePrefs(c.prefs);
    reply = SignedPacket(c.body);
    auto checker = NewChecker();
    checker->HonorIgnored = c.honorIgnored;
    checker->AllowedStage = c.allowedStage;
    checker->AllowedInteraction = c.interaction;
    checker->Execute();
    EXPECT_EQ(checker->Result(), c.result);
    EXPECT_EQ(Offered(), c.offered);
    EXPECT_TRUE(TestDialogs().dialogs.empty());
  }
}

// Each case breaks one stage of reading a packet: data present, marker, signature, then JSON
// content. The explanation in the dialog tells which stage refused it, so a case with bad content
// has to be signed properly to get that far.
TEST_F(UpdateCheck, BadPacketsGiveTheErrorDialogAndNeverAnOffer) {
  TempDir keys;
  const std::string good = SignedPacket(Array({Record("1.2")}));
  // A packet is one line with the marker "OVRA " and the signature in hexadecimal, a line feed,
  // then the body.
  const std::string signatureLine = good.substr(0, good.find('\n'));
  const std::string body = good.substr(good.find('\n') + 1);
  const std::string noData = "No update data was available.";
  const std::string marker = "The update packet signature marker was incorrect.";
  const std::string signature = "The RSA signature of the update packet cannot be verified.";
  const std::string badData = "The update data cannot be read.";
  struct Case {
    const char* what;
    std::string reply;
    int status;
    std::string explanation;
  };
  // Replacing the first five characters changes the marker alone, and cutting two hexadecimal
  // digits shortens the signature by one byte. The tampered body keeps a genuine signature made
  // for other data, and the foreign key signs the right body.
  const Case cases[] = {
      {"empty reply", "", 200, noData},
      {"server error page", "<html>Internal error</html>", 500, marker},
      {"marker in small letters", "ovra " + good.substr(5), 200, marker},
      {"no line break", signatureLine + body, 200, signature},
      {"tampered body", signatureLine + "\n" + Array({Record("9.9")}), 200, signature},
      {"signature of another key", SignedPacket(body, NewPrivateKey(keys)), 200, signature},
      {"signature too short", signatureLine.substr(0, signatureLine.size() - 2) + "\n" + body, 200, signature},
      {"signature not hexadecimal", "OVRA xyz\n" + body, 200, signature},
      {"body no JSON", SignedPacket("not json"), 200, badData},
      {"body no array", SignedPacket(Record("1.2")), 200, badData},
      {"element no object", SignedPacket("[1]"), 200, badData},
      {"element an array", SignedPacket("[[]]"), 200, badData},
      {"malformed version", SignedPacket(Array({Record("1.2 beta")})), 200, badData},
      {"text where a boolean belongs", SignedPacket(R"([{"Version": "1.2", "UseTransparency": "no"}])"), 200, badData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDialogs().Reset();
    // Cancel stands for "Later". "Try Again" would fetch the same bad reply once more. The answer
    // is queued after the reset, which also lets the count below cover this case alone.
    TestDialogs().dialogAnswers.push_back(MessageDialogButton::Cancel);
    reply = c.reply;
    status = c.status;
    auto checker = NewChecker();
    checker->Execute();
    EXPECT_EQ(checker->Result(), Result::CheckFailed);
    // Must be an ASSERT, as the first dialog is read right after it.
    ASSERT_EQ(TestDialogs().dialogs.size(), 1u);
    const auto& dialog = TestDialogs().dialogs[0];
    EXPECT_EQ(dialog.Message, "An error has occurred. Would you like to try again now or later?");
    EXPECT_EQ(dialog.Explanation, c.explanation);
    EXPECT_EQ(dialog.ActionButtonCaption, "Try Again");
    EXPECT_EQ(dialog.CancelButtonCaption, "Later");
    EXPECT_TRUE(dialog.ActionButtonVisible);
    EXPECT_TRUE(dialog.CancelButtonVisible);
    EXPECT_FALSE(dialog.AlternateActionButtonVisible);
    EXPECT_TRUE(presenter->offers.empty());
  }
}

TEST_F(UpdateCheck, NotFoundMeansNoUpdateWithoutDialog) {
  status = 404;
  auto checker = NewChecker();
  checker->Execute();
  EXPECT_EQ(checker->Result(), Result::NoUpdate);
  EXPECT_TRUE(TestDialogs().dialogs.empty());
}

TEST_F(UpdateCheck, TryAgainFetchesAgain) {
  reply = "";
  // Answers are used up in order: the first dialog starts a second fetch, the second one ends the
  // check. Hence two requests and two dialogs.
  TestDialogs().dialogAnswers = {MessageDialogButton::Action, MessageDialogButton::Cancel};
  auto checker = NewChecker();
  checker->Execute();
  EXPECT_EQ(checker->Result(), Result::CheckFailed);
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(TestDialogs().dialogs.size(), 2u);

  // The second attempt gets a good packet.
  TestDialogs().Reset();
  TestDialogs().dialogAnswers = {MessageDialogButton::Action};
  int attempts = 0;
  // Replaces the fixture's handler, so reply no longer matters. The first request gets garbage,
  // the next a good packet, and one queued answer is enough because the second attempt shows no
  // dialog.
  server.SetHandler([&](const HttpRequest&) {
    return HttpResponse::Text(200, ++attempts == 1 ? "garbage" : SignedPacket(Array({Record("1.2")})));
  });
  auto second = NewChecker();
  second->Execute();
  EXPECT_EQ(second->Result(), Result::UpdateOffered);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(Offered(), std::vector<std::string>{"1.2"});
}

TEST_F(UpdateCheck, WithoutErrorDialogsAnErrorEndsTheCheck) {
  reply = "garbage";
  auto checker = NewChecker();
  // With bit 8 cleared no error dialog may appear. Nobody can then ask for another try, so the
  // check ends after one request.
  checker->AllowedInteraction = 0xFFFF & ~8u;
  checker->Execute();
  EXPECT_EQ(checker->Result(), Result::CheckFailed);
  EXPECT_TRUE(TestDialogs().dialogs.empty());
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(UpdateCheck, NoServerMeansNoUpdateData) {
  TestDialogs().dialogAnswers = {MessageDialogButton::Cancel};
  auto checker = NewChecker();
  // Expects nothing to listen on port 1. A failed connection gives the same explanation as an
  // empty reply.
  checker->UpdateURL = "http://127.0.0.1:1" + kPath;
  checker->Execute();
  EXPECT_EQ(checker->Result(), Result::CheckFailed);
  ASSERT_EQ(TestDialogs().dialogs.size(), 1u);
  EXPECT_EQ(TestDialogs().dialogs[0].Explanation, "No update data was available.");
}

TEST_F(UpdateCheck, FollowsRedirectsOnlyWhenAllowed) {
  // Every path but /moved gets a good packet, so the offer alone would not prove much about the
  // route; the target of the last request shows that the redirect was followed.
  server.SetHandler([&](const HttpRequest& request) {
    if (request.target == "/moved") return HttpResponse::Redirect(server.Url(kPath));
    return HttpResponse::Text(200, SignedPacket(Array({Record("1.2")})));
  });
  auto checker = NewChecker();
  checker->UpdateURL = server.Url("/moved");
  checker->AllowRedirection = true;
  checker->Execute();
  EXPECT_EQ(checker->Result(), Result::UpdateOffered);
  EXPECT_EQ(server.Requests().back().target, kPath);
}

// Goes through the conditions that end a check early: an open update window, a program outside a
// bundle and a blank URL. The first two give a result code, the last throws and leaves the result
// at NotChecked. The request list is not emptied in between, so the final check covers all three.
TEST_F(UpdateCheck, StopsBeforeAnyRequest) {
  presenter->windowOpen = true;
  auto open = NewChecker();
  open->IgnoreVersion("1.5");
  open->Execute();
  EXPECT_EQ(open->Result(), Result::WindowAlreadyOpen);
  // This was the last pointer to the checker, so the skip list is written here, before the file is
  // read.
  open.reset();
  EXPECT_EQ(ReadFile(PrefFile()), R"({"IgnoreVersionsPref":["1.5"]})");  // still written on release
  presenter->windowOpen = false;

  OverrideExecutableFile(WriteFile(dir.Child("loose-binary"), ""));  // in no bundle
  auto loose = NewChecker();
  loose->Execute();
  EXPECT_EQ(loose->Result(), Result::AppFolderNotWritable);

  // SetUp already created this file, so it only has to be pointed to again.
  OverrideExecutableFile(FolderItem::FromPath(dir.Path() + "/apps/Vantrel.app/Contents/MacOS/Vantrel"));
  auto blank = NewChecker();
  // Spaces alone count as no URL.
  blank->UpdateURL = "  ";
  try {
    blank->Execute();
    ADD_FAILURE() << "no exception";
  } catch (const Ovra::OvraException& error) {
    EXPECT_EQ(error.Message(), "The update URL is missing.");
    EXPECT_EQ(error.Stack().back(), "Ovra.UpdateChecker.Execute");
  }
  EXPECT_EQ(blank->Result(), Result::NotChecked);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(UpdateCheck, DryRunOffersEveryRecordForThisPlatform) {
  auto checker = NewChecker();
  checker->IgnoreVersion("0.5");
  // A dry run takes its records from the argument and does not compare versions: 1.0 is offered
  // although it equals the running version. The skip list and the platform still apply, which
  // removes 0.5 and the mac record 2.0.
  checker->TestUpdate(Array({Record("0.5"), Record("1.0"), Record("2.0", "mac")}));
  EXPECT_TRUE(checker->DryRun());
  EXPECT_EQ(checker->Result(), Result::UpdateOffered);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"1.0"}));
  EXPECT_TRUE(server.Requests().empty());

  // An open update window stops a dry run as well.
  presenter->windowOpen = true;
  auto blocked = NewChecker();
  blocked->TestUpdate("[]");
  EXPECT_EQ(blocked->Result(), Result::WindowAlreadyOpen);
}

TEST_F(UpdateCheck, SkipListIsSavedAndReadBack) {
  {
    // The inner scope releases the checker, and with that writes the file read below. The empty
    // version and the repeated 1.2 leave no trace in the list.
    auto checker = NewChecker();
    checker->IgnoreVersion("1.2");
    checker->IgnoreVersion("");
    checker->IgnoreVersion("1.3");
    checker->IgnoreVersion("1.2");
  }
  EXPECT_EQ(ReadFile(PrefFile()), R"({"IgnoreVersionsPref":["1.2","1.3"]})");
  {
    auto checker = NewChecker();
    reply = SignedPacket(Array({Record("1.2"), Record("1.3")}));
    checker->Execute();
    EXPECT_EQ(checker->Result(), Result::OnlyIgnoredUpdates);
    // Changes the list in memory; the file follows at the end of the scope.
    checker->ResetIgnored();
  }
  EXPECT_EQ(ReadFile(PrefFile()), R"({"IgnoreVersionsPref":[]})");

  // Shows what is left of a damaged or foreign file once a checker has loaded and saved it.
  // Unreadable content and a list of the wrong type become an empty list, other keys are dropped,
  // and the number 1.5 is kept as the text "1.5".
  struct Case {
    const char* file;
    const char* saved;
  } cases[] = {
      {"not json at all", R"({"IgnoreVersionsPref":[]})"},
      {R"(["1.2"])", R"({"IgnoreVersionsPref":[]})"},
      {R"({"Other": 1, "SomethingPref": ["x"]})", R"({"IgnoreVersionsPref":[]})"},
      {R"({"IgnoreVersionsPref": "1.2"})", R"({"IgnoreVersionsPref":[]})"},
      {R"({"IgnoreVersionsPref": ["1.2", 1.5]})", R"({"IgnoreVersionsPref":["1.2","1.5"]})"},
  };
  for (const auto& c : cases) {
    WritePrefs(c.file);
    // Creating a checker and releasing it at once is enough to read the file and write it back.
    NewChecker().reset();
    EXPECT_EQ(ReadFile(PrefFile()), c.saved) << c.file;
  }
}

// Runs without the UpdateCheck fixture, because OvraCheck makes its own checker and offers no way
// to set the URL or the preferences folder. The bundle and the presenter are therefore set up by
// hand.
TEST(OvraCheck, MakesItsFolderChecksAndSavesThePreferences) {
  PresenterScope presenter;
  TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/Vantrel.app/Contents/MacOS");
  OverrideExecutableFile(WriteFile(dir.Child("Vantrel.app/Contents/MacOS/Vantrel"), ""));
  // The built-in URL points at the development server, which no test runs:
  // answered "Later", the check ends and the checker is released.
  TestDialogs().dialogAnswers = {MessageDialogButton::Cancel};
  Ovra::OvraCheck("VantrelCheckTest");
  OverrideExecutableFile(nullptr);
  // This folder lies under ApplicationData, not in dir, so its contents do not go with the
  // temporary folder.
  auto folder = SpecialFolder::ApplicationData()->Child("VantrelCheckTest");
  EXPECT_TRUE(folder->IsFolder());
  presenter->offers.clear();  // releases a checker an unexpected server may have offered
  EXPECT_EQ(ReadFile(folder->Child("Ovra_Preferences")), R"({"IgnoreVersionsPref":[]})");
  // No dialog at all is accepted too, in case a server does answer at the built-in URL.
  EXPECT_LE(TestDialogs().dialogs.size(), 1u);
}
