// Signing in end to end: the real binary, scripted, against the real school stand-in
// service over verified TLS.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/app_process.h"

namespace {

namespace fs = std::filesystem;

// `school-service serve --port 0` on a data dir, running until stopped.
class SchoolService {
 public:
  explicit SchoolService(const fs::path& dataDir) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execl(LUMIRA_SCHOOL_SERVICE_EXE, "school-service", "serve", "--port", "0", "--data-dir",
            dataDir.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
    const std::string line = readLine(std::chrono::seconds(60));
    std::smatch m;
    if (std::regex_match(line, m, std::regex(R"(listening (https://127\.0\.0\.1:\d+))")))
      url_ = m[1].str();
  }
  ~SchoolService() { stop(); }
  SchoolService(const SchoolService&) = delete;
  SchoolService& operator=(const SchoolService&) = delete;

  // "https://127.0.0.1:PORT", or "" when it did not come up.
  const std::string& url() const { return url_; }
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (out_ >= 0) close(out_);
    out_ = -1;
  }

 private:
  std::string readLine(std::chrono::milliseconds limit) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(out_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }
  pid_t pid_ = -1;
  int out_ = -1;
  std::string url_;
};

class SignInEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lumira-e2e-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    service = std::make_unique<SchoolService>(dir / "school");
    ASSERT_FALSE(service->url().empty()) << "the school service did not start";
    server = service->url() + "/orvalisnew/ws/executa.aspx";
  }
  void TearDown() override {
    service.reset();
    fs::remove_all(dir);
  }

  using Outcome = lumira::test::Outcome;
  // The app, headless, on its own data dir, with the service's certificate as its CA.
  Outcome run(const std::string& script) {
    return lumira::test::runApp(
        dir, "app", script,
        "--server '" + server + "' --ca-file '" + (dir / "school" / "cert.pem").string() + "'");
  }

  fs::path dir;
  std::unique_ptr<SchoolService> service;
  std::string server;
};

// Game time runs as fast as the machine allows while the service answers in real time, so
// the waits after a press are long in game time: they leave the answer ample real time.
TEST_F(SignInEndToEnd, DemoAccountSignsInAndLaterLaunchesPassThrough) {
  Outcome r =
      run("wait 1.5\n"
          "expect-scene Inicio\n"
          "type Usuario demo\n"
          "type Senha lumira2\n"
          "click BtnLoga\n"
          "wait 120\n"
          "expect-scene Menu\n"
          "expect-pref-string usuario demo\n"
          "expect-pref-string dados_aluno "
          "1001*N*Demo Student*1*English*Lumira 2*L2-A*2026-01-01*demo@example.com\n"
          "expect-pref-int usuariosom_ativo 1\n");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find("senha"), std::string::npos) << "the password is never logged";

  // Signed in: the next launch skips the form and moves on 15 s into the sign-in screen.
  r =
      run("wait 1.5\n"
          "expect-scene Inicio\n"
          "expect-hidden Login\n"
          "wait 14.3\n"
          "expect-scene Inicio\n"
          "wait 0.5\n"
          "expect-scene Menu\n"
          "expect-pref-string usuario demo\n");
  EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(SignInEndToEnd, WrongPasswordIsRefusedAndAStoppedServiceIsAnInternetError) {
  Outcome r =
      run("wait 1.5\n"
          "type Usuario demo\n"
          "type Senha lumira3\n"
          "click BtnLoga\n"
          "wait 120\n"
          "expect-message Incorrect username or password\n"
          "expect-scene Inicio\n"
          "expect-pref-string usuario \"\"\n");
  EXPECT_EQ(r.code, 0) << r.output;

  service->stop();
  r =
      run("wait 1.5\n"
          "type Usuario demo\n"
          "type Senha lumira2\n"
          "key return\n"
          "wait 120\n"
          "expect-message Internet Error\n"
          "expect-scene Inicio\n"
          "expect-pref-string usuario \"\"\n");
  EXPECT_EQ(r.code, 0) << r.output;
}

}  // namespace
