#include "framework/net/HTTPSecureSocket.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include "framework/core/Text.h"
#include "framework/core/UnhandledException.h"

namespace {
constexpr int kErrorLostConnection = 102;
constexpr int kErrorNameResolution = 103;
constexpr int kErrorWriteFile = 106;

int ErrorCodeOf(QNetworkReply::NetworkError error) {
  return error == QNetworkReply::HostNotFoundError ? kErrorNameResolution : kErrorLostConnection;
}

// The address actually requested: the scheme and default port follow the
// socket's settings, credentials never travel in the URL.
QUrl RequestUrl(const std::string& url, bool secure, int port) {
  std::string text = Trim(url);
  size_t scheme = text.find("://");
  if (scheme != std::string::npos && text.find('/') > scheme) text = text.substr(scheme + 3);
  QUrl result(QString::fromStdString((secure ? "https://" : "http://") + text));
  result.setUserInfo(QString());
  if (result.port() == -1 && port != (secure ? 443 : 80)) result.setPort(port);
  return result;
}

std::shared_ptr<InternetHeaders> HeadersOf(const QNetworkReply& reply) {
  auto headers = std::make_shared<InternetHeaders>();
  for (const auto& [name, value] : reply.rawHeaderPairs())
    headers->AppendHeader(name.toStdString(), value.toStdString());
  return headers;
}
}  // namespace

struct HTTPSecureSocket::Request {
  QObject context;                                             // receiver of every connection: gone with the request
  QNetworkAccessManager* manager = new QNetworkAccessManager;  // per request: nothing carried over
  QNetworkReply* reply = nullptr;
  std::unique_ptr<QFile> file;
  FolderItemPtr fileItem;
  std::string url;
  std::string body;
  Kind kind = Kind::Page;
  bool async = false;
  bool finished = false;
  bool failed = false;  // too long, or the file could not be written
  int failureCode = 0;
  int64_t received = 0;
  bool inSignal = false;
  LifetimeToken lifetime;

  ~Request() {
    QObject::disconnect(manager, nullptr, &context, nullptr);
    if (reply) QObject::disconnect(reply, nullptr, &context, nullptr);
    if (reply && !finished) reply->abort();
    // The manager owns the reply, which may be the one emitting right now.
    if (inSignal)
      manager->deleteLater();
    else
      delete manager;
  }

  template <class F>
  void Guarded(F&& f) {
    auto watch = lifetime.Watched();
    inSignal = true;
    RunEventHandler(std::forward<F>(f));
    if (watch.Alive()) inSignal = false;
  }

  void Fail(int code) {
    failed = true;
    failureCode = code;
    reply->abort();
  }
};

HTTPSecureSocket::HTTPSecureSocket() = default;

// The token goes first, then the request.
HTTPSecureSocket::~HTTPSecureSocket() = default;

bool HTTPSecureSocket::Event_AuthenticationRequired(const std::string& realm, const InternetHeaders& headers,
                                                    std::string& name, std::string& password) {
  return AuthenticationRequired && AuthenticationRequired(realm, headers, name, password);
}

void HTTPSecureSocket::Start(const std::string& method, const std::string& url, const FolderItemPtr& file, Kind kind,
                             bool async) {
  mRequest.reset();
  mStatus = 0;
  mErrorCode = 0;
  mHeaders = nullptr;
  auto request = std::make_unique<Request>();
  Request* r = request.get();
  r->kind = kind;
  r->async = async;
  r->fileItem = file;
  QUrl address = RequestUrl(url, Secure, Port);
  r->url = address.toString().toStdString();
  mRequest = std::move(request);

  if (file) {
    r->file = std::make_unique<QFile>(QString::fromStdString(file->NativePath()));
    if (!r->file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      r->finished = true;
      r->failed = true;
      mErrorCode = kErrorWriteFile;
      if (async)
        QTimer::singleShot(0, &r->context, [this, r] {
          r->Guarded([this] {
            if (Error) Error(mErrorCode);
          });
        });
      return;
    }
  }

  QNetworkRequest networkRequest(address);
  networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  networkRequest.setSslConfiguration(tls);

  QObject::connect(
      r->manager, &QNetworkAccessManager::authenticationRequired, &r->context,
      [this, r](QNetworkReply* reply, QAuthenticator* authenticator) {
        r->Guarded([&] {
          std::string name, password;
          if (Event_AuthenticationRequired(authenticator->realm().toStdString(), *HeadersOf(*reply), name, password)) {
            authenticator->setUser(QString::fromStdString(name));
            authenticator->setPassword(QString::fromStdString(password));
          }
        });
      });

  if (method == "GET")
    r->reply = r->manager->get(networkRequest);
  else if (method == "HEAD")
    r->reply = r->manager->head(networkRequest);
  else
    r->reply = r->manager->sendCustomRequest(networkRequest, QByteArray::fromStdString(method));

  QObject::connect(r->reply, &QNetworkReply::readyRead, &r->context, [this, r] {
    QByteArray chunk = r->reply->readAll();
    if (chunk.isEmpty() || r->failed) return;
    r->received += chunk.size();
    if (r->file) {
      if (r->received > MaximumDownloadBytes) return r->Fail(kErrorLostConnection);
      if (r->file->write(chunk) != chunk.size()) return r->Fail(kErrorWriteFile);
    } else if (r->received > MaximumReplyBytes) {
      return r->Fail(kErrorLostConnection);
    } else {
      r->body.append(chunk.constData(), static_cast<size_t>(chunk.size()));
    }
    if (r->async && ReceiveProgress) {
      QVariant length = r->reply->header(QNetworkRequest::ContentLengthHeader);
      int64_t total = length.isValid() ? length.toLongLong() : -1;
      r->Guarded([&] { ReceiveProgress(r->received, total, chunk.toStdString()); });
    }
  });
  QObject::connect(r->reply, &QNetworkReply::finished, &r->context, [this, r] { Finish(); });
}

void HTTPSecureSocket::Finish() {
  Request* r = mRequest.get();
  r->finished = true;
  QNetworkReply* reply = r->reply;
  if (r->file) r->file->close();
  QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  mStatus = status.isValid() ? status.toInt() : 0;
  mHeaders = mStatus ? HeadersOf(*reply) : nullptr;
  if (r->failed)
    mErrorCode = r->failureCode;
  else if (mStatus == 0)
    mErrorCode = ErrorCodeOf(reply->error());
  if (mErrorCode) r->body.clear();
  if (!r->async) return;

  r->Guarded([this, r] {
    if (mErrorCode) {
      if (Error) Error(mErrorCode);
    } else if (r->kind == Kind::File) {
      if (DownloadComplete) DownloadComplete(r->url, mStatus, mHeaders, r->fileItem);
    } else if (r->kind == Kind::Headers) {
      if (HeadersReceived) HeadersReceived(mHeaders, mStatus);
    } else if (PageReceived) {
      PageReceived(r->url, mStatus, mHeaders, r->body);
    }
  });
}

bool HTTPSecureSocket::Wait(int timeout) {
  Request* r = mRequest.get();
  if (!r->finished) {
    QEventLoop loop;
    QObject::connect(r->reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (timeout > 0) timer.start(timeout * 1000);
    auto watch = mLifetime.Watched();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!watch.Alive() || mRequest.get() != r) return false;  // released or reused meanwhile
    if (!r->finished) {
      mRequest.reset();
      mErrorCode = kErrorLostConnection;
      return false;
    }
  }
  return mErrorCode == 0;
}

// The public operations call no virtual one: a subclass that prepares the URL
// in its overrides must see each request exactly once.
bool HTTPSecureSocket::Fetch(const std::string& method, const std::string& url, const FolderItemPtr& file,
                             int timeout) {
  Start(method, url, file, file ? Kind::File : Kind::Page, false);
  return Wait(timeout);
}

void HTTPSecureSocket::Get(const std::string& url) { Start("GET", url, nullptr, Kind::Page, true); }

void HTTPSecureSocket::Get(const std::string& url, const FolderItemPtr& file) {
  Start("GET", url, file, Kind::File, true);
}

bool HTTPSecureSocket::Get(const std::string& url, const FolderItemPtr& file, int timeout) {
  return Fetch("GET", url, file, timeout);
}

std::string HTTPSecureSocket::Get(const std::string& url, int timeout) {
  return Fetch("GET", url, nullptr, timeout) ? std::move(mRequest->body) : "";
}

void HTTPSecureSocket::GetHeaders(const std::string& url) { Start("HEAD", url, nullptr, Kind::Headers, true); }

std::shared_ptr<InternetHeaders> HTTPSecureSocket::GetHeaders(const std::string& url, int timeout) {
  Start("HEAD", url, nullptr, Kind::Headers, false);
  return Wait(timeout) ? mHeaders : nullptr;
}

void HTTPSecureSocket::SendRequest(const std::string& method, const std::string& url) {
  Start(method, url, nullptr, Kind::Page, true);
}

void HTTPSecureSocket::SendRequest(const std::string& method, const std::string& url, const FolderItemPtr& file) {
  Start(method, url, file, Kind::File, true);
}

bool HTTPSecureSocket::SendRequest(const std::string& method, const std::string& url, const FolderItemPtr& file,
                                   int timeout) {
  return Fetch(method, url, file, timeout);
}

std::string HTTPSecureSocket::SendRequest(const std::string& method, const std::string& url, int timeout) {
  return Fetch(method, url, nullptr, timeout) ? std::move(mRequest->body) : "";
}

void HTTPSecureSocket::Disconnect() { mRequest.reset(); }

bool HTTPSecureSocket::IsConnected() const { return mRequest && !mRequest->finished; }
