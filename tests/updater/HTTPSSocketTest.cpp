/*
 * Drives the updater's HTTP client against a local server whose handler each test supplies, and
 * checks both what the socket returns and what the server received. Synchronous calls hand back
 * the body or a success flag, with status 0 when no answer came; asynchronous downloads report
 * through callbacks that are set before Get starts. Several tests reuse one socket, which also
 * shows what is reset between requests. WaitUntil serves as a plain pause where its condition is
 * never true.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <string>

#include "tests/support/Fixtures.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Wait.h"
#include "updater/HTTPSSocket.h"

namespace {
// A port nothing listens on: connections are refused at once.
std::string ClosedPortUrl(const std::string& scheme) {
  int port;
  {
    // The server runs only to obtain a port number. Leaving the block destroys it, so the port is
    // closed again before the URL is used.
    LocalHttpServer probe([](const HttpRequest&) { return HttpResponse(); });
    port = probe.Port();
  }
  return scheme + "127.0.0.1:" + std::to_string(port) + "/x";
}

// The colon stays even when the password is empty, so reader without a password is encoded as the
// seven characters "reader:".
std::string Basic(const std::string& name, const std::string& password) {
  return "Basic " + QByteArray::fromStdString(name + ":" + password).toBase64().toStdString();
}

// Answers /secret with 200 only for the expected credentials.
HttpResponse Protected(const HttpRequest& request, const std::string& expected) {
  auto it = request.headers.find("authorization");
  if (it != request.headers.end() && it->second == expected) return HttpResponse::Text(200, "welcome");
  // The 401 has a body as well as the challenge, so a request that ends without credentials
  // returns this text instead of an empty string.
  auto challenge = HttpResponse::Text(401, "who are you?");
  challenge.headers.emplace_back("WWW-Authenticate", "Basic realm=\"updates\"");
  return challenge;
}
}  // namespace

TEST(HTTPSSocket, SchemeDecidesTLSAndPort) {
  struct Case {
    std::string url;
    bool force;
    bool secure;
    // Port follows the scheme and ForceSecure, not the port written in the URL: each URL here
    // names the probe's port, yet 80 or 443 is expected.
    int port;
  } cases[] = {
      {ClosedPortUrl("http://"), false, false, 80},
      {ClosedPortUrl("https://"), false, true, 443},
      {"   " + ClosedPortUrl("HTTPS://"), false, true, 443},
      {ClosedPortUrl("http://"), true, true, 443},
  };
  for (const auto& c : cases) {
    Ovra::HTTPSSocket socket;
    socket.ForceSecure = c.force;
    EXPECT_EQ(socket.Get(c.url, 5), "");
    EXPECT_EQ(socket.Secure, c.secure) << c.url;
    EXPECT_EQ(socket.Port, c.port) << c.url;
    EXPECT_EQ(socket.ConnectionType, 3);
    EXPECT_EQ(socket.HTTPStatusCode(), 0);
  }
}

TEST(HTTPSSocket, SynchronousGetReturnsBodiesOfEveryStatus) {
  LocalHttpServer server([](const HttpRequest& request) {
    if (request.target == "/page") return HttpResponse::Text(200, "hello");
    return HttpResponse::Text(404, "missing");
  });
  Ovra::HTTPSSocket socket;
  EXPECT_EQ(socket.Get(server.Url("/page"), 5), "hello");
  EXPECT_EQ(socket.HTTPStatusCode(), 200);
  EXPECT_EQ(socket.Get(server.Url("/nothing"), 5), "missing");
  EXPECT_EQ(socket.HTTPStatusCode(), 404);
  EXPECT_EQ(socket.Get(ClosedPortUrl("http://"), 5), "");
  EXPECT_EQ(socket.HTTPStatusCode(), 0);
}

TEST(HTTPSSocket, ASilentServerEndsAtTheTimeOut) {
  LocalHttpServer server([](const HttpRequest&) {
    HttpResponse response;
    response.neverAnswer = true;
    return response;
  });
  Ovra::HTTPSSocket socket;
  QElapsedTimer timer;
  timer.start();
  // The limit is one second; the 4000 ms checked below leave room for a slow machine while still
  // catching a wait that ignores it.
  EXPECT_EQ(socket.Get(server.Url("/packet"), 1), "");
  EXPECT_EQ(socket.HTTPStatusCode(), 0);
  EXPECT_FALSE(socket.IsConnected());
  EXPECT_LT(timer.elapsed(), 4000);
}

TEST(HTTPSSocket, CredentialsFromTheURLAnswerAChallengeOnly) {
  const std::string expected = Basic("us@er", "pa:ss");
  LocalHttpServer server([&](const HttpRequest& request) { return Protected(request, expected); });
  std::string hostAndPath = server.Url("/secret").substr(7);
  Ovra::HTTPSSocket socket;
  EXPECT_EQ(socket.Get("http://us%40er:pa%3Ass@" + hostAndPath, 5), "welcome");
  auto requests = server.Requests();
  // First a bare request, answered with 401, then the same one with the header. The escapes %40
  // and %3A must be decoded before the header is built, or the server would not find us@er and
  // pa:ss.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/secret");
  EXPECT_EQ(requests[0].headers.count("authorization"), 0u);  // nothing sent before the challenge
  EXPECT_EQ(requests[1].headers["authorization"], expected);

  // The next request without credentials clears them: the challenge stays unanswered.
  EXPECT_EQ(socket.Get(server.Url("/secret"), 5), "who are you?");
  EXPECT_EQ(socket.HTTPStatusCode(), 401);
  // Without a scheme the credentials are not recognised, and never sent.
  EXPECT_EQ(socket.Get("us%40er:pa%3Ass@" + hostAndPath, 5), "who are you?");
  auto later = server.Requests();
  ASSERT_EQ(later.size(), 4u);
  for (size_t i = 2; i < later.size(); ++i) EXPECT_EQ(later[i].headers.count("authorization"), 0u);
}

TEST(HTTPSSocket, EmptyPasswordAndOwnHandlerFirst) {
  // Not const, and captured by reference: the assignment further down changes what the running
  // server accepts.
  std::string expected = Basic("reader", "");
  LocalHttpServer server([&](const HttpRequest& request) { return Protected(request, expected); });
  std::string hostAndPath = server.Url("/secret").substr(7);
  Ovra::HTTPSSocket socket;
  EXPECT_EQ(socket.Get("http://reader:@" + hostAndPath, 5), "welcome");

  expected = Basic("handler", "secret");
  std::string realm;
  // The URL still names reader, which the server now refuses, so a welcome shows that the
  // handler's name and password are used ahead of those in the URL.
  socket.AuthenticationRequired = [&](const std::string& r, const InternetHeaders&, std::string& name,
                                      std::string& password) {
    realm = r;
    name = "handler";
    password = "secret";
    return true;
  };
  EXPECT_EQ(socket.Get("http://reader:@" + hostAndPath, 5), "welcome");
  EXPECT_EQ(realm, "updates");
}

TEST(HTTPSSocket, RedirectWalk) {
  // The handler refers to the server being constructed here; that works because it is called only
  // once a request arrives.
  LocalHttpServer server([&](const HttpRequest& request) {
    if (request.target.rfind("/r", 0) == 0) {
      // The target /r1 leads to /r2, that one to /r3 and so on without end, so only the limit on
      // steps can stop the walk.
      int n = std::stoi(request.target.substr(2));
      return HttpResponse::Redirect("http://127.0.0.1:" + std::to_string(server.Port()) + "/r" + std::to_string(n + 1));
    }
    return HttpResponse::Text(200, "final");
  });
  Ovra::HTTPSSocket socket;
  // Five steps make five requests, /r1 to /r5; the address the last answer names, /r6, is returned
  // without being asked for. A limit of 0, used below, is not endless: it allows 20 steps, from
  // /r1 to /r21.
  EXPECT_EQ(socket.GetRedirectAddress(server.Url("/r1"), 5, 5), server.Url("/r6"));
  EXPECT_EQ(server.Requests().size(), 5u);
  EXPECT_EQ(server.Requests()[0].method, "HEAD");
  EXPECT_EQ(socket.GetRedirectAddress("  " + server.Url("/plain") + " ", 5, 5), server.Url("/plain"));
  EXPECT_EQ(socket.GetRedirectAddress(server.Url("/r1"), 5, 0), server.Url("/r21"));  // bounded

  size_t before = server.Requests().size();
  EXPECT_EQ(socket.GetRedirectAddress("", 5, 5), "");
  EXPECT_EQ(server.Requests().size(), before);
  std::string refused = ClosedPortUrl("http://");
  // On a refused connection the trimmed address itself comes back, not an empty string.
  EXPECT_EQ(socket.GetRedirectAddress(refused + " ", 5, 5), refused);
}

TEST(HTTPSSocket, AsynchronousDownloadWithProgress) {
  std::string body(300000, 'v');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  LocalHttpServer server([&](const HttpRequest& request) {
    if (request.target != "/archive.zip") return HttpResponse::Text(404, "no such file");
    HttpResponse response = HttpResponse::Text(200, body);
    // The 300,000 bytes go out in five pieces, four of 65,536 and one of 37,856, with a delay
    // between them, so that progress can be reported more than once.
    response.chunkSize = 65536;
    response.chunkDelayMs = 20;
    return response;
  });
  TempDir dir;
  Ovra::HTTPSSocket socket;
  std::vector<std::pair<int64_t, int64_t>> progress;
  int completions = 0, errors = 0, status = 0;
  FolderItemPtr completedFile;
  socket.ReceiveProgress = [&](int64_t received, int64_t total, const std::string&) {
    progress.emplace_back(received, total);
  };
  socket.DownloadComplete = [&](const std::string&, int s, const std::shared_ptr<InternetHeaders>&,
                                const FolderItemPtr& file) {
    ++completions;
    status = s;
    completedFile = file;
  };
  socket.Error = [&](int) { ++errors; };

  auto file = dir.Child("archive.zip");
  socket.Get(server.Url("/archive.zip"), file);
  EXPECT_TRUE(socket.IsConnected());
  ASSERT_TRUE(WaitUntil([&] { return completions + errors > 0; }));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(completedFile, file);
  EXPECT_EQ(ReadFile(file), body);
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.back().first, 300000);
  EXPECT_EQ(progress.back().second, 300000);
  EXPECT_FALSE(socket.IsConnected());

  // An error status completes the download too; only a lost connection is an error.
  socket.Get(server.Url("/other.zip"), dir.Child("other.zip"));
  ASSERT_TRUE(WaitUntil([&] { return completions == 2; }));
  EXPECT_EQ(status, 404);
  socket.Get(ClosedPortUrl("http://"), dir.Child("x.zip"));
  ASSERT_TRUE(WaitUntil([&] { return errors == 1; }));
  EXPECT_EQ(socket.LastErrorCode(), 102);
}

TEST(HTTPSSocket, ADownloadPastItsLimitFails) {
  LocalHttpServer server([](const HttpRequest&) {
    HttpResponse response = HttpResponse::Text(200, std::string(300000, 'x'));
    response.chunkSize = 10000;
    return response;
  });
  TempDir dir;
  Ovra::HTTPSSocket socket;
  socket.MaximumDownloadBytes = 100000;
  int completions = 0;
  std::vector<int> errors;
  socket.DownloadComplete = [&](const std::string&, int, const std::shared_ptr<InternetHeaders>&,
                                const FolderItemPtr&) { ++completions; };
  socket.Error = [&](int code) { errors.push_back(code); };
  socket.Get(server.Url("/a.zip"), dir.Child("a.zip"));
  ASSERT_TRUE(WaitUntil([&] { return completions + errors.size() > 0; }));
  // The pause gives a second error or a late completion time to arrive; exactly one event is
  // allowed.
  WaitUntil([] { return false; }, 100);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(errors, std::vector<int>{102});
  EXPECT_LE(dir.Child("a.zip")->Length(), 100000);

  EXPECT_FALSE(socket.Get(server.Url("/a.zip"), dir.Child("b.zip"), 5));
  EXPECT_EQ(socket.LastErrorCode(), 102);
  // The limit is inclusive: a body of exactly 300,000 bytes still passes.
  socket.MaximumDownloadBytes = 300000;
  EXPECT_TRUE(socket.Get(server.Url("/a.zip"), dir.Child("c.zip"), 5));
  EXPECT_EQ(dir.Child("c.zip")->Length(), 300000);
}

TEST(HTTPSSocket, DisconnectEndsADownloadWithoutEvents) {
  LocalHttpServer server([](const HttpRequest&) {
    HttpResponse response = HttpResponse::Text(200, std::string(200000, 'x'));
    // 200 pieces at 10 ms each take about two seconds, so after the 100 ms pause the download is
    // still under way.
    response.chunkSize = 1000;
    response.chunkDelayMs = 10;
    return response;
  });
  TempDir dir;
  Ovra::HTTPSSocket socket;
  int events = 0;
  socket.DownloadComplete = [&](const std::string&, int, const std::shared_ptr<InternetHeaders>&,
                                const FolderItemPtr&) { ++events; };
  socket.Error = [&](int) { ++events; };
  socket.Get(server.Url("/a.zip"), dir.Child("a.zip"));
  WaitUntil([] { return false; }, 100);
  EXPECT_TRUE(socket.IsConnected());
  socket.Disconnect();
  EXPECT_FALSE(socket.IsConnected());
  // Events still pending when Disconnect was called would arrive in this pause; neither callback
  // may fire.
  WaitUntil([] { return false; }, 200);
  EXPECT_EQ(events, 0);
}
