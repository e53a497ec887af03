// The real executable over real TLS, as the app meets it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "certificate.h"
#include "data_dir.h"
#include "process.h"
#include "temp_dir.h"

namespace school {
namespace {

using namespace std::chrono_literals;

// Holds the characters that have a meaning in a query string, plus one outside ASCII, so a slip in
// encoding or decoding changes the password.
constexpr const char* kPassword = "Pa ss&w=r#d+é";
// The same password as a form sends it: the space becomes '+', '&' %26, '=' %3D, '#' %23, '+' %2B,
// and the two UTF-8 bytes of 'é' %C3%A9.
constexpr const char* kEncodedPassword = "Pa+ss%26w%3Dr%23d%2B%C3%A9";
constexpr const char* kRecord =
    "3001*S*Ana Lima*2*English*Lumira 2*L2-C*2026-02-01*ana@example.com";

// The text is compared as it stands in the HTML, without undoing entities, which suits records
// that need no escaping. A missing label gives a text that matches no expected value and shows up
// in the failure message.
std::string Label(const std::string& html) {
  std::smatch m;
  static const std::regex label(R"(<span id="Label1">([^<]*)</span>)");
  return std::regex_search(html, m, label) ? m[1].str() : "<no Label1>";
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Trusts only what is in `ca` and has verification on, so an answer proves that the server's
// certificate was accepted. The result is false when the connection or TLS fails, but true for an
// HTTP error such as 404.
httplib::Result Get(int port, const std::filesystem::path& ca, const std::string& target) {
  httplib::SSLClient client("127.0.0.1", port);
  client.enable_server_certificate_verification(true);
  client.set_ca_cert_path(ca.c_str());
  client.set_connection_timeout(10);
  client.set_read_timeout(20);
  // Targets here are already encoded as the app sends them; encoding again would turn '+' to %2B.
  client.set_url_encode(false);
  return client.Get(target.c_str());
}

TEST(Serve, AnswersOverVerifiedTlsAndStopsOnSigterm) {
  testing::TempDir dir;
  std::filesystem::path data = dir.path() / "data";
  // RunTool returns after the tool has exited, so the account is on disk before the server opens
  // the same directory.
  testing::RunResult added = testing::RunTool(
      {"add", "Ana Lima", kPassword, "3001", "S", "Ana Lima", "2", "English", "Lumira 2", "L2-C",
       "2026-02-01", "ana@example.com", "--data-dir", data.string()});
  ASSERT_EQ(added.exit_code, 0) << added.err;

  std::filesystem::path log = dir.path() / "stderr.log";
  testing::Child server({"serve", "--port", "0", "--data-dir", data.string()}, log.string());
  // This line doubles as the ready signal, since it is printed once the port is bound. With port 0
  // it is also the only place to learn the port.
  std::optional<std::string> line = server.ReadLine(60s);
  ASSERT_TRUE(line) << Contents(log);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(*line, m, std::regex(R"(listening https://127\.0\.0\.1:(\d+))")))
      << *line;
  int port = std::stoi(m[1].str());
  ASSERT_GT(port, 0);

  // The server's own certificate serves as the client's trust anchor.
  std::filesystem::path ca = data / "cert.pem";
  struct stat key_stat {};
  ASSERT_EQ(stat((data / "key.pem").c_str(), &key_stat), 0);
  EXPECT_EQ(key_stat.st_mode & 0777, 0600u);

  const std::string path = "/orvalisnew/ws/executa.aspx";
  // The name carries its space as %20 and the password as '+'; both must decode to a space.
  httplib::Result res =
      Get(port, ca, path + "?comando=login&usuario=Ana%20Lima&senha=" + kEncodedPassword);
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(Label(res->body), kRecord);

  res = Get(port, ca, path + "?comando=login&usuario=demo&senha=lumira2");
  ASSERT_TRUE(res);
  EXPECT_EQ(Label(res->body), kDemoRecord);

  res = Get(port, ca, path + "?comando=login&usuario=demo&senha=wrong");
  ASSERT_TRUE(res);
  // A refused sign-in is still a normal page, with "0" in place of the record.
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(Label(res->body), "0");

  res = Get(port, ca, path + "?usuario=demo&senha=lumira2");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(Label(res->body), "0");

  // The first path would match if the route were only a prefix, the second if its dot were left as
  // a wildcard.
  for (const char* wrong : {"/orvalisnew/ws/executa.aspx.bak?comando=login",
                            "/orvalisnew/ws/executaXaspx?comando=login", "/"}) {
    res = Get(port, ca, wrong);
    ASSERT_TRUE(res) << wrong;
    EXPECT_EQ(res->status, 404) << wrong;
  }

  // A client trusting some other certificate must refuse this server.
  testing::TempDir other;
  CertificateFiles stranger = EnsureCertificate(other.path());
  res = Get(port, stranger.cert, path + "?comando=login&usuario=demo&senha=lumira2");
  EXPECT_FALSE(res);
  EXPECT_EQ(res.error(), httplib::Error::SSLServerVerification);

  server.Signal(SIGTERM);
  // An exit code of 0 means that the server took the signal as a requested stop; being killed by
  // it would give -1.
  EXPECT_EQ(server.Wait(30s), 0);

  // Read after the exit, when nothing more can be added to the log.
  std::string logged = Contents(log);
  EXPECT_NE(logged.find("account=\"Ana Lima\" accepted from 127.0.0.1"), std::string::npos)
      << logged;
  EXPECT_NE(logged.find("account=\"demo\" refused"), std::string::npos) << logged;
  EXPECT_NE(logged.find("404"), std::string::npos) << logged;
  // The password is looked for both raw and encoded. The parameter name is there to catch a whole
  // query string being logged, whatever its values.
  for (const char* secret : {kPassword, kEncodedPassword, "lumira2", "senha"}) {
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " in " << logged;
  }
}

TEST(Serve, StopsOnSigintAndReusesItsCertificate) {
  testing::TempDir dir;
  std::string data = (dir.path() / "data").string();
  std::string first_cert;
  // The second run starts on the directory the first one left, and each run must end cleanly on
  // SIGINT.
  for (int run = 0; run < 2; ++run) {
    testing::Child server({"serve", "--data-dir", data, "--port=0"},
                          (dir.path() / "stderr.log").string());
    std::optional<std::string> line = server.ReadLine(60s);
    // rfind from position 0 tests for a prefix; the port after it differs from run to run.
    ASSERT_TRUE(line && line->rfind("listening https://127.0.0.1:", 0) == 0);
    if (run == 0) first_cert = Contents(std::filesystem::path(data) / "cert.pem");
    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(30s), 0);
  }
  // A client that trusted the certificate after the first run can go on trusting it after a
  // restart.
  EXPECT_EQ(Contents(std::filesystem::path(data) / "cert.pem"), first_cert);
}

}  // namespace
}  // namespace school
