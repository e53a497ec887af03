#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/log.h"
#include "net/http_client.h"
#include "support/https_server.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpSettings;
using testsupport::TestReply;
using testsupport::TestRequest;
using testsupport::TestServer;

// Drives the client the way the main loop does, one poll per "frame", until the request is done.
bool finish(HttpClient& client, const HttpRequest& request, std::chrono::milliseconds limit = 5s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!request.done() && std::chrono::steady_clock::now() < deadline) {
    client.poll();
    std::this_thread::sleep_for(2ms);
  }
  return request.done();
}

struct LogCapture {
  LogCapture() {
    eng::log::setSink(
        [this](eng::log::Level, std::string_view line) { text += line, text += '\n'; });
  }
  ~LogCapture() { eng::log::setSink({}); }
  std::string text;
};

class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "lumira-http-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    cert_ = testsupport::makeTestCertificate(dir_ / "server");
    otherCert_ = testsupport::makeTestCertificate(dir_ / "other");
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static HttpSettings trusting() {
    HttpSettings s;
    s.caFile = cert_.certFile.string();
    return s;
  }

  static inline fs::path dir_;
  static inline testsupport::TestCertificate cert_;
  static inline testsupport::TestCertificate otherCert_;
};

// Replies of the test server.
TestReply text(std::string body, int status = 200) {
  TestReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}
TestReply late(std::chrono::milliseconds delay) {
  TestReply r = text("late");
  r.delay = delay;
  return r;
}
TestReply redirect(std::string location) {
  TestReply r = text("", 302);
  r.location = std::move(location);
  return r;
}

TestReply echoUserAgent(const TestRequest& r) {
  auto it = r.headers.find("User-Agent");
  return text("agent=" + (it == r.headers.end() ? "" : it->second) + " path=" + r.path);
}

TEST_F(HttpTest, AnswersWithStatusAndTextOverHttpsAndHttp) {
  for (const bool https : {true, false}) {
    SCOPED_TRACE(https ? "https" : "http");
    TestServer server(echoUserAgent, https ? &cert_ : nullptr);
    HttpSettings settings = trusting();
    settings.userAgent = "Lumira/2 test";
    HttpClient client(settings);
    auto request = client.get(server.url("/hello/world"));
    EXPECT_FALSE(request->done());
    EXPECT_TRUE(client.busy());
    ASSERT_TRUE(finish(client, *request));
    EXPECT_FALSE(client.busy());
    const auto& r = request->response();
    EXPECT_FALSE(r.error) << r.errorMessage;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text, "agent=Lumira/2 test path=/hello/world");
  }
}

TEST_F(HttpTest, EncodesEverythingButUnreservedCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"+&=#?/%", "%2B%26%3D%23%3F%2F%25"},
      {"José", "Jos%C3%A9"},
      {"'); DROP", "%27%29%3B%20DROP"},
      {std::string("\0\xff", 2), "%00%FF"},
      {"", ""},
  };
  for (const auto& [raw, encoded] : cases) {
    EXPECT_EQ(HttpClient::encodeQueryValue(raw), encoded) << raw;
  }
  EXPECT_EQ(HttpClient::buildQuery({{"user name", "Ana"}, {"pass", "a&b=c"}}),
            "user%20name=Ana&pass=a%26b%3Dc");
  EXPECT_EQ(HttpClient::buildQuery({}), "");
}

// Several requests in flight at once, each carrying values that would break a naive query.
TEST_F(HttpTest, QueryValuesReachTheServerIntact) {
  TestServer server(
      [](const TestRequest& r) {
        std::string body = std::to_string(r.params.size());
        for (const auto& [name, value] : r.params) body += "\n" + name + "=" + value;
        return text(body);
      },
      &cert_);
  HttpClient client(trusting());
  const std::vector<std::string> values = {
      "a&b", "x=y", "#not-a-fragment", "1+1", "two words", "José", "100%", "?q"};
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const std::string& v : values) {
    requests.push_back(client.get(server.url("/echo?" + HttpClient::buildQuery({{"v", v}}))));
  }
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i]);
    ASSERT_TRUE(finish(client, *requests[i]));
    EXPECT_FALSE(requests[i]->response().error) << requests[i]->response().errorMessage;
    EXPECT_EQ(requests[i]->response().text, "1\nv=" + values[i]);
  }
  // Names are encoded the same way.
  auto named = client.get(server.url("/echo?" + HttpClient::buildQuery({{"a&b=c", "d"}})));
  ASSERT_TRUE(finish(client, *named));
  EXPECT_EQ(named->response().text, "1\na&b=c=d");
}

TEST_F(HttpTest, TransportFailuresAreErrorsWithoutAStatus) {
  TestServer server([](const TestRequest&) { return late(10s); }, &cert_);
  TestServer quick([](const TestRequest&) { return text("secret page"); }, &cert_);
  struct Case {
    const char* name;
    HttpSettings settings;
    std::string url;
  };
  HttpSettings shortTimeout = trusting();
  shortTimeout.totalTimeoutMs = 300;
  HttpSettings otherCa;
  otherCa.caFile = otherCert_.certFile.string();
  HttpSettings missingCa;
  missingCa.caFile = (dir_ / "missing.pem").string();
  const std::vector<Case> cases = {
      {"connection refused", trusting(),
       "https://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort()) + "/"},
      {"timeout", shortTimeout, server.url("/slow")},
      {"self-signed, system CAs", HttpSettings{}, quick.url("/")},
      {"signed by another CA", otherCa, quick.url("/")},
      {"CA file missing", missingCa, quick.url("/")},
      {"https spoken to plain port", trusting(),
       "http://127.0.0.1:" + std::to_string(quick.port()) + "/"},
      {"file scheme", trusting(), "file:///etc/hostname"},
      {"other scheme", trusting(), "ftp://127.0.0.1:" + std::to_string(quick.port()) + "/"},
      {"not a URL", trusting(), "::not a url::"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClient client(c.settings);
    const auto start = std::chrono::steady_clock::now();
    auto request = client.get(c.url);
    ASSERT_TRUE(finish(client, *request));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    const auto& r = request->response();
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.text, "");
    EXPECT_FALSE(r.errorMessage.empty());
    EXPECT_FALSE(client.busy());
  }
}

TEST_F(HttpTest, ErrorStatusesAreErrorsThatKeepStatusAndText) {
  TestServer server(
      [](const TestRequest& r) { return text("body of " + r.path, std::stoi(r.path.substr(1))); },
      &cert_);
  HttpClient client(trusting());
  struct Case {
    int status;
    bool error;
  };
  for (const Case c : {Case{500, true}, Case{404, true}, Case{400, true}, Case{299, false}}) {
    SCOPED_TRACE(c.status);
    auto request = client.get(server.url("/" + std::to_string(c.status)));
    ASSERT_TRUE(finish(client, *request));
    const auto& r = request->response();
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.text, "body of /" + std::to_string(c.status));
  }
}

// The limit holds for a declared length, for a stream without one, and for decoded bytes of a
// compressed answer.
TEST_F(HttpTest, AResponseOverTheLimitIsCutOffAsAnError) {
  struct Case {
    const char* name;
    const char* contentType;
    bool chunked;
  };
  TestServer server(
      [](const TestRequest& r) {
        TestReply reply = text(std::string(std::stoul(r.params.find("n")->second), 'x'));
        reply.contentType = r.params.find("type")->second;
        reply.chunked = r.params.count("chunked") > 0;
        return reply;
      },
      &cert_);
  HttpSettings settings = trusting();
  settings.maxResponseBytes = 5000;
  HttpClient client(settings);
  for (const Case& c : {Case{"with length", "application/octet-stream", false},
                        Case{"chunked", "application/octet-stream", true},
                        Case{"compressed", "text/plain", false}}) {
    for (const size_t n : {size_t{5000}, size_t{5001}}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(n));
      std::vector<std::pair<std::string, std::string>> query = {{"n", std::to_string(n)},
                                                                {"type", c.contentType}};
      if (c.chunked) query.push_back({"chunked", "1"});
      auto request = client.get(server.url("/big?" + HttpClient::buildQuery(query)));
      ASSERT_TRUE(finish(client, *request));
      const auto& r = request->response();
      if (n <= settings.maxResponseBytes) {
        EXPECT_FALSE(r.error) << r.errorMessage;
        EXPECT_EQ(r.text.size(), n);
      } else {
        EXPECT_TRUE(r.error);
        EXPECT_EQ(r.text, "");
        EXPECT_NE(r.errorMessage.find("5000"), std::string::npos) << r.errorMessage;
      }
    }
  }
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyWithinTheScheme) {
  TestServer plain([](const TestRequest&) { return text("plain page"); });
  TestServer server(
      [&plain](const TestRequest& r) {
        if (r.path == "/moved") return redirect("/final");
        if (r.path == "/to-plain") return redirect(plain.url("/"));
        if (r.path == "/loop") return redirect("/loop");
        return text("final page");
      },
      &cert_);
  HttpClient client(trusting());
  struct Case {
    const char* path;
    bool error;
    const char* text;
  };
  for (const Case c : {Case{"/moved", false, "final page"}, Case{"/to-plain", true, ""},
                       Case{"/loop", true, ""}}) {
    SCOPED_TRACE(c.path);
    auto request = client.get(server.url(c.path));
    ASSERT_TRUE(finish(client, *request));
    EXPECT_EQ(request->response().error, c.error);
    EXPECT_EQ(request->response().text, c.text);
  }
}

TEST_F(HttpTest, LoggableUrlKeepsOnlySchemeHostAndPath) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://user:pw@school.example:8443/login/check?user=a&password=b#frag",
       "https://school.example:8443/login/check"},
      {"http://127.0.0.1/a%20b?x=1", "http://127.0.0.1/a%20b"},
      {"https://school.example", "https://school.example/"},
      {"file:///etc/hostname", "file:///etc/hostname"},
      {"https://ana:pw@127.0.0.1/login?password=b c", "https://127.0.0.1/login"},
      {"no url at all ?password=b", "no url at all"},
  };
  for (const auto& [url, loggable] : cases) EXPECT_EQ(HttpClient::loggableUrl(url), loggable);
}

// Sign-in sends the password in the query: no failure may write it anywhere.
TEST_F(HttpTest, SecretsInTheUrlStayOutOfTheLogAndTheErrorMessage) {
  TestServer slow([](const TestRequest&) { return late(10s); }, &cert_);
  const std::string port = std::to_string(testsupport::unusedLocalPort());
  HttpSettings shortTimeout = trusting();
  shortTimeout.totalTimeoutMs = 300;
  struct Case {
    const char* name;
    HttpSettings settings;
    std::string url;
  };
  const std::vector<Case> cases = {
      {"refused", trusting(), "https://ana:hunter2@127.0.0.1:" + port + "/login?password=hunter2"},
      {"timeout", shortTimeout, slow.url("/login?user=ana&password=hunter2")},
      {"bad URL", trusting(), "https://127.0.0.1:" + port + "/login?password=hunter2 x y"},
      {"bad certificate", HttpSettings{}, slow.url("/login?password=hunter2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    HttpClient client(c.settings);
    auto request = client.get(c.url);
    ASSERT_TRUE(finish(client, *request));
    EXPECT_TRUE(request->response().error);
    EXPECT_EQ(request->response().errorMessage.find("hunter2"), std::string::npos)
        << request->response().errorMessage;
    EXPECT_EQ(log.text.find("hunter2"), std::string::npos) << log.text;
    EXPECT_NE(log.text.find("/login"), std::string::npos) << log.text;
  }
}

TEST_F(HttpTest, CancellingOrDroppingARequestStopsItsTransfer) {
  TestServer server(
      [](const TestRequest& r) { return r.path == "/slow" ? late(10s) : text("quick"); }, &cert_);
  HttpClient client(trusting());

  auto request = client.get(server.url("/slow"));
  auto sibling = client.get(server.url("/slow"));
  for (int i = 0; i < 20; ++i) client.poll();
  request->cancel();
  EXPECT_TRUE(request->done());
  EXPECT_TRUE(request->response().error);
  EXPECT_EQ(request->response().errorMessage, "cancelled");
  EXPECT_FALSE(sibling->done());
  EXPECT_TRUE(client.busy());
  request->cancel();  // again: no effect
  client.poll();
  EXPECT_EQ(request->response().errorMessage, "cancelled");

  sibling.reset();  // nobody waits for it any more
  EXPECT_FALSE(client.busy());

  // Other requests go on as before.
  auto next = client.get(server.url("/quick"));
  ASSERT_TRUE(finish(client, *next));
  EXPECT_FALSE(next->response().error) << next->response().errorMessage;
  EXPECT_EQ(next->response().text, "quick");
}

TEST_F(HttpTest, ARequestOutlivingItsClientEndsCancelled) {
  TestServer server([](const TestRequest&) { return late(10s); }, &cert_);
  std::shared_ptr<HttpRequest> request;
  {
    HttpClient client(trusting());
    request = client.get(server.url("/slow"));
    client.poll();
  }
  ASSERT_TRUE(request->done());
  EXPECT_TRUE(request->response().error);
  EXPECT_EQ(request->response().errorMessage, "cancelled");
  request->cancel();  // the client is gone: must not touch it
  EXPECT_EQ(request->response().errorMessage, "cancelled");
}

#if LUMIRA_CURL_DLOPEN
bool curlMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("/libcurl") != std::string::npos) return true;
  return false;
}

// A launch that never goes online never maps libcurl and its TLS chain.
TEST_F(HttpTest, LibcurlComesWithTheFirstRequestOnly) {
  if (curlMapped()) GTEST_SKIP() << "an earlier test of this process made a request";
  HttpClient client(trusting());
  EXPECT_EQ(HttpClient::buildQuery({{"a", "b c"}}), "a=b%20c");
  EXPECT_FALSE(curlMapped());
  TestServer server([](const TestRequest&) { return text("hello"); }, &cert_);
  auto request = client.get(server.url("/"));
  EXPECT_TRUE(curlMapped());
  ASSERT_TRUE(finish(client, *request));
  EXPECT_EQ(request->response().text, "hello");
}

// Without the library every request ends at once as an error, said once in the log; the URL's
// secrets stay out of it all the same.
TEST_F(HttpTest, WithoutLibcurlEveryRequestFailsAndNothingElseDoes) {
  if (curlMapped()) GTEST_SKIP() << "an earlier test of this process loaded libcurl";
  eng::setHttpLibraryForTesting("libcurl-not-installed.so.9");
  LogCapture log;
  HttpClient client(trusting());
  for (int i = 0; i < 2; ++i) {
    auto request = client.get("https://school.example/login?usuario=ana&senha=s3cret");
    ASSERT_TRUE(request->done());
    EXPECT_TRUE(request->response().error);
    EXPECT_EQ(request->response().status, 0);
    client.poll();
    EXPECT_FALSE(client.busy());
  }
  EXPECT_EQ(HttpClient::loggableUrl("https://ana:pw@school.example/login?senha=s3cret"),
            "https://school.example/login");
  size_t said = 0;
  for (size_t at = 0;
       (at = log.text.find("cannot load libcurl-not-installed", at)) != std::string::npos; ++at)
    ++said;
  EXPECT_EQ(said, 1u) << log.text;
  EXPECT_EQ(log.text.find("s3cret"), std::string::npos) << log.text;
  EXPECT_FALSE(curlMapped());
}
#endif

}  // namespace
