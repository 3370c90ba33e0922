#include "updater/UpdateInitiater.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// A regular file whose mode lets this user run it. Read from the mode bits, not
// asked of the system: the system also says no for a file on a file system
// mounted noexec, such as a hardened temporary folder, and the new bundle is
// unpacked there but started only after it has been moved out of it.
bool MayRun(const FolderItem& file) {
  struct stat status {};
  if (::lstat(file.NativePath().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  uid_t user = ::geteuid();
  if (user == 0) return (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
  if (status.st_uid == user) return (status.st_mode & S_IXUSR) != 0;
  bool inGroup = status.st_gid == ::getegid();
  if (!inGroup) {
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    inGroup = count > 0 && std::find(groups.begin(), groups.begin() + count, status.st_gid) != groups.begin() + count;
  }
  return (status.st_mode & (inGroup ? S_IXGRP : S_IXOTH)) != 0;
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

bool UpdateInitiater::IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

void UpdateInitiater::CheckBundle(const FolderItemPtr& bundle, const std::string& executableName) {
  const FolderItem& folder = Deref(bundle);
  if (folder.IsSymlink() || !folder.IsFolder())
    throw InvalidArgumentException("\"" + folder.NativePath() + "\" is not an application bundle.");
  if (!IsPlainFileName(executableName))
    throw InvalidArgumentException("The executable name \"" + executableName + "\" is not a file name.");
  FolderItemPtr file = folder.Child("Contents")->Child("MacOS")->Child(executableName);
  if (file->IsSymlink() || !file->Exists() || file->IsFolder())
    throw InvalidArgumentException("The application \"" + folder.NativePath() + "\" has no executable \"" +
                                   executableName + "\".");
  // An archive zipped where file modes are lost unpacks a program nobody may run.
  if (!MayRun(*file))
    throw InvalidArgumentException("The application \"" + folder.NativePath() + "\" cannot be started: \"" +
                                   executableName + "\" is not executable.");
}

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
  // refused where the temporary folder is mounted noexec.
  Shell shell;
  shell.Mode = 1;
  shell.Execute("/bin/sh",
                {"-c", "/usr/bin/nohup /bin/bash \"$1\" </dev/null >/dev/null 2>&1 &", "sh", scriptFile->NativePath()});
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

namespace {
InitiaterSlot gSlot = nullptr;

std::shared_ptr<UpdateInitiater>* Slot() { return gSlot ? gSlot() : nullptr; }
}  // namespace

void SetInitiaterSlot(InitiaterSlot slot) { gSlot = slot; }

void StartUpdate(std::shared_ptr<UpdateInitiater> initiater) {
  std::shared_ptr<UpdateInitiater>* slot = Slot();
  if (!slot) throw NilObjectException("The application object does not exist.");
  *slot = std::move(initiater);
}

void CancelUpdate() {
  // Without an application object nothing can have been stored.
  std::shared_ptr<UpdateInitiater>* slot = Slot();
  if (!slot || !*slot) return;
  (*slot)->Cancel();
  *slot = nullptr;
}

}  // namespace Ovra
