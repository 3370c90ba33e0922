#include "updater/UpdateInitiater.h"

#include <chrono>
#include <exception>
#include <thread>

#include "framework/core/DialogService.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Exceptions.h"
#include "framework/core/ExecutableFile.h"
#include "framework/core/SpecialFolder.h"
#include "framework/core/Streams.h"
#include "framework/core/TemporaryFolder.h"
#include "framework/core/Text.h"
#include "framework/shell/Shell.h"
#include "updater/BundleCheck.h"
#include "updater/BundleScript.h"
#include "updater/FileHelpers.h"
#include "updater/VersionNumbers.h"

namespace Ovra {

namespace {

struct RunningApplication {
  FolderItemPtr bundle;
  std::string executable;
};

RunningApplication FindRunningApplication() {
  FolderItemPtr bundle = TrueExecutableFile();
  FolderItemPtr executable = ExecutableFile();
  // Only a bundle that really holds this executable is replaced.
  if (!bundle || !executable || !executable->Parent() ||
      executable->Parent()->Path() != bundle->Child("Contents")->Child("MacOS")->Path())
    throw IOException("The running application is not inside an application bundle.");
  return {bundle, executable->Name()};
}

// The download folder that holds the unpacked bundle in its "decompressed"
// folder, when it is one the updater made; the script removes it as a whole
// after a successful update, so no other folder may ever be named.
FolderItemPtr DownloadFolderOf(const FolderItemPtr& newBundle) {
  FolderItemPtr unpacked = Deref(newBundle).Parent();
  if (!unpacked || unpacked->Name() != "decompressed" || unpacked->IsSymlink()) return nullptr;
  FolderItemPtr download = unpacked->Parent();
  return IsCreatedTemporaryFolder(download) ? download : nullptr;
}

}  // namespace

UpdateInitiater::~UpdateInitiater() {
  try {
    RunScript();
  } catch (...) {
    // A destructor never throws; RunScript reports its own failures.
  }
}

void UpdateInitiater::Cancel() { ReplacementAppFolder = nullptr; }

void UpdateInitiater::RunScript() {
  if (!ReplacementAppFolder || !ReplacementAppFolder->Exists()) {
    ReplacementAppFolder = nullptr;
    return;
  }
  FolderItemPtr tempFolder, markerFile;
  bool started = false;
  try {
    tempFolder = GetTemporaryFolder();
    markerFile = GetTemporaryFolderItem();
    started = RunScriptMac(tempFolder, markerFile);
  } catch (const std::exception& error) {
    try {
      MsgBox("Could not complete update - " + std::string(error.what()));
    } catch (...) {
    }
  }
  // A script that never started leaves no folder behind.
  if (tempFolder && !started) {
    try {
      FolderItemPtr script = tempFolder->Child("ovra_updater.sh");
      if (script->Exists()) script->Delete();
      tempFolder->Delete();
    } catch (...) {
    }
  }
  // The script waits for this file to go: the signal that the application has ended.
  if (markerFile) {
    try {
      markerFile->Delete();
    } catch (...) {
    }
  }
}

bool UpdateInitiater::RunScriptMac(const FolderItemPtr& tempFolder, const FolderItemPtr& markerFile) {
  RunningApplication running = FindRunningApplication();
  FolderItemPtr bundle = running.bundle;

  CheckBundle(ReplacementAppFolder, ReplacementExecutableName);
  CheckBundle(bundle, running.executable);

  // The new version takes the running one's place under the same name.
  if (!TextEquals(ReplacementAppFolder->Name(), bundle->Name())) {
    FolderItemPtr renamed = Deref(ReplacementAppFolder->Parent()).Child(bundle->Name());
    ReplacementAppFolder->MoveTo(renamed);
    ReplacementAppFolder = renamed;
  }

  std::string script = BundleScript({.Bundle = bundle,
                                     .Executable = running.executable,
                                     .Version = AppVersionString(),
                                     .NewBundle = ReplacementAppFolder,
                                     .NewExecutable = ReplacementExecutableName,
                                     .TempFolder = tempFolder,
                                     .MarkerFile = markerFile,
                                     .DownloadFolder = DownloadFolderOf(ReplacementAppFolder)});
  FolderItemPtr scriptFile = SaveScript(script, tempFolder);
  if (!scriptFile) return false;
  scriptFile->SetPermissions(scriptFile->Permissions() | 0111);

  // In the background and immune to the hang-up of the ending application;
  // its output goes nowhere, since nobody reads it once the application is
  // gone. The path reaches the shell as an argument, never as command text,
  // and is handed to bash to read: started by its path, the script would be
  // refused where the temporary folder is mounted noexec. After "--": a
  // relative temporary folder may begin with "-".
  Shell shell;
  shell.Mode = 1;
  shell.Execute("/bin/sh", {"-c", "/usr/bin/nohup /bin/bash -- \"$1\" </dev/null >/dev/null 2>&1 &", "sh",
                            scriptFile->NativePath()});
  // The shell gets a second to start the script before the marker goes, and
  // on a loaded machine as long as it takes to hand the script off (it ends
  // right after): a shell stopped before that would lose the update.
  auto start = std::chrono::steady_clock::now();
  for (auto waited = std::chrono::steady_clock::duration::zero();
       waited < std::chrono::seconds(1) || (shell.IsRunning() && waited < std::chrono::seconds(10));
       waited = std::chrono::steady_clock::now() - start) {
    shell.Poll();
    YieldToEventLoop();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

FolderItemPtr UpdateInitiater::SaveScript(const std::string& script, const FolderItemPtr& folder) {
  FolderItemPtr file = Deref(folder).Child("ovra_updater.sh");
  try {
    auto stream = BinaryStream::Create(file);
    stream->Write(script);
    stream->Close();
  } catch (const IOException& error) {
    MsgBox("Error writing script file: " + std::to_string(error.ErrorNumber()));
    return nullptr;
  }
  return file;
}

}  // namespace Ovra
