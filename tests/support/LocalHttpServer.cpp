/*
 * Runs a small HTTP server on the loopback address and answers through a handler supplied by the
 * test. One thread accepts connections and starts a thread for each, which reads one request head,
 * records it, calls the handler, sends the response and closes. mMutex guards the handler, the
 * recorded requests and the list of open clients. The destructor wakes the blocked threads and
 * then joins them.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace {
std::string Lower(std::string text) {
  // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return instead of SIGPIPE.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 401:
      return "Unauthorized";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}
}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : mHandler(std::move(handler)) {
  mListener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (mListener < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  address.sin_port = 0;
  if (::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(mListener, 64) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  socklen_t length = sizeof address;
  ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
  mPort = ntohs(address.sin_port);
  mAcceptThread = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // Setting the flag under the lock means a client is either already in mClients and shut down
    // here, or AcceptLoop sees the flag and closes it.
    mStopping = true;
    for (int client : mClients) ::shutdown(client, SHUT_RDWR);
  }
  mStopped.notify_all();
  ::shutdown(mListener, SHUT_RDWR);
  ::close(mListener);
  // The accept thread is joined first because it alone adds to mThreads. The lock is no longer
  // held, since each Serve needs it to finish.
  mAcceptThread.join();
  for (auto& thread : mThreads) thread.join();
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

std::vector<HttpRequest> LocalHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mRequests;
}

void LocalHttpServer::SetHandler(Handler handler) {
  // Requests that have already copied the old handler still finish with it.
  std::lock_guard<std::mutex> lock(mMutex);
  mHandler = std::move(handler);
}

void LocalHttpServer::AcceptLoop() {
  while (!mStopping) {
    int client = ::accept(mListener, nullptr, nullptr);
    if (client < 0) {
      if (mStopping) return;
      continue;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    // The server may have begun stopping between accept and taking the lock.
    if (mStopping) {
      ::close(client);
      return;
    }
    mClients.push_back(client);
    mThreads.emplace_back([this, client] { Serve(client); });
  }
}

void LocalHttpServer::Serve(int client) {
  std::string data;
  char buffer[4096];
  // Reads until the blank line that ends the head, or until 65536 bytes have come in. Without that
  // blank line nothing is recorded or answered.
  while (data.find("\r\n\r\n") == std::string::npos && data.size() < 65536) {
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  size_t end = data.find("\r\n\r\n");
  if (end != std::string::npos) {
    HttpRequest request;
    size_t lineEnd = data.find("\r\n");
    std::string line = data.substr(0, lineEnd);
    // For "GET /a?b HTTP/1.1" the spaces are at 3 and 8, so the target is the four characters from
    // 4.
    size_t space1 = line.find(' '), space2 = line.rfind(' ');
    request.method = line.substr(0, space1);
    request.target = line.substr(space1 + 1, space2 - space1 - 1);
    // The last header's line break is the one found at end, so pos then moves past end and the
    // loop stops.
    for (size_t pos = lineEnd + 2; pos < end;) {
      size_t next = data.find("\r\n", pos);
      std::string header = data.substr(pos, next - pos);
      size_t colon = header.find(':');
      if (colon != std::string::npos) {
        std::string value = header.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        // Names are stored in lower case, and a repeated header keeps its last value.
        request.headers[Lower(header.substr(0, colon))] = value;
      }
      pos = next + 2;
    }
    // The handler is copied under the lock and called outside it, so a slow one does not hold up
    // other connections and may itself call Requests.
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mRequests.push_back(request);
      handler = mHandler;
    }
    HttpResponse response = handler(request);
    if (response.neverAnswer) {
      std::unique_lock<std::mutex> lock(mMutex);
      // Waiting releases the lock, and shutdown ends the wait early.
      mStopped.wait_for(lock, std::chrono::seconds(60), [this] { return mStopping.load(); });
    } else {
      std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
      for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
      // The length is that of the full body even when the body is then held back, for HEAD or
      // dropAfterHeaders.
      head += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
      bool ok = SendAll(client, head);
      if (!response.dropAfterHeaders && request.method != "HEAD") {
        // Without a chunk size the whole body is one piece. A body of 10 bytes with chunkSize 4
        // goes out as 4, 4 and 2.
        size_t piece = response.chunkSize ? response.chunkSize : std::max<size_t>(response.body.size(), 1);
        for (size_t pos = 0; ok && pos < response.body.size() && !mStopping; pos += piece) {
          if (response.chunkDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(response.chunkDelayMs));
          ok = SendAll(client, response.body.substr(pos, piece));
        }
      }
    }
  }
  // The client leaves the list and is closed under one lock, so the destructor cannot shut down a
  // descriptor number that has since been reused.
  std::lock_guard<std::mutex> lock(mMutex);
  mClients.erase(std::remove(mClients.begin(), mClients.end(), client), mClients.end());
  ::shutdown(client, SHUT_RDWR);
  ::close(client);
}
