/*
 * Serves the sign-in page over HTTPS and turns the way it ends into a process exit status. Serve
 * blocks the stop signals, prepares the directory, certificate and accounts, registers the
 * handlers and binds the port, and only then prints the address. The accept loop runs on the
 * calling thread while a watcher thread waits for a signal and ends the loop. Two atomic flags
 * shared by these threads tell a requested stop from a loop that ended by itself.
 */
#include "server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

#include "certificate.h"
#include "data_dir.h"
#include "login_page.h"
#include "query.h"

namespace school {
namespace {

// Request parts come from outside; keep each log entry on one line.
std::string LogSafe(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    // The backslash is escaped too, so a typed "\x0a" cannot pass for an escaped newline: the
    // newline logs as \x0a, a backslash as \x5c. Bytes from 0x80 up pass unchanged, which keeps
    // UTF-8 names readable.
    if (c < 0x20 || c == 0x7f || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Log(const std::string& line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fprintf(stderr, "school-service: %s\n", line.c_str());
  std::fflush(stderr);
}

std::string Peer(const httplib::Request& req) {
  return LogSafe(req.remote_addr) + ":" + std::to_string(req.remote_port);
}

// Returns a view into `target`, which must outlive it. "/p?a=1#x" gives "a=1", and a target
// without '?' gives an empty view.
std::string_view RawQuery(const std::string& target) {
  std::string_view query(target);
  size_t mark = query.find('?');
  if (mark == std::string_view::npos) return {};
  query.remove_prefix(mark + 1);
  return query.substr(0, query.find('#'));
}

// Escapes the dots so the route matches only the one path.
std::string LoginRoute() {
  std::string route;
  for (char c : std::string_view(kLoginPath)) {
    // httplib reads a route as a regular expression, where a bare dot would also let
    // "executaXaspx" through.
    if (c == '.') route += '\\';
    route += c;
  }
  return route;
}

}  // namespace

int Serve(const ServeOptions& options) {
  // Blocked before any thread starts, so only the watcher below ever takes them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A client hanging up mid-answer must not end the server.
  std::signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<AccountStore> accounts;
  CertificateFiles files;
  try {
    // The directory comes first because the other two steps work inside it.
    PrepareDataDir(options.data_dir);
    files = EnsureCertificate(options.data_dir);
    accounts = OpenAccounts(options.data_dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "school-service: %s\n", e.what());
    return 1;
  }

  httplib::SSLServer server(files.cert.c_str(), files.key.c_str());
  if (!server.is_valid()) {
    std::fprintf(stderr, "school-service: cannot load %s and %s\n", files.cert.c_str(),
                 files.key.c_str());
    return 1;
  }

  AccountCheck check = [&accounts](const std::string& name, const std::string& password) {
    return accounts->Check(name, password);
  };
  server.Get(LoginRoute(), [&check](const httplib::Request& req, httplib::Response& res) {
    try {
      LoginAnswer answer = Answer(ParseQuery(RawQuery(req.target)), check);
      res.set_content(answer.html, "text/html; charset=utf-8");
      Log(req.method + " " + LogSafe(req.path) + " account=\"" + LogSafe(answer.account) + "\" " +
          (answer.accepted ? "accepted" : "refused") + " from " + Peer(req));
    } catch (const std::exception& e) {
      res.status = 500;
      Log(req.method + " " + LogSafe(req.path) + " failed: " + e.what() + " from " + Peer(req));
    }
  });
  server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
    if (res.status == 500) return;  // logged where it happened
    Log(req.method + " " + LogSafe(req.path) + " " + std::to_string(res.status) + " from " +
        Peer(req));
  });

  int port = options.port;
  // Both ways of binding report failure as a port that is not positive, so one test below covers
  // them.
  if (port == 0) {
    port = server.bind_to_any_port(options.host);
  } else if (!server.bind_to_port(options.host, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::fprintf(stderr, "school-service: cannot listen on %s port %d\n", options.host.c_str(),
                 options.port);
    return 1;
  }

  std::atomic<bool> stop_requested = false;
  std::atomic<bool> listen_returned = false;
  std::thread watcher([&] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    // On a real signal the loop is still running, so this becomes true. When the loop ended first,
    // the wake-up SIGTERM arrives with listen_returned already set and this stays false.
    stop_requested = !listen_returned;
    // stop() is a no-op until the accept loop runs, so keep at it until it has ended.
    while (!listen_returned) {
      server.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });

  std::printf("listening https://%s:%d\n", options.host.c_str(), port);
  std::fflush(stdout);
  server.listen_after_bind();
  listen_returned = true;
  if (!stop_requested) pthread_kill(watcher.native_handle(), SIGTERM);  // wake it to finish
  // The watcher uses this function's locals by reference, so it must end before they go.
  watcher.join();

  if (!stop_requested) {
    std::fprintf(stderr, "school-service: the server stopped unexpectedly\n");
    return 1;
  }
  Log("stopped");
  return 0;
}

}  // namespace school
