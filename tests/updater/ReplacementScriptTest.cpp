#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <regex>
#include <set>
#include <thread>

#include "framework/core/Exceptions.h"
#include "framework/core/ExecutableFile.h"
#include "framework/core/SpecialFolder.h"
#include "framework/core/Text.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Wait.h"
#include "tests/updater/Unprivileged.h"
#include "updater/BundleCheck.h"
#include "updater/BundleScript.h"
#include "updater/FileHelpers.h"
#include "updater/UpdateInitiater.h"
#include "updater/VersionNumbers.h"

using Ovra::UpdateInitiater;

namespace {

// A bundle name/Contents/MacOS/executable whose executable writes its label
// and its arguments, one a line, to the file `record` when it is started.
FolderItemPtr MakeBundle(const FolderItemPtr& parent, const std::string& name, const std::string& executable,
                         const std::string& label, const FolderItemPtr& record) {
  FolderItemPtr bundle = parent->Child(name);
  std::filesystem::create_directories(bundle->Path() / "Contents" / "MacOS");
  std::filesystem::create_directories(bundle->Path() / "Contents" / "Resources");
  WriteFile(bundle->Child("Contents")->Child("Resources")->Child("label"), label);
  std::string temp = Ovra::ShellQuote(record->NativePath() + ".part");
  FolderItemPtr exe = WriteFile(bundle->Child("Contents")->Child("MacOS")->Child(executable),
                                "#!/bin/sh\n{ printf '%s\\n' " + Ovra::ShellQuote(label) +
                                    "; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > " + temp + " && /bin/mv " +
                                    temp + " " + Ovra::ShellPathQuote(record) + "\n");
  exe->SetPermissions(0755);
  return bundle;
}

std::string Label(const FolderItemPtr& bundle) {
  return ReadFile(bundle->Child("Contents")->Child("Resources")->Child("label"));
}

// The lines a started bundle recorded; empty when nothing was started in time.
std::vector<std::string> WaitForLaunch(const FolderItemPtr& record) {
  if (!WaitUntil([&] { return record->Exists(); }, 15000)) return {};
  auto lines = Split(ReadFile(record), "\n");
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::set<std::string> Names(const FolderItemPtr& folder) {
  std::set<std::string> names;
  for (const auto& item : folder->Children()) names.insert(item->Name());
  return names;
}

struct ScriptRun {
  int exitCode;
  std::vector<std::string> log;
  std::chrono::steady_clock::duration took;
};

ScriptRun RunScriptFile(const std::string& script, const FolderItemPtr& folder) {
  FolderItemPtr file = WriteFile(folder->Child("ovra_updater.sh"), script);
  QProcess bash;
  // The script must not depend on the PATH the application happens to have.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("PATH", "/nonexistent");
  bash.setProcessEnvironment(environment);
  auto started = std::chrono::steady_clock::now();
  bash.start("/bin/bash", {QString::fromStdString(file->NativePath())});
  EXPECT_TRUE(bash.waitForFinished(30000));
  // The script's own lines; the complaints of the commands it runs (by their
  // paths) are left out.
  std::vector<std::string> log;
  for (auto& line : Split(bash.readAllStandardError().toStdString(), "\n"))
    if (!line.empty() && !line.starts_with("/")) log.push_back(line);
  return {bash.exitCode(), log, std::chrono::steady_clock::now() - started};
}

// The script that replaces the bundle oldBundle of Tool (executable "tool",
// at version) with newBundle, run by hand from script, its own folder.
ScriptRun RunToolReplacement(const FolderItemPtr& oldBundle, const FolderItemPtr& newBundle,
                             const FolderItemPtr& script, const FolderItemPtr& marker, const FolderItemPtr& download,
                             const std::string& version = "1.0") {
  return RunScriptFile(Ovra::BundleScript({.Bundle = oldBundle,
                                           .Executable = "tool",
                                           .Version = version,
                                           .NewBundle = newBundle,
                                           .NewExecutable = "tool",
                                           .TempFolder = script,
                                           .MarkerFile = marker,
                                           .DownloadFolder = download}),
                       script);
}

class ReplacementScript : public testing::Test {
 protected:
  void TearDown() override { OverrideExecutableFile(nullptr); }
  TempDir dir;
  FolderItemPtr apps = MakeFolder("Applications");
  FolderItemPtr downloads = MakeFolder("download");
  FolderItemPtr decompressed = MakeFolder("download/decompressed");
  FolderItemPtr oldRecord = dir.Child("old-started");
  FolderItemPtr newRecord = dir.Child("new-started");

  FolderItemPtr MakeFolder(const std::string& path) {
    std::filesystem::create_directories(dir.Folder()->Path() / path);
    return FolderItem::FromPath((dir.Folder()->Path() / path).string());
  }

  // The script for Tool.app (version 1) and its unpacked version 2, run by
  // hand from its own folder with the given marker; with a text, version 2's
  // executable is that text.
  ScriptRun RunToolScript(const std::string& version, const FolderItemPtr& marker,
                          const std::string& newExecutable = "") {
    tempFolder = MakeFolder("script");
    oldBundle = MakeBundle(apps, "Tool.app", "tool", "version 1", oldRecord);
    newBundle = MakeBundle(decompressed, "Tool.app", "tool", "version 2", newRecord);
    if (!newExecutable.empty()) WriteFile(newBundle->Child("Contents")->Child("MacOS")->Child("tool"), newExecutable);
    return RunToolReplacement(oldBundle, newBundle, tempFolder, marker, downloads, version);
  }
  FolderItemPtr tempFolder, oldBundle, newBundle;
};

}  // namespace

TEST(ShellQuote, QuotesEveryCharacterLiterally) {
  struct Case {
    std::string text, quoted;
  } cases[] = {
      {"", "''"},
      {"Tool Kit.app", "'Tool Kit.app'"},
      {"it's", "'it'\\''s'"},
      {"$(rm -rf ~) `x` \"y\" \\z", "'$(rm -rf ~) `x` \"y\" \\z'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ovra::ShellQuote(c.text), c.quoted) << c.text;
    // What the shell makes of it is the text itself.
    QProcess sh;
    sh.start("/bin/sh", {"-c", QString::fromStdString("printf '%s' " + c.quoted)});
    ASSERT_TRUE(sh.waitForFinished());
    EXPECT_EQ(sh.readAllStandardOutput().toStdString(), c.text);
  }
  EXPECT_EQ(Ovra::ShellPathQuote(FolderItem::FromPath("/tmp/a b/")), "'/tmp/a b'");
  EXPECT_EQ(Ovra::ShellPathQuote(FolderItem::FromPath("/tmp/x.app///")), "'/tmp/x.app'");
  EXPECT_EQ(Ovra::ShellPathQuote(FolderItem::FromPath("/tmp/it's")), "'/tmp/it'\\''s'");
}

// The whole path from the released initiater: script written, started
// detached, marker deleted, bundles swapped, new version started.
TEST_F(ReplacementScript, ReplacesTheBundleAndStartsTheNewVersion) {
  // Where the new bundle was unpacked. Only the updater's own download folder,
  // with the bundle in its "decompressed" folder, is removed after success.
  enum class Download {
    kOwn,
    kOther,               // a folder the updater did not make
    kOurNameElsewhere,    // named as the updater names them, outside the temporary folder
    kOwnNotDecompressed,  // the updater's, but the bundle lies in another folder of it
  };
  struct Case {
    std::string oldName, newName, finalName;
    Download download;
    std::string temporary = "";  // relative to the working folder; empty: as it is
  } cases[] = {
      // The new version takes the running one's name...
      {"Tool's Kit.app", "Tool's Kit 2.app", "Tool's Kit.app", Download::kOwn},
      // ...unless the names differ only in letter case.
      {"Tool.app", "tool.APP", "tool.APP", Download::kOwn},
      {"Tool.app", "Tool.app", "Tool.app", Download::kOther},
      {"Tool.app", "Tool.app", "Tool.app", Download::kOurNameElsewhere},
      {"Tool.app", "Tool.app", "Tool.app", Download::kOwnNotDecompressed},
      // The script's path is no option to the shell that reads it.
      {"Tool.app", "Tool.app", "Tool.app", Download::kOwn, "-tmp"},
  };
  std::filesystem::path workingFolder = std::filesystem::current_path();
  std::string temporaryFolder = SpecialFolder::Temporary()->NativePath();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newName + " " + std::to_string(static_cast<int>(c.download)) + " " + c.temporary);
    if (!c.temporary.empty()) {
      std::filesystem::current_path(dir.Path());
      std::filesystem::create_directories(c.temporary);
      ::setenv("TMPDIR", c.temporary.c_str(), 1);
    }
    for (const auto& item : apps->Children()) std::filesystem::remove_all(item->Path());
    for (const auto& record : {oldRecord, newRecord})
      if (record->Exists()) record->Delete();
    auto before = Names(SpecialFolder::Temporary());
    switch (c.download) {
      case Download::kOwn:
      case Download::kOwnNotDecompressed:
        downloads = Ovra::GetTemporaryFolder();
        decompressed = downloads->Child(c.download == Download::kOwn ? "decompressed" : "unpacked");
        break;
      case Download::kOther:
        downloads = MakeFolder("download");
        decompressed = downloads->Child("decompressed");
        break;
      case Download::kOurNameElsewhere: {
        std::string pattern = dir.Path() + "/vantrel-XXXXXX";
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        downloads = FolderItem::FromPath(pattern);
        decompressed = downloads->Child("decompressed");
        break;
      }
    }
    std::filesystem::create_directories(decompressed->Path());
    // What else the archive held goes with the folder, or stays with it.
    WriteFile(decompressed->Child(".DS_Store"), "finder");
    bool removed = c.download == Download::kOwn;
    FolderItemPtr oldBundle = MakeBundle(apps, c.oldName, "my tool", "version 1", oldRecord);
    FolderItemPtr newBundle = MakeBundle(decompressed, c.newName, "tool 2", "version 2", newRecord);
    OverrideExecutableFile(oldBundle->Child("Contents")->Child("MacOS")->Child("my tool"));
    // The script exists while the release waits its second for the script to
    // start: look at its permissions then.
    int scriptMode = -1;
    QTimer peek;
    QObject::connect(&peek, &QTimer::timeout, [&] {
      for (const auto& item : SpecialFolder::Temporary()->Children())
        if (FolderItemPtr script = item->Child("ovra_updater.sh"); script->Exists()) scriptMode = script->Permissions();
    });
    peek.start(20);
    mode_t mask = ::umask(027);
    {
      auto initiater = std::make_shared<UpdateInitiater>();
      initiater->ReplacementAppFolder = newBundle;
      initiater->ReplacementExecutableName = "tool 2";
    }
    ::umask(mask);
    peek.stop();
    EXPECT_EQ(scriptMode, 0751) << "execute for everyone added, the other bits kept";
    std::vector<std::string> expected = {"version 2", "--ovra-success", Ovra::AppVersionString()};
    EXPECT_EQ(WaitForLaunch(newRecord), expected);
    // The script removes its own folder last.
    auto after = before;
    if (c.download == Download::kOwnNotDecompressed) after.insert(downloads->Name());
    WaitUntil([&] { return Names(SpecialFolder::Temporary()) == after; });
    EXPECT_EQ(Names(SpecialFolder::Temporary()), after) << "the script's folder and the marker are gone";
    EXPECT_EQ(Names(apps), std::set<std::string>{c.finalName}) << "the old bundle is gone";
    EXPECT_EQ(Label(apps->Child(c.finalName)), "version 2");
    EXPECT_EQ(downloads->Exists(), !removed) << "the download folder is gone if it is the updater's";
    if (!removed) {
      EXPECT_EQ(Names(decompressed), std::set<std::string>{".DS_Store"});
      std::filesystem::remove_all(downloads->Path());
    }
    EXPECT_FALSE(oldRecord->Exists());
    EXPECT_TRUE(TestDialogs().messages.empty());
    ::setenv("TMPDIR", temporaryFolder.c_str(), 1);
    std::filesystem::current_path(workingFolder);
  }
}

TEST_F(ReplacementScript, DisarmedOrUnsafeInitiaterStartsNothing) {
  FolderItemPtr oldBundle = MakeBundle(apps, "Tool.app", "tool", "version 1", oldRecord);
  FolderItemPtr newBundle = MakeBundle(decompressed, "Tool.app", "tool", "version 2", newRecord);
  FolderItemPtr link = decompressed->Child("Link.app");
  std::filesystem::create_directory_symlink(newBundle->Path(), link->Path());
  // As unpacked from an archive zipped where file modes are lost.
  FolderItemPtr modeless = MakeBundle(decompressed, "Modeless.app", "tool", "version 2", newRecord);
  modeless->Child("Contents")->Child("MacOS")->Child("tool")->SetPermissions(0600);
  OverrideExecutableFile(oldBundle->Child("Contents")->Child("MacOS")->Child("tool"));
  auto before = Names(SpecialFolder::Temporary());

  struct Case {
    FolderItemPtr folder;
    std::string executable;
    enum { kRelease, kCancel } how;
    std::string message;  // empty: silently nothing
  } cases[] = {
      {newBundle, "tool", Case::kCancel, ""},
      {decompressed->Child("Gone.app"), "tool", Case::kRelease, ""},
      {nullptr, "tool", Case::kRelease, ""},
      {newBundle, "../../../../bin/sh", Case::kRelease,
       "Could not complete update - The executable name \"../../../../bin/sh\" is not a file name."},
      {newBundle, "", Case::kRelease, "Could not complete update - The executable name \"\" is not a file name."},
      {newBundle, "Resources", Case::kRelease,
       "Could not complete update - The application \"" + newBundle->NativePath() +
           "\" has no executable \"Resources\"."},
      {link, "tool", Case::kRelease,
       "Could not complete update - \"" + link->NativePath() + "\" is not an application bundle."},
      {modeless, "tool", Case::kRelease,
       "Could not complete update - The application \"" + modeless->NativePath() +
           "\" cannot be started: \"tool\" is not executable."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable);
    TestDialogs().Reset();
    {
      auto initiater = std::make_shared<UpdateInitiater>();
      initiater->ReplacementAppFolder = c.folder;
      initiater->ReplacementExecutableName = c.executable;
      if (c.how == Case::kCancel) initiater->Cancel();
    }
    if (c.message.empty())
      EXPECT_TRUE(TestDialogs().messages.empty());
    else
      EXPECT_EQ(TestDialogs().messages, std::vector<std::string>{c.message});
    EXPECT_EQ(Names(SpecialFolder::Temporary()), before) << "no script, no marker, no folder left";
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(oldRecord->Exists());
  EXPECT_FALSE(newRecord->Exists());
  EXPECT_EQ(Label(apps->Child("Tool.app")), "version 1");
  EXPECT_EQ(Label(newBundle), "version 2");
}

TEST_F(ReplacementScript, LogsEveryStepOfAReplacement) {
  ScriptRun run = RunToolScript("1.0 beta", dir.Child("marker"));  // the application has gone
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(WaitForLaunch(newRecord), (std::vector<std::string>{"version 2", "--ovra-success", "1.0 beta"}));
  ASSERT_EQ(run.log.size(), 9u);
  // The old bundle is moved aside as Tool, a hyphen, a 14-digit time stamp and
  // .app, once the new one stands beside it.
  std::smatch renamed;
  ASSERT_TRUE(std::regex_match(run.log[3], renamed,
                               std::regex("Renaming old application Tool\\.app to (Tool-[0-9]{14}\\.app)")))
      << run.log[3];
  std::vector<std::string> expected = {
      "STARTING UPDATE OF Tool.app",
      "Moving new application " + newBundle->NativePath() + " to folder " + apps->NativePath(),
      "...confirmed",
      run.log[3],
      "...confirmed",
      // The old one goes once the new one has started.
      "Starting new application at " + apps->NativePath() + "/Tool.app",
      "Removing old application " + renamed[1].str(),
      "Removing download folder " + downloads->NativePath(),
      "Removing temp folder",
  };
  EXPECT_EQ(run.log, expected);
  EXPECT_EQ(Names(apps), std::set<std::string>{"Tool.app"});
  EXPECT_EQ(Label(apps->Child("Tool.app")), "version 2");
  EXPECT_FALSE(tempFolder->Exists());
  EXPECT_FALSE(downloads->Exists());
}

TEST_F(ReplacementScript, FailedMovesLeaveTheOldApplicationInPlace) {
  FolderItemPtr tempFolder = MakeFolder("script");
  FolderItemPtr oldBundle = MakeBundle(apps, "Tool.app", "tool", "version 1", oldRecord);
  Ovra::BundleScriptValues values{.Bundle = oldBundle,
                                  .Executable = "tool",
                                  .Version = "1.0",
                                  .NewBundle = decompressed->Child("Tool.app"),  // never unpacked
                                  .NewExecutable = "tool",
                                  .TempFolder = tempFolder,
                                  .MarkerFile = dir.Child("marker"),
                                  .DownloadFolder = downloads};
  std::string moving = "Moving new application " + values.NewBundle->NativePath() + " to folder " + apps->NativePath();
  std::string startingOld = "Starting old application at " + apps->NativePath() + "/Tool.app";

  // The new bundle cannot be moved in: the old one, never touched, is started.
  ScriptRun run = RunScriptFile(Ovra::BundleScript(values), tempFolder);
  EXPECT_EQ(WaitForLaunch(oldRecord), (std::vector<std::string>{"version 1", "--ovra-fail"}));
  EXPECT_EQ(Names(apps), std::set<std::string>{"Tool.app"});
  EXPECT_EQ(Label(oldBundle), "version 1");
  EXPECT_TRUE(tempFolder->Child("ovra_updater.sh")->Exists()) << "the script's folder stays";
  EXPECT_EQ(run.log, (std::vector<std::string>{"STARTING UPDATE OF Tool.app", moving,
                                               "Could not move in new application", startingOld}));

  // The old bundle cannot be moved aside: the new one goes again, and the
  // old one, where it is, is started.
  struct Case {
    std::string name;
    std::function<void()> prepare;  // what keeps the old bundle in place
    FolderItemPtr bundle;
  } cases[] = {
      {"no old bundle", [] {}, apps->Child("Missing.app")},
      // Every time stamp the script can give it in the next half minute.
      {"its new name taken",
       [&] {
         auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
         for (int second = 0; second < 30; ++second) {
           std::time_t stamp = now + second;
           char digits[16];
           std::strftime(digits, sizeof digits, "%Y%m%d%H%M%S", std::localtime(&stamp));
           WriteFile(MakeFolder("Applications/Tool-" + std::string(digits) + ".app")->Child("taken"), "");
         }
       },
       oldBundle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (oldRecord->Exists()) oldRecord->Delete();
    c.prepare();
    auto before = Names(apps);
    values.Bundle = c.bundle;
    values.NewBundle = MakeBundle(decompressed, "Tool.app", "tool", "version 2", newRecord);
    run = RunScriptFile(Ovra::BundleScript(values), tempFolder);
    ASSERT_EQ(run.log.size(), 6u);
    EXPECT_TRUE(run.log[3].starts_with("Renaming old application " + c.bundle->Name())) << run.log[3];
    EXPECT_TRUE(run.log[4].starts_with("Could not rename old application to " + apps->NativePath() + "/" +
                                       c.bundle->Name().substr(0, c.bundle->Name().size() - 4) + "-"))
        << run.log[4];
    EXPECT_EQ(run.log[5], "Starting old application at " + c.bundle->NativePath());
    if (c.bundle == oldBundle) {
      EXPECT_EQ(WaitForLaunch(oldRecord), (std::vector<std::string>{"version 1", "--ovra-fail"}));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      EXPECT_FALSE(oldRecord->Exists());
    }
    EXPECT_EQ(Names(apps), before) << "no copy of the new bundle stays";
    EXPECT_EQ(Label(oldBundle), "version 1");
    EXPECT_FALSE(newRecord->Exists());
  }
  for (const auto& item : apps->Children())
    if (item->Name() != "Tool.app") std::filesystem::remove_all(item->Path());

  // The new bundle cannot be started: it goes back where it was unpacked,
  // and the old one, never touched, is started.
  if (oldRecord->Exists()) oldRecord->Delete();
  values.Bundle = oldBundle;
  values.NewBundle = MakeBundle(decompressed, "Tool.app", "tool", "version 2", newRecord);
  FolderItemPtr newExecutable = values.NewBundle->Child("Contents")->Child("MacOS")->Child("tool");
  newExecutable->SetPermissions(0644);
  run = RunScriptFile(Ovra::BundleScript(values), tempFolder);
  EXPECT_EQ(WaitForLaunch(oldRecord), (std::vector<std::string>{"version 1", "--ovra-fail"}));
  EXPECT_FALSE(newRecord->Exists());
  EXPECT_EQ(Names(apps), std::set<std::string>{"Tool.app"});
  EXPECT_EQ(Label(oldBundle), "version 1");
  EXPECT_EQ(Label(values.NewBundle), "version 2");
  EXPECT_TRUE(tempFolder->Child("ovra_updater.sh")->Exists()) << "the script's folder stays";
  ASSERT_EQ(run.log.size(), 5u);
  EXPECT_TRUE(std::regex_match(run.log[3], std::regex("New application cannot be started: " + apps->NativePath() +
                                                      "/\\.Tool\\.app\\.new-[0-9]{14}/Contents/MacOS/tool "
                                                      "is not an executable file")))
      << run.log[3];
  EXPECT_EQ(run.log[4], startingOld);

  // The new bundle cannot take its place once the old one is aside: the old
  // one goes back and is started.
  if (oldRecord->Exists()) oldRecord->Delete();
  values.NewBundle = MakeBundle(decompressed, "tool.APP", "tool", "version 2", newRecord);
  WriteFile(MakeFolder("Applications/tool.APP")->Child("in the way"), "");
  run = RunScriptFile(Ovra::BundleScript(values), tempFolder);
  EXPECT_EQ(WaitForLaunch(oldRecord), (std::vector<std::string>{"version 1", "--ovra-fail"}));
  EXPECT_EQ(Names(apps), (std::set<std::string>{"Tool.app", "tool.APP"}));
  EXPECT_EQ(Label(oldBundle), "version 1");
  ASSERT_EQ(run.log.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(run.log.begin() + 5, run.log.end()),
            (std::vector<std::string>{"Could not move in new application",
                                      "Attempting to restore old application and launch it"}));
}

// A new version that cannot start on this system ends at once: the old one,
// kept aside until then, goes back in its place and is started.
TEST_F(ReplacementScript, ANewVersionThatCannotStartGivesWayToTheOldOne) {
  struct Case {
    std::string name, executable;
    int status;
  } cases[] = {
      {"ends with an error at once", "#!/bin/sh\nexit 3\n", 3},
      {"killed at start", "#!/bin/sh\nkill -KILL $$\n", 128 + SIGKILL},
      {"cannot be loaded", "#!/nonexistent/interpreter\n", 127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& folder : {apps, decompressed})
      for (const auto& item : folder->Children()) std::filesystem::remove_all(item->Path());
    if (oldRecord->Exists()) oldRecord->Delete();
    ScriptRun run = RunToolScript("1.0", dir.Child("marker"), c.executable);
    EXPECT_EQ(WaitForLaunch(oldRecord), (std::vector<std::string>{"version 1", "--ovra-fail"}));
    EXPECT_EQ(Names(apps), std::set<std::string>{"Tool.app"}) << "the new bundle is gone, nothing stays aside";
    EXPECT_EQ(Label(apps->Child("Tool.app")), "version 1");
    ASSERT_GE(run.log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(run.log.end() - 3, run.log.end()),
              (std::vector<std::string>{"Starting new application at " + apps->NativePath() + "/Tool.app",
                                        "New application exited with status " + std::to_string(c.status) + " at start",
                                        "Attempting to restore old application and launch it"}));
    EXPECT_TRUE(tempFolder->Child("ovra_updater.sh")->Exists()) << "the script's folder stays";
  }
}

// A new version that keeps running is kept; the old one is deleted only once
// the new one has run for a while, and the new one runs on after the script.
TEST_F(ReplacementScript, ANewVersionThatRunsOnIsKeptAndOutlivesTheScript) {
  FolderItemPtr started = dir.Child("running");
  std::string record = Ovra::ShellPathQuote(started);
  ScriptRun run = RunToolScript("1.0", dir.Child("marker"),
                                "#!/bin/sh\n{ echo $$; /bin/ls -A " + Ovra::ShellPathQuote(apps) + "; } > " + record +
                                    ".part && /bin/mv " + record + ".part " + record + "\nexec /bin/sleep 120\n");
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> lines = WaitForLaunch(started);
  ASSERT_GE(lines.size(), 1u);
  pid_t pid = std::stoi(lines[0]);
  EXPECT_EQ(::kill(pid, 0), 0) << "the new version still runs after the script has ended";
  EXPECT_EQ(::getsid(pid), pid) << "in a session of its own";
  ::kill(pid, SIGTERM);
  // What the applications folder held when the new version started.
  std::set<std::string> held(lines.begin() + 1, lines.end());
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held.count("Tool.app"), 1u);
  EXPECT_TRUE(std::regex_match(*held.begin(), std::regex("Tool-[0-9]{14}\\.app"))) << "the old one, aside";
  EXPECT_GE(run.took, std::chrono::seconds(5)) << "the script watched the new version before deleting the old one";
  EXPECT_EQ(Names(apps), std::set<std::string>{"Tool.app"});
  EXPECT_EQ(Label(apps->Child("Tool.app")), "version 2");
  EXPECT_FALSE(tempFolder->Exists());
  EXPECT_FALSE(downloads->Exists());
  EXPECT_FALSE(oldRecord->Exists());
}

// The new version cannot start, and its place cannot be given back (the
// folder has become read-only): the old version starts where it was moved
// aside.
TEST(ReplacementScriptRestore, StartsTheOldVersionAsideWhenItCannotGoBack) {
  bool ran = RunUnprivileged([&](const std::string& folder) {
    FolderItemPtr base = FolderItem::FromPath(folder);
    FolderItemPtr apps = base->Child("Applications"), script = base->Child("script");
    FolderItemPtr decompressed = base->Child("download")->Child("decompressed");
    FolderItemPtr oldRecord = base->Child("old-started"), newRecord = base->Child("new-started");
    for (const auto& item : {apps, script, decompressed}) std::filesystem::create_directories(item->Path());
    FolderItemPtr oldBundle = MakeBundle(apps, "Tool.app", "tool", "version 1", oldRecord);
    FolderItemPtr newBundle = MakeBundle(decompressed, "Tool.app", "tool", "version 2", newRecord);
    WriteFile(newBundle->Child("Contents")->Child("MacOS")->Child("tool"),
              "#!/bin/sh\n/bin/chmod 0555 " + Ovra::ShellPathQuote(apps) + "\nexit 3\n");
    ScriptRun run = RunToolReplacement(oldBundle, newBundle, script, base->Child("marker"), nullptr);
    EXPECT_EQ(WaitForLaunch(oldRecord), (std::vector<std::string>{"version 1", "--ovra-fail"}));
    apps->SetPermissions(0755);
    ASSERT_FALSE(run.log.empty());
    std::smatch aside;
    ASSERT_TRUE(
        std::regex_match(run.log.back(), aside,
                         std::regex("Could not restore old application to " + apps->NativePath() +
                                    "/Tool\\.app, starting it at " + apps->NativePath() + "/(Tool-[0-9]{14}\\.app)")))
        << run.log.back();
    EXPECT_EQ(Label(apps->Child(aside[1].str())), "version 1") << "started from there: nothing else holds it";
    EXPECT_FALSE(apps->Child("Tool.app")->Child("Contents")->Exists()) << "the new version is gone";
    EXPECT_FALSE(newRecord->Exists());
  });
  if (!ran) GTEST_SKIP() << "cannot run as an ordinary user here";
}

// A new bundle unpacked on another file system than the application's (a
// tmpfs temporary folder) and holding a folder nobody may write, as unzip
// keeps it: moving it copies, and the copy's source cannot be removed.
TEST(ReplacementScriptAcrossFileSystems, ReadOnlyFolderInTheNewBundle) {
  struct Case {
    std::string name;
    bool ownDownloadFolder;  // the updater's own unpacked copy
    bool installed;
  } cases[] = {
      {"own download", true, true},
      {"another folder", false, false},
  };
  bool ran = RunUnprivilegedAcrossFileSystems([&](const std::string& folder, const std::string& other) {
    FolderItemPtr base = FolderItem::FromPath(folder), elsewhere = FolderItem::FromPath(other);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      FolderItemPtr apps = base->Child("Applications-" + c.name), script = base->Child("script-" + c.name);
      FolderItemPtr download = elsewhere->Child("download-" + c.name);
      FolderItemPtr oldRecord = base->Child("old-" + c.name), newRecord = base->Child("new-" + c.name);
      for (const auto& item : {apps, script, download->Child("decompressed")})
        std::filesystem::create_directories(item->Path());
      FolderItemPtr oldBundle = MakeBundle(apps, "Tool.app", "tool", "version 1", oldRecord);
      FolderItemPtr newBundle = MakeBundle(download->Child("decompressed"), "Tool.app", "tool", "version 2", newRecord);
      newBundle->Child("Contents")->Child("Resources")->SetPermissions(0555);
      ScriptRun run = RunToolReplacement(oldBundle, newBundle, script, base->Child("marker"),
                                         c.ownDownloadFolder ? download : nullptr);
      std::vector<std::string> launched = c.installed ? std::vector<std::string>{"version 2", "--ovra-success", "1.0"}
                                                      : std::vector<std::string>{"version 1", "--ovra-fail"};
      EXPECT_EQ(WaitForLaunch(c.installed ? newRecord : oldRecord), launched);
      EXPECT_EQ(Names(apps), std::set<std::string>{"Tool.app"}) << "nothing staged stays beside it";
      EXPECT_EQ(Label(apps->Child("Tool.app")), c.installed ? "version 2" : "version 1");
      if (!c.installed) {
        ASSERT_GE(run.log.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(run.log.end() - 2, run.log.end()),
                  (std::vector<std::string>{"Could not move in new application",
                                            "Starting old application at " + oldBundle->NativePath()}));
      }
    }
  });
  if (!ran) GTEST_SKIP() << "needs root to mount a private tmpfs and to run the script as an ordinary user";
}

// As the system decides when it starts a program: for an ordinary user the
// execute bit of the one class the user falls in (owner, else a group of the
// user's, else other), whatever the other classes may; for root any.
TEST(CheckBundle, TheExecuteBitOfTheUsersClassDecides) {
  constexpr uid_t kNobody = 65534, kSomeoneElse = 4242;
  constexpr gid_t kNogroup = 65534, kOtherGroup = 4343;
  struct Identity {
    std::string name;
    uid_t fileOwner;
    gid_t fileGroup;
    std::vector<gid_t> groups;  // the checking user's supplementary groups
    bool root;                  // checked as root, else as nobody
  } identities[] = {
      {"owner", kNobody, kNogroup, {}, false},
      {"member of the file's group", kSomeoneElse, kNogroup, {}, false},
      {"member of the file's group by a supplementary group", kSomeoneElse, kOtherGroup, {kOtherGroup}, false},
      {"other", kSomeoneElse, kOtherGroup, {}, false},
      {"root", kSomeoneElse, kOtherGroup, {}, true},
  };
  struct Case {
    int mode;
    bool passes[5];  // in the order of the identities
  } cases[] = {
      {0750, {true, true, true, false, true}},     {0705, {true, false, false, true, true}},
      {0654, {false, true, true, false, true}},    {0601, {false, false, false, true, true}},
      {0011, {false, true, true, true, true}},     {0100, {true, false, false, false, true}},
      {0644, {false, false, false, false, false}}, {0777, {true, true, true, true, true}},
  };
  // Whether the check passes for the executable as the one who runs body.
  auto check = [](const FolderItemPtr& bundle) {
    try {
      Ovra::CheckBundle(bundle, "tool");
      return true;
    } catch (const InvalidArgumentException& error) {
      EXPECT_EQ(std::string(error.what()),
                "The application \"" + bundle->NativePath() + "\" cannot be started: \"tool\" is not executable.");
      return false;
    }
  };
  auto makeBundle = [](const std::filesystem::path& folder) {
    FolderItemPtr bundle = FolderItem::FromPath((folder / "Tool.app").string());
    std::filesystem::create_directories(bundle->Path() / "Contents" / "MacOS");
    WriteFile(bundle->Child("Contents")->Child("MacOS")->Child("tool"), "#!/bin/sh\n");
    return bundle;
  };

  if (::geteuid() != 0) {
    // Only the files of one's own can be made here: the owner's bit.
    TempDir dir;
    FolderItemPtr bundle = makeBundle(dir.Path());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.mode);
      bundle->Child("Contents")->Child("MacOS")->Child("tool")->SetPermissions(c.mode);
      EXPECT_EQ(check(bundle), c.passes[0]);
    }
    GTEST_SKIP() << "the group, other and root classes need root to arrange";
  }
  std::filesystem::path folder = MakeSharedScratchFolder("vantrel-modes-");
  ASSERT_FALSE(folder.empty());
  std::filesystem::permissions(folder, std::filesystem::perms(0755));
  FolderItemPtr bundle = makeBundle(folder);
  for (const auto& item : {bundle, bundle->Child("Contents"), bundle->Child("Contents")->Child("MacOS")})
    item->SetPermissions(0755);
  FolderItemPtr executable = bundle->Child("Contents")->Child("MacOS")->Child("tool");
  for (size_t who = 0; who < std::size(identities); ++who) {
    const Identity& identity = identities[who];
    SCOPED_TRACE(identity.name);
    ASSERT_EQ(::chown(executable->NativePath().c_str(), identity.fileOwner, identity.fileGroup), 0);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.mode);
      executable->SetPermissions(c.mode);  // after chown, which may clear bits
      bool passed = false;
      if (identity.root)
        passed = check(bundle);
      else
        ASSERT_TRUE(RunAsIdentity(kNobody, kNogroup, identity.groups, [&] { passed = check(bundle); }));
      EXPECT_EQ(passed, c.passes[who]);
    }
  }
  std::filesystem::remove_all(folder);
}

TEST_F(ReplacementScript, GivesUpWhenTheApplicationNeverQuits) {
  FolderItemPtr marker = WriteFile(dir.Child("marker file"), "");
  ScriptRun run = RunToolScript("1.0", marker);
  EXPECT_EQ(run.exitCode, 1);
  std::vector<std::string> expected = {"STARTING UPDATE OF Tool.app"};
  for (int counter = 10; counter >= 1; --counter)
    expected.push_back("Checking to see if " + marker->NativePath() + " exists, " + std::to_string(counter));
  expected.push_back("ERROR: Could not update app, it never quit");
  expected.push_back("Starting old application at " + oldBundle->NativePath());
  EXPECT_EQ(run.log, expected);
  EXPECT_GE(run.took, std::chrono::seconds(9)) << "a second between two checks";
  EXPECT_EQ(Label(apps->Child("Tool.app")), "version 1");
  EXPECT_EQ(Label(newBundle), "version 2");
  EXPECT_EQ(WaitForLaunch(oldRecord), (std::vector<std::string>{"version 1", "--ovra-fail"}));
  EXPECT_FALSE(newRecord->Exists());
}
