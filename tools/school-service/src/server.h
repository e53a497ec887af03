// The HTTPS side: serves the sign-in page until SIGTERM or SIGINT.
#pragma once

#include <filesystem>
#include <string>

namespace school {

inline constexpr const char* kLoginPath = "/orvalisnew/ws/executa.aspx";

struct ServeOptions {
  std::filesystem::path data_dir;
  std::string host = "127.0.0.1";
  int port = 0;  // 0 picks a free one
};

// Makes the data dir, certificate and accounts as needed, then prints
// "listening https://HOST:PORT" on stdout and answers requests, logging each to
// stderr (never a password). Returns the process exit status: 0 after a clean
// stop on SIGTERM/SIGINT, 1 when it cannot start. Call from a single-threaded
// process: it blocks those signals for every thread it starts.
int Serve(const ServeOptions& options);

}  // namespace school
