/*
 * Builds the text of the bash script that replaces an application bundle. BundleScript quotes the
 * values with ShellQuote or ShellPathQuote, and Fill puts them in place of the @@NAME@@ marks in
 * kTemplate. The script waits up to ten rounds of one second for the marker file to go, stages the
 * new bundle beside the old one, renames the old one aside, renames the new one into place and
 * starts it. The old bundle is deleted only if the new application has not ended with an error
 * within five seconds; the failures handled before that lead back to the old application.
 */
#include "updater/BundleScript.h"

#include <map>
#include <string_view>

#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"

namespace Ovra {

namespace {

// The values arrive already single-quoted; everything else in the script
// quotes every expansion. Commands go by their full paths, never through the
// PATH the script inherits; the basic tools by /bin, which holds them whether
// or not the system has merged /bin into /usr/bin. Messages go to the system log and, for whoever runs
// the script by hand, to standard error (the application discards it).
constexpr std::string_view kTemplate = R"SCRIPT(#!/bin/bash
# Replaces the application bundle once the application has quit, then starts
# the new version. Written and started by the application itself.

log_cmd() {
  /usr/bin/logger -t "Ovra Update Script" -- "$*" 2>/dev/null
  printf '%s\n' "$*" >&2
}

# Starts an application detached from this script, in a session of its own.
launch_app() {
  /usr/bin/setsid -f "$@" </dev/null >/dev/null 2>&1
}

# Puts the old application back in its place and starts it, telling it that
# the update failed; where it cannot go back, it is started where it stands.
restore_old_app() {
  log_cmd "Attempting to restore old application and launch it"
  if /bin/mv -T -- "$RENAMED_APP_PATH" "$APP_PATH"; then
    launch_app "$APP_PATH/Contents/MacOS/$APP_EXECUTABLE" --ovra-fail
  else
    log_cmd "Could not restore old application to $APP_PATH, starting it at $RENAMED_APP_PATH"
    launch_app "$RENAMED_APP_PATH/Contents/MacOS/$APP_EXECUTABLE" --ovra-fail
  fi
}

# Starts the new application, detached from this script so that it runs on
# when the script ends, and watches it for five seconds: the status it ended
# with before then, or 0 if it still runs. (Not a process group leader, setsid
# starts it in the same process, so $! is the application itself.)
start_new_app() {
  /usr/bin/setsid -w "$@" </dev/null >/dev/null 2>&1 &
  local pid=$! passes=0
  while [ "$passes" -lt 50 ]; do
    # Ended: this shell has reaped it and keeps its status for wait.
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      return
    fi
    /bin/sleep 0.1
    passes=$((passes + 1))
  done
  return 0
}

# Starts the old application, still in its place, telling it that the update
# failed.
start_old_app() {
  log_cmd "Starting old application at $APP_PATH"
  launch_app "$APP_PATH/Contents/MacOS/$APP_EXECUTABLE" --ovra-fail
}

# Removes what it can of a copy of the new application that this script put
# where it is.
remove_new_app() {
  /bin/chmod -R u+w -- "$1" 2>/dev/null
  /bin/rm -fr -- "$1"
}

APP_NAME=@@APP_NAME@@
APP_PARENT=@@APP_PARENT@@
APP_VERSION=@@APP_VERSION@@
APP_EXECUTABLE=@@APP_EXECUTABLE@@
NEW_APP_NAME=@@NEW_APP_NAME@@
NEW_APP_PARENT=@@NEW_APP_PARENT@@
NEW_APP_EXECUTABLE=@@NEW_APP_EXECUTABLE@@
TEMP_FOLDER_PATH=@@TEMP_FOLDER@@
DOWNLOAD_FOLDER_PATH=@@DOWNLOAD_FOLDER@@
PID_FILE=@@PID_FILE_PATH@@
readonly true=1
readonly false=0

APP_PATH="$APP_PARENT/$APP_NAME"
NEW_APP_PATH="$NEW_APP_PARENT/$NEW_APP_NAME"

STAMP="$(/bin/date +%Y%m%d%H%M%S)"
RENAMED_APP_NAME="$(printf '%s' "$APP_NAME" | /bin/sed -E 's/\.[aA][pP][pP]//')-$STAMP.app"
RENAMED_APP_PATH="$APP_PARENT/$RENAMED_APP_NAME"
# Hidden, and beside the old application: on its file system.
STAGED_APP_PATH="$APP_PARENT/.$NEW_APP_NAME.new-$STAMP"

log_cmd "STARTING UPDATE OF $APP_NAME"

COUNTER=10
while [ -f "$PID_FILE" ]; do
  log_cmd "Checking to see if $PID_FILE exists, $COUNTER"
  /bin/sleep 1
  COUNTER=$((COUNTER - 1))
  if [ "$COUNTER" -eq 0 ]; then
    log_cmd "ERROR: Could not update app, it never quit"
    start_old_app
    exit 1
  fi
done

PROCEED=$true

# The new application is first copied beside the old one, which stays
# untouched until the copy is complete and can be started: a move from
# another file system (the temporary folder) copies, and may fail half-way.
# Our own unpacked copy is made owner-writable first, so that the move can
# remove what it has copied: archives keep read-only folders.
# -T: never move into a folder that happens to stand at the destination.
if [ -n "$DOWNLOAD_FOLDER_PATH" ]; then
  /bin/chmod -R u+w -- "$NEW_APP_PATH"
fi
log_cmd "Moving new application $NEW_APP_PATH to folder $APP_PARENT"
if /bin/mv -T -- "$NEW_APP_PATH" "$STAGED_APP_PATH"; then
  log_cmd "...confirmed"
else
  log_cmd "Could not move in new application"
  remove_new_app "$STAGED_APP_PATH"
  start_old_app
  PROCEED=$false
fi

if [ "$PROCEED" -eq "$true" ]; then
  STAGED_EXECUTABLE_PATH="$STAGED_APP_PATH/Contents/MacOS/$NEW_APP_EXECUTABLE"
  if [ ! -f "$STAGED_EXECUTABLE_PATH" ] || [ ! -x "$STAGED_EXECUTABLE_PATH" ]; then
    log_cmd "New application cannot be started: $STAGED_EXECUTABLE_PATH is not an executable file"
    # Back where it was unpacked; what does not get there goes.
    /bin/mv -T -- "$STAGED_APP_PATH" "$NEW_APP_PATH" || remove_new_app "$STAGED_APP_PATH"
    start_old_app
    PROCEED=$false
  fi
fi

if [ "$PROCEED" -eq "$true" ]; then
  log_cmd "Renaming old application $APP_NAME to $RENAMED_APP_NAME"
  if /bin/mv -T -- "$APP_PATH" "$RENAMED_APP_PATH"; then
    log_cmd "...confirmed"
  else
    log_cmd "Could not rename old application to $RENAMED_APP_PATH"
    remove_new_app "$STAGED_APP_PATH"
    start_old_app
    PROCEED=$false
  fi
fi

# Within one folder: a rename, nothing is copied.
if [ "$PROCEED" -eq "$true" ]; then
  if ! /bin/mv -T -- "$STAGED_APP_PATH" "$APP_PARENT/$NEW_APP_NAME"; then
    log_cmd "Could not move in new application"
    remove_new_app "$STAGED_APP_PATH"
    restore_old_app
    PROCEED=$false
  fi
fi

# The old application stays, aside, until the new one has been seen to start:
# one that cannot (a library the system lacks, a crash at start) gives way to
# it again.
if [ "$PROCEED" -eq "$true" ]; then
  INSTALLED_APP_PATH="$APP_PARENT/$NEW_APP_NAME"
  log_cmd "Starting new application at $INSTALLED_APP_PATH"
  start_new_app "$INSTALLED_APP_PATH/Contents/MacOS/$NEW_APP_EXECUTABLE" --ovra-success "$APP_VERSION"
  NEW_APP_STATUS=$?
  if [ "$NEW_APP_STATUS" -ne 0 ]; then
    log_cmd "New application exited with status $NEW_APP_STATUS at start"
    remove_new_app "$INSTALLED_APP_PATH"
    restore_old_app
    PROCEED=$false
  fi
fi

if [ "$PROCEED" -eq "$true" ]; then
  log_cmd "Removing old application $RENAMED_APP_NAME"
  /bin/rm -fr -- "$RENAMED_APP_PATH"
  # The download with whatever else the archive held beside the application.
  if [ -n "$DOWNLOAD_FOLDER_PATH" ]; then
    log_cmd "Removing download folder $DOWNLOAD_FOLDER_PATH"
    /bin/rm -fr -- "$DOWNLOAD_FOLDER_PATH"
  fi
  log_cmd "Removing temp folder"
  /bin/rm -fr -- "$TEMP_FOLDER_PATH"
fi
)SCRIPT";

// One pass over the template: a value is never searched for placeholders, so
// a name that happens to contain one stays exactly as it is.
std::string Fill(std::string_view text, const std::map<std::string, std::string, std::less<>>& values) {
  // Copies the text piece by piece; position is the first character not yet copied. With X
  // standing for 'v', "A=@@X@@;" first yields "A=" and the value, then position moves behind the
  // closing marks, and the append after the loop adds ";".
  std::string result;
  // The extra 1024 bytes are room for the values. This only saves reallocations; longer values
  // still fit.
  result.reserve(text.size() + 1024);
  size_t position = 0;
  while (position < text.size()) {
    size_t start = text.find("@@", position);
    if (start == std::string_view::npos) break;
    size_t end = text.find("@@", start + 2);
    // An opening mark without a partner ends the search too, so the mark and everything behind it
    // are copied as they stand by the last append.
    if (end == std::string_view::npos) break;
    // The name lies between the two marks: in "A=@@X@@" start is 2 and end is 5, so its length is
    // 5 - 2 - 2 = 1. The map's std::less<> lets find take the view without building a string
    // first.
    auto found = values.find(text.substr(start + 2, end - start - 2));
    if (found == values.end()) {
      // For an unknown name only the opening marks are copied, and the search goes on right behind
      // them. The closing marks may therefore open the next name: with X known, "@@no@@X@@"
      // becomes "@@no" followed by the value of X.
      result.append(text.substr(position, start + 2 - position));
      position = start + 2;
      continue;
    }
    result.append(text.substr(position, start - position));
    result.append(found->second);
    // Continues in the template behind the closing marks. Position grows in every round, so the
    // loop ends.
    position = end + 2;
  }
  // Position is at most the length of the text, where substr returns an empty view instead of
  // throwing, so a mark at the very end needs no special case.
  result.append(text.substr(position));
  return result;
}

}  // namespace

// Inside single quotes bash expands nothing, so the quote character is the only one that needs
// care: it closes the string, adds an escaped quote and opens the string again. The text it's
// becomes 'it'\''s', and an empty text becomes '', which is still a word of its own.
std::string ShellQuote(std::string_view text) { return "'" + ReplaceAll(text, "'", "'\\''") + "'"; }

// Trailing slashes go because the script puts its own "/" between folder and name. For the root
// folder the result is '', and joining it with "/" and a name still gives a correct absolute path.
std::string ShellPathQuote(const FolderItemPtr& item) {
  std::string path = Deref(item).NativePath();
  while (!path.empty() && path.back() == '/') path.pop_back();
  return ShellQuote(path);
}

// Only returns the text; saving and starting the script are up to the caller. Name and parent of
// each bundle are passed separately because the script forms the staged and the renamed path in
// the old bundle's parent folder. In the line feed step "\r\n" is replaced before the single "\r",
// otherwise each such pair would turn into two line feeds.
std::string BundleScript(const BundleScriptValues& values) {
  const FolderItem& bundle = Deref(values.Bundle);
  const FolderItem& newBundle = Deref(values.NewBundle);
  // UNIX line feeds in the script's own lines; the values stay byte for byte.
  std::string lines = ReplaceAll(ReplaceAll(kTemplate, "\r\n", "\n"), "\r", "\n");
  // The download folder is optional. Without one the script receives '', and its -n tests then
  // skip both making the new bundle writable and removing the folder.
  std::string downloadFolder = values.DownloadFolder ? ShellPathQuote(values.DownloadFolder) : ShellQuote("");
  // The keys must match the marks in the template, since a mark without a key stays in the script
  // as literal text. The marks stand there without quotes, so each value has to bring its own:
  // APP_NAME=@@APP_NAME@@ becomes APP_NAME='My App.app', whereas without the quotes bash would
  // take App.app for a command to run.
  return Fill(lines, {
                         {"APP_NAME", ShellQuote(bundle.Name())},
                         {"APP_PARENT", ShellPathQuote(bundle.Parent())},
                         {"APP_VERSION", ShellQuote(values.Version)},
                         {"APP_EXECUTABLE", ShellQuote(values.Executable)},
                         {"NEW_APP_NAME", ShellQuote(newBundle.Name())},
                         {"NEW_APP_PARENT", ShellPathQuote(newBundle.Parent())},
                         {"NEW_APP_EXECUTABLE", ShellQuote(values.NewExecutable)},
                         {"TEMP_FOLDER", ShellPathQuote(values.TempFolder)},
                         {"PID_FILE_PATH", ShellPathQuote(values.MarkerFile)},
                         {"DOWNLOAD_FOLDER", downloadFolder},
                     });
}

}  // namespace Ovra
