#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/FolderItem.h"
#include "framework/core/LifetimeToken.h"
#include "framework/net/InternetHeaders.h"

// An HTTP(S) client for one request at a time, on the user-interface thread.
//
// The scheme and default port come from Secure and Port (a URL may name its
// own port); credentials are never sent unless a server asks for them and
// Event_AuthenticationRequired supplies them. TLS verifies the server's
// certificate and admits TLS 1.2 or later. Redirects are not followed: a
// redirect is a reply like any other, with its "Location" header.
//
// Synchronous operations block for at most their time-out (seconds; 0 or less
// waits without limit) while timer and socket events go on; user input waits.
// They report a failure by an empty text, nil headers or false.
// Asynchronous operations return at once and report through the events, on
// the same thread. A transport failure (no HTTP reply at all) raises Error
// with a code: 103 the host name cannot be resolved, 102 any other
// connection failure, 106 the download file cannot be written. A reply with
// any HTTP status, 404 included, is a completed request.
// An event handler may release the socket.
class HTTPSecureSocket {
 public:
  HTTPSecureSocket();
  virtual ~HTTPSecureSocket();  // ends a running request without events
  HTTPSecureSocket(const HTTPSecureSocket&) = delete;
  HTTPSecureSocket& operator=(const HTTPSecureSocket&) = delete;

  bool Secure = false;
  int Port = 80;
  int ConnectionType = 3;  // 3: TLS 1.2 or later
  // Replies kept in memory (not downloads into a file) longer than
  // MaximumReplyBytes fail; a caller that knows its replies are small sets
  // a lower bound.
  static constexpr int64_t kMaximumReplyBytes = 64 * 1024 * 1024;
  int64_t MaximumReplyBytes = kMaximumReplyBytes;

  virtual void Get(const std::string& url);
  virtual void Get(const std::string& url, const FolderItemPtr& file);
  virtual bool Get(const std::string& url, const FolderItemPtr& file, int timeout);
  virtual std::string Get(const std::string& url, int timeout);
  virtual void GetHeaders(const std::string& url);
  virtual std::shared_ptr<InternetHeaders> GetHeaders(const std::string& url, int timeout);
  virtual void SendRequest(const std::string& method, const std::string& url);
  virtual void SendRequest(const std::string& method, const std::string& url, const FolderItemPtr& file);
  virtual bool SendRequest(const std::string& method, const std::string& url, const FolderItemPtr& file, int timeout);
  virtual std::string SendRequest(const std::string& method, const std::string& url, int timeout);

  // Ends the running request; no event follows.
  void Disconnect();
  bool IsConnected() const;
  // Of the last reply: its HTTP status (0 when none came) and its headers.
  int HTTPStatusCode() const { return mStatus; }
  std::shared_ptr<InternetHeaders> PageHeaders() const { return mHeaders; }
  int LastErrorCode() const { return mErrorCode; }
  // Downloads into a file fail (like a lost connection) past this many bytes:
  // a hostile or intercepted server could otherwise fill the disk.
  static constexpr int64_t kMaximumDownloadBytes = int64_t{2} * 1024 * 1024 * 1024;
  int64_t MaximumDownloadBytes = kMaximumDownloadBytes;

  std::function<void(int64_t bytesReceived, int64_t totalBytes, const std::string& newData)> ReceiveProgress;
  std::function<void(const std::string& url, int status, const std::shared_ptr<InternetHeaders>& headers,
                     const FolderItemPtr& file)>
      DownloadComplete;
  std::function<void(const std::string& url, int status, const std::shared_ptr<InternetHeaders>& headers,
                     const std::string& content)>
      PageReceived;
  std::function<void(const std::shared_ptr<InternetHeaders>& headers, int status)> HeadersReceived;
  std::function<void(int code)> Error;
  std::function<bool(const std::string& realm, const InternetHeaders& headers, std::string& name,
                     std::string& password)>
      AuthenticationRequired;

 protected:
  // A server asks for credentials; true when name and password were filled.
  virtual bool Event_AuthenticationRequired(const std::string& realm, const InternetHeaders& headers, std::string& name,
                                            std::string& password);

 private:
  struct Request;
  enum class Kind { Page, File, Headers };
  void Start(const std::string& method, const std::string& url, const FolderItemPtr& file, Kind kind, bool async);
  bool Wait(int timeout);
  bool Fetch(const std::string& method, const std::string& url, const FolderItemPtr& file, int timeout);
  void Finish();

  std::unique_ptr<Request> mRequest;
  int mStatus = 0;
  int mErrorCode = 0;
  std::shared_ptr<InternetHeaders> mHeaders;
  LifetimeToken mLifetime;
};
