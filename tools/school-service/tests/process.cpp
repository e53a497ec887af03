/*
 * Starts the tool as a child process with its standard streams redirected, either to run it to the
 * end or to keep it in the background. Both ways build the argument array before forking, then
 * redirect and exec in the child while the parent closes the ends it does not use. RunTool
 * collects both outputs and the exit code. Child reads stdout line by line, and its pid_ is
 * positive only while the process has not been reaped.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace school::testing {
namespace {

// Built before fork: the child may only make async-signal-safe calls until exec.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(SCHOOL_SERVICE_EXE));
  // The array borrows the strings' storage, so `args` must stay alive and unchanged until exec.
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

[[noreturn]] void Exec(std::vector<char*>& argv) {
  execv(SCHOOL_SERVICE_EXE, argv.data());
  // Unlike exit, _exit runs no exit handlers and flushes no stdio buffers copied from the parent.
  // A test sees 127 when the tool could not be started.
  _exit(127);
}

void MakePipe(int fds[2]) {
  // Close-on-exec leaves the tool with only the copies dup2 makes. Otherwise it would inherit the
  // write end of its own stdin and never see end of file there.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

int DecodeStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

RunResult RunTool(const std::vector<std::string>& args, const std::string& input) {
  // The demo password must be the built-in one whatever the developer's shell says.
  unsetenv("LUMIRA2_SCHOOL_DEMO_PASSWORD");
  int in[2], out[2], err[2];
  MakePipe(in);
  MakePipe(out);
  MakePipe(err);
  std::vector<char*> argv = Argv(args);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    Exec(argv);
  }
  close(in[0]);
  // While the parent held these write ends, reading the outputs would never reach end of file.
  close(out[1]);
  close(err[1]);
  // Writing to a tool that has already exited must return an error and not kill the test process.
  signal(SIGPIPE, SIG_IGN);
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
    // The tool may not read stdin at all; what it prints tells the test the rest.
  }
  close(in[1]);

  RunResult result;
  // Both pipes are drained together: reading one to its end first could block for good if the tool
  // filled the other.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_count = 2;
  while (open_count > 0) {
    if (poll(fds, 2, 30000) <= 0) break;
    for (int i = 0; i < 2; ++i) {
      // A hang-up is let through as well, since the read that returns 0 is what closes the stream.
      // poll skips entries whose fd is negative.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_code = DecodeStatus(status);
  return result;
}

Child::Child(const std::vector<std::string>& args, const std::string& stderr_file) {
  unsetenv("LUMIRA2_SCHOOL_DEMO_PASSWORD");
  int out[2];
  MakePipe(out);
  // A file needs no reader, so a long-running child cannot block on a full stderr pipe.
  int err = open(stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (err < 0) throw std::runtime_error("cannot create " + stderr_file);
  std::vector<char*> argv = Argv(args);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, 0);
    dup2(out[1], 1);
    dup2(err, 2);
    Exec(argv);
  }
  close(out[1]);
  close(err);
  out_fd_ = out[0];
}

Child::~Child() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
}

std::optional<std::string> Child::ReadLine(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // One read can bring several lines, so the buffer is searched before waiting. With "a\nb"
    // buffered this returns "a" and keeps "b" for the next call.
    if (size_t newline = buffered_.find('\n'); newline != std::string::npos) {
      std::string line = buffered_.substr(0, newline);
      buffered_.erase(0, newline + 1);
      return line;
    }
    // The time left is worked out anew each round, so output that trickles in without a newline
    // cannot stretch the timeout.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd fd{out_fd_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    char buffer[1024];
    ssize_t n = read(out_fd_, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    buffered_.append(buffer, static_cast<size_t>(n));
  }
}

void Child::Signal(int signal_number) {
  if (pid_ > 0) kill(pid_, signal_number);
}

std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (pid_ > 0) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Once reaped, the pid may be reused by another process. Clearing it keeps Signal and the
      // destructor from hitting that one, and a further Wait returns nullopt.
      pid_ = -1;
      return DecodeStatus(status);
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

}  // namespace school::testing
