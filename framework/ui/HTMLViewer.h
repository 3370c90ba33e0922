#pragma once

#include <functional>
#include <set>
#include <string>

#include "framework/core/FolderItem.h"
#include "framework/ui/Control.h"

class QTextBrowser;

// Shows an HTML page (the toolkit's rich-text browser: no scripts, and no
// resources fetched from the network).
//
// Every load asks CancelLoad first, with the address about to be shown; true
// cancels it. A link the user clicks is such a load. A link that asks for a
// new window (target="_blank") asks NewWindow for the viewer to show it in
// instead, and that viewer's CancelLoad decides; without one it goes nowhere.
class HTMLViewer : public ControlOf<HTMLViewer> {
 public:
  HTMLViewer();

  // Shows html as a page whose address is file (written there first, so
  // relative references resolve beside it).
  void LoadPage(const std::string& html, const FolderItemPtr& file);
  // Shows the page at url (local files; other addresses show nothing).
  void LoadURL(const std::string& url);
  // The text of the page shown, without markup.
  std::string PlainText() const;

  std::function<bool(HTMLViewer&, const std::string& url)> CancelLoad;
  std::function<HTMLViewer*(HTMLViewer&)> NewWindow;
  std::function<void(HTMLViewer&, int64_t errorNumber, const std::string& message)> Error;

  // Acts as a click on the link with this address.
  void ClickLink(const std::string& href);

 private:
  QTextBrowser* Browser() const;
  bool Cancelled(const std::string& url);

  std::set<std::string> mNewWindowLinks;
};
