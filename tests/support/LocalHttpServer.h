#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests: it listens on a free port,
// answers every connection from a thread of its own with the handler's
// response (one request per connection) and records the requests. It stops
// when released.
struct HttpRequest {
  std::string method;
  std::string target;                          // path and query
  std::map<std::string, std::string> headers;  // names in lower case
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool neverAnswer = false;       // hold the connection without a byte until stopped
  size_t chunkSize = 0;           // > 0: send the body in pieces of this size...
  int chunkDelayMs = 0;           // ...with this pause before each piece
  bool dropAfterHeaders = false;  // close the connection after the headers

  static HttpResponse Text(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
  }
  static HttpResponse Redirect(const std::string& location, int status = 302) {
    HttpResponse response;
    response.status = status;
    response.headers.emplace_back("Location", location);
    return response;
  }
};

class LocalHttpServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  explicit LocalHttpServer(Handler handler);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return mPort; }
  std::string Url(const std::string& path) const;  // "http://127.0.0.1:PORT" + path
  std::vector<HttpRequest> Requests() const;
  void SetHandler(Handler handler);

 private:
  void AcceptLoop();
  void Serve(int client);

  Handler mHandler;
  int mListener = -1;
  int mPort = 0;
  std::atomic<bool> mStopping{false};
  mutable std::mutex mMutex;
  std::condition_variable mStopped;
  std::vector<HttpRequest> mRequests;
  std::vector<int> mClients;
  std::vector<std::thread> mThreads;
  std::thread mAcceptThread;
};
