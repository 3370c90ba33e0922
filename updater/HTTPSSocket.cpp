#include "updater/HTTPSSocket.h"

#include "framework/core/EventLoop.h"
#include "framework/core/Text.h"
#include "framework/net/URLEncoding.h"
#include "framework/regex/RegEx.h"

namespace Ovra {

std::string HTTPSSocket::SetSecure(std::string url) {
  bool secure = ForceSecure || TextEquals(Trim(url).substr(0, 8), "https://");
  Secure = secure;
  Port = secure ? 443 : 80;
  ConnectionType = 3;
  static RegEx credentials(R"(^(?:https?://)([^:/\x20@]+):([^:/\x20@]*)@(.*))");
  if (auto match = credentials.Search(url)) {
    Username = DecodeURLComponent(match->SubExpressionString(1));
    Password = DecodeURLComponent(match->SubExpressionString(2));
    return match->SubExpressionString(3);
  }
  Username.clear();
  Password.clear();
  return url;
}

bool HTTPSSocket::Event_AuthenticationRequired(const std::string& realm, const InternetHeaders& headers,
                                               std::string& name, std::string& password) {
  if (AuthenticationRequired && AuthenticationRequired(realm, headers, name, password)) return true;
  if (Username.empty()) return false;
  name = Username;
  password = Password;
  return true;
}

void HTTPSSocket::Get(const std::string& url) { HTTPSecureSocket::Get(SetSecure(url)); }

void HTTPSSocket::Get(const std::string& url, const FolderItemPtr& file) {
  HTTPSecureSocket::Get(SetSecure(url), file);
}

bool HTTPSSocket::Get(const std::string& url, const FolderItemPtr& file, int timeout) {
  return HTTPSecureSocket::Get(SetSecure(url), file, timeout);
}

std::string HTTPSSocket::Get(const std::string& url, int timeout) {
  return HTTPSecureSocket::Get(SetSecure(url), timeout);
}

void HTTPSSocket::GetHeaders(const std::string& url) { HTTPSecureSocket::GetHeaders(SetSecure(url)); }

std::shared_ptr<InternetHeaders> HTTPSSocket::GetHeaders(const std::string& url, int timeout) {
  return HTTPSecureSocket::GetHeaders(SetSecure(url), timeout);
}

void HTTPSSocket::SendRequest(const std::string& method, const std::string& url) {
  HTTPSecureSocket::SendRequest(method, SetSecure(url));
}

void HTTPSSocket::SendRequest(const std::string& method, const std::string& url, const FolderItemPtr& file) {
  HTTPSecureSocket::SendRequest(method, SetSecure(url), file);
}

bool HTTPSSocket::SendRequest(const std::string& method, const std::string& url, const FolderItemPtr& file,
                              int timeout) {
  return HTTPSecureSocket::SendRequest(method, SetSecure(url), file, timeout);
}

std::string HTTPSSocket::SendRequest(const std::string& method, const std::string& url, int timeout) {
  return HTTPSecureSocket::SendRequest(method, SetSecure(url), timeout);
}

std::string HTTPSSocket::GetRedirectAddress(std::string url, int timeout, int redirectLimit) {
  if (url.empty()) return url;
  // An unlimited walk is still bounded: a server that redirects forever must
  // not hold the user-interface thread forever.
  int remaining = redirectLimit < 1 ? kRedirectCap : redirectLimit;
  while (true) {
    auto headers = GetHeaders(url, timeout);
    if (!headers) break;
    std::string location = headers->Value("Location");
    if (location.empty()) break;
    url = location;
    --remaining;
    YieldToEventLoop();
    if (remaining <= 0) break;
  }
  return Trim(url);
}

}  // namespace Ovra
