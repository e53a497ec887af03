#pragma once
// A local web server for tests of the HTTP client: plain HTTP or HTTPS with a throwaway
// self-signed certificate, on 127.0.0.1 and a free port, answering with a handler of the test.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace testsupport {

// A self-signed certificate that is its own trust anchor (CA:TRUE), valid for 127.0.0.1 and
// localhost, written as PEM files into `dir`.
struct TestCertificate {
  std::filesystem::path certFile;  // also the CA file a client must trust
  std::filesystem::path keyFile;
};
TestCertificate makeTestCertificate(const std::filesystem::path& dir);

struct TestRequest {
  std::string path;
  std::multimap<std::string, std::string> params;  // query parameters, decoded
  std::map<std::string, std::string> headers;
};

struct TestReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";  // text types are compressed when the client accepts it
  bool chunked = false;                    // send without a Content-Length
  std::string location;                    // sent as the Location header when set
  // Wait this long before answering; cut short when the server stops.
  std::chrono::milliseconds delay{0};
};

using TestHandler = std::function<TestReply(const TestRequest&)>;

class TestServer {
 public:
  // HTTPS when a certificate is given, plain HTTP otherwise. Listening when constructed.
  explicit TestServer(TestHandler handler, const TestCertificate* certificate = nullptr);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const;
  // "https://127.0.0.1:<port>" + pathAndQuery (or http://).
  std::string url(const std::string& pathAndQuery) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then released).
int unusedLocalPort();

}  // namespace testsupport
