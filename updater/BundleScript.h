#pragma once

#include <string>
#include <string_view>

#include "framework/core/FolderItem.h"

namespace Ovra {

// What the bundle replacement script works on. Every value reaches the script
// single-quoted, so no name or path can change what the script does.
struct BundleScriptValues {
  FolderItemPtr Bundle;       // the running application bundle, X.app
  std::string Executable;     // its executable's name inside Contents/MacOS
  std::string Version;        // the running (old) version text
  FolderItemPtr NewBundle;    // the unpacked new bundle
  std::string NewExecutable;  // the new bundle's executable name inside Contents/MacOS
  FolderItemPtr TempFolder;   // the script's own folder, removed after success
  FolderItemPtr MarkerFile;   // exists while the application still runs
  // The updater's own download folder around the new bundle, removed as a
  // whole after success; nil: nothing of the download is removed.
  FolderItemPtr DownloadFolder;
};

// The text in single quotes for the shell, every "'" written as '\''.
std::string ShellQuote(std::string_view text);
// The item's native path without trailing "/", shell-quoted.
std::string ShellPathQuote(const FolderItemPtr& item);

// The bash script that waits for the marker to go, swaps the bundles and
// starts the new version (or the restored old one), with UNIX line feeds.
std::string BundleScript(const BundleScriptValues& values);

}  // namespace Ovra
