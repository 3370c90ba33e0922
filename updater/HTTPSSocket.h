#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/net/HTTPSecureSocket.h"

namespace Ovra {

// The updater's HTTP client. Before every request it chooses TLS on port 443
// or plain HTTP on port 80 from the URL (or ForceSecure), takes credentials
// written into the URL ("https://name:password@host/...") out of it and
// answers an authentication challenge with them. The credentials are held
// only for the socket's current request and never logged or shown.
class HTTPSSocket : public HTTPSecureSocket {
 public:
  bool ForceSecure = false;

  // Asked first when a server wants credentials; true when it filled them.
  std::function<bool(const std::string& realm, const InternetHeaders& headers, std::string& name,
                     std::string& password)>
      AuthenticationRequired;

  void Get(const std::string& url) override;
  void Get(const std::string& url, const FolderItemPtr& file) override;
  bool Get(const std::string& url, const FolderItemPtr& file, int timeout) override;
  std::string Get(const std::string& url, int timeout) override;
  void GetHeaders(const std::string& url) override;
  std::shared_ptr<InternetHeaders> GetHeaders(const std::string& url, int timeout) override;
  void SendRequest(const std::string& method, const std::string& url) override;
  void SendRequest(const std::string& method, const std::string& url, const FolderItemPtr& file) override;
  bool SendRequest(const std::string& method, const std::string& url, const FolderItemPtr& file, int timeout) override;
  std::string SendRequest(const std::string& method, const std::string& url, int timeout) override;

  // Follows "Location" headers from url (each header request limited to
  // timeout seconds) and returns the last address reached, trimmed: at most
  // redirectLimit steps (below 1: at most kRedirectCap).
  std::string GetRedirectAddress(std::string url, int timeout, int redirectLimit);
  static constexpr int kRedirectCap = 20;

 protected:
  bool Event_AuthenticationRequired(const std::string& realm, const InternetHeaders& headers, std::string& name,
                                    std::string& password) override;

 private:
  std::string SetSecure(std::string url);

  std::string Username;
  std::string Password;
};

}  // namespace Ovra
