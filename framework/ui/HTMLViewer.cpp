#include "framework/ui/HTMLViewer.h"

#include <QTextBrowser>
#include <QUrl>

#include "framework/core/StagedFile.h"
#include "framework/core/UnhandledException.h"
#include "framework/regex/RegEx.h"

namespace {
// The addresses of the links that ask for a new window.
std::set<std::string> NewWindowLinks(const std::string& html) {
  std::set<std::string> links;
  static RegEx anchor(R"(<a\s[^>]*>)");
  static RegEx target(R"(\starget\s*=\s*["']?_blank)");
  static RegEx href(R"re(\shref\s*=\s*(?|"([^"]*)"|'([^']*)'|([^\s>]+)))re");
  std::string rest = html;
  while (auto tag = anchor.Search(rest)) {
    std::string text = tag->SubExpressionString(0);
    if (target.Search(text)) {
      if (auto link = href.Search(text)) links.insert(link->SubExpressionString(1));
    }
    rest = rest.substr(static_cast<size_t>(tag->SubExpressionStart(0)) + text.size());
  }
  return links;
}
}  // namespace

HTMLViewer::HTMLViewer() : ControlOf<HTMLViewer>(new QTextBrowser) {
  Browser()->setOpenLinks(false);
  Browser()->setOpenExternalLinks(false);
  QObject::connect(Browser(), &QTextBrowser::anchorClicked,
                   [this](const QUrl& url) { RunEventHandler([&] { ClickLink(url.toString().toStdString()); }); });
}

QTextBrowser* HTMLViewer::Browser() const { return static_cast<QTextBrowser*>(Widget()); }

bool HTMLViewer::Cancelled(const std::string& url) { return CancelLoad && CancelLoad(*this, url); }

void HTMLViewer::LoadPage(const std::string& html, const FolderItemPtr& file) {
  QUrl address = QUrl::fromLocalFile(QString::fromStdString(Deref(file).NativePath()));
  if (Cancelled(address.toString().toStdString())) return;
  StagedFile page(file);
  page.Write(html);
  page.Commit();
  mNewWindowLinks = NewWindowLinks(html);
  Browser()->document()->setBaseUrl(address);
  Browser()->setHtml(QString::fromStdString(html));
}

void HTMLViewer::LoadURL(const std::string& url) {
  if (Cancelled(url)) return;
  mNewWindowLinks.clear();
  Browser()->setSource(QUrl(QString::fromStdString(url)));
}

std::string HTMLViewer::PlainText() const { return Browser()->toPlainText().toStdString(); }

void HTMLViewer::ClickLink(const std::string& href) {
  if (mNewWindowLinks.count(href)) {
    HTMLViewer* target = NewWindow ? NewWindow(*this) : nullptr;
    if (target) target->LoadURL(href);
    return;
  }
  LoadURL(href);
}
