// Runs the school-service executable the way a script would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace school::testing {

struct RunResult {
  int exit_code = -1;  // -1 when killed by a signal
  std::string out;
  std::string err;
};

// Runs school-service with `args`, feeding `input` on stdin, and waits for it.
RunResult RunTool(const std::vector<std::string>& args, const std::string& input = "");

// A school-service started in the background; killed with SIGKILL if still
// running when destroyed.
class Child {
 public:
  // stdout is read through a pipe, stderr goes to `stderr_file`.
  Child(const std::vector<std::string>& args, const std::string& stderr_file);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The next line on its stdout, or nullopt on end of file or timeout.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);

  void Signal(int signal_number);

  // The exit code once it has exited within `timeout`; -1 when killed by a
  // signal, nullopt when still running.
  std::optional<int> Wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  std::string buffered_;
};

}  // namespace school::testing
