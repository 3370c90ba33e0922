#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <chrono>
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
  // hand from its own folder with the given marker.
  ScriptRun RunToolScript(const std::string& version, const FolderItemPtr& marker) {
    tempFolder = MakeFolder("script");
    oldBundle = MakeBundle(apps, "Tool.app", "tool", "version 1", oldRecord);
    newBundle = MakeBundle(decompressed, "Tool.app", "tool", "version 2", newRecord);
    return RunScriptFile(Ovra::BundleScript({.Bundle = oldBundle,
                                             .Executable = "tool",
                                             .Version = version,
                                             .NewBundle = newBundle,
                                             .NewExecutable = "tool",
                                             .TempFolder = tempFolder,
                                             .MarkerFile = marker,
                                             .DownloadFolder = downloads}),
                         tempFolder);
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
  struct Case {
    std::string oldName, newName, finalName;
    bool ownDownloadFolder;      // unpacked in a folder the updater made
    std::string temporary = "";  // relative to the working folder; empty: as it is
  } cases[] = {
      // The new version takes the running one's name...
      {"Tool's Kit.app", "Tool's Kit 2.app", "Tool's Kit.app", true},
      // ...unless the names differ only in letter case.
      {"Tool.app", "tool.APP", "tool.APP", true},
      // Only a download folder of the updater's own is removed.
      {"Tool.app", "Tool.app", "Tool.app", false},
      // The script's path is no option to the shell that reads it.
      {"Tool.app", "Tool.app", "Tool.app", true, "-tmp"},
  };
  std::filesystem::path workingFolder = std::filesystem::current_path();
  std::string temporaryFolder = SpecialFolder::Temporary()->NativePath();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newName + " " + c.temporary);
    if (!c.temporary.empty()) {
      std::filesystem::current_path(dir.Path());
      std::filesystem::create_directories(c.temporary);
      ::setenv("TMPDIR", c.temporary.c_str(), 1);
    }
    for (const auto& item : apps->Children()) std::filesystem::remove_all(item->Path());
    for (const auto& record : {oldRecord, newRecord})
      if (record->Exists()) record->Delete();
    auto before = Names(SpecialFolder::Temporary());
    if (c.ownDownloadFolder) {
      downloads = Ovra::GetTemporaryFolder();
      decompressed = downloads->Child("decompressed");
      decompressed->CreateAsFolder();
      // What else the archive held goes with the folder.
      WriteFile(decompressed->Child(".DS_Store"), "finder");
    } else {
      downloads = MakeFolder("download");
      decompressed = MakeFolder("download/decompressed");
    }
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
    WaitUntil([&] { return Names(SpecialFolder::Temporary()) == before; });
    EXPECT_EQ(Names(SpecialFolder::Temporary()), before) << "the script's folder and the marker are gone";
    EXPECT_EQ(Names(apps), std::set<std::string>{c.finalName}) << "the old bundle is gone";
    EXPECT_EQ(Label(apps->Child(c.finalName)), "version 2");
    EXPECT_EQ(downloads->Exists(), !c.ownDownloadFolder) << "the download folder is gone if it is the updater's";
    if (!c.ownDownloadFolder) {
      EXPECT_EQ(Names(decompressed), std::set<std::string>{});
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
      "Removing old application " + renamed[1].str(),
      "Starting new application at " + apps->NativePath() + "/Tool.app",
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
      ScriptRun run = RunScriptFile(Ovra::BundleScript({.Bundle = oldBundle,
                                                        .Executable = "tool",
                                                        .Version = "1.0",
                                                        .NewBundle = newBundle,
                                                        .NewExecutable = "tool",
                                                        .TempFolder = script,
                                                        .MarkerFile = base->Child("marker"),
                                                        .DownloadFolder = c.ownDownloadFolder ? download : nullptr}),
                                    script);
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

// For an ordinary user the mode bits of the class the user falls in decide,
// as the system decides when it starts a program.
TEST(CheckBundle, RequiresAnExecutableTheUserMayRun) {
  struct Case {
    int mode;
    bool passes;
  } cases[] = {{0755, true}, {0700, true}, {0600, false}, {0644, false}, {0077, false}};
  bool ran = RunUnprivileged([&](const std::string& folder) {
    FolderItemPtr bundle = FolderItem::FromPath(folder + "/Tool.app");
    std::filesystem::create_directories(bundle->Path() / "Contents" / "MacOS");
    FolderItemPtr executable = WriteFile(bundle->Child("Contents")->Child("MacOS")->Child("tool"), "#!/bin/sh\n");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.mode);
      executable->SetPermissions(c.mode);
      bool passed = true;
      try {
        Ovra::CheckBundle(bundle, "tool");
      } catch (const InvalidArgumentException& error) {
        passed = false;
        EXPECT_EQ(std::string(error.what()),
                  "The application \"" + bundle->NativePath() + "\" cannot be started: \"tool\" is not executable.");
      }
      EXPECT_EQ(passed, c.passes);
    }
  });
  if (!ran) GTEST_SKIP() << "cannot run as an ordinary user here";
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
