/*
 * Answers the app's questions about the device through plain system calls. Opening a page starts
 * xdg-open as a child process and returns at once; lastUrlOpening polls that child later, with
 * helper_ and opening_ carrying the state between the two.
 */
#include "platform/app_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>

#include "core/log.h"

extern char** environ;

namespace eng {

std::string AppServices::platformName() const {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__)
  return "OSX";
#elif defined(_WIN32)
  return "Windows";
#else
  return "Linux";
#endif
}

bool AppServices::isMobile() const {
  // platformName is virtual, so an override decides this too; "iOS" can only come from one.
  const std::string p = platformName();
  return p == "Android" || p == "iOS";
}

bool AppServices::openUrl(const std::string& url) {
  // Only web pages: the address comes from settings, never run as a command line.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    log::warn("not opening a non-web address");
    return false;
  }
  lastUrlOpening();  // collects an earlier helper that has ended
  pid_t pid = 0;
  // The address travels as a single argument with no shell between, so characters such as & stay
  // part of it.
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    log::warn("could not open the browser");
    opening_ = UrlOpening::Failed;
    return false;
  }
  helper_ = pid;
  opening_ = UrlOpening::Pending;
  return true;
}

AppServices::UrlOpening AppServices::lastUrlOpening() {
  if (helper_ == 0) return opening_;
  int status = 0;
  const pid_t r = waitpid(helper_, &status, WNOHANG);
  if (r == 0) return UrlOpening::Pending;
  // The child has been collected, so its id must not be waited on again; later calls return the
  // stored result.
  helper_ = 0;
  // xdg-open exits with an error when it finds nothing to open the page with.
  opening_ = r == -1 || (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? UrlOpening::Opened
                                                                        : UrlOpening::Failed;
  if (opening_ == UrlOpening::Failed) log::warn("no browser opened the page");
  return opening_;
}

LocalDate AppServices::localDate() const {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0: 124 and 2 mean March 2024.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string AppServices::picturesFolder() const {
  // A variable that is set but empty counts as unset.
  if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x) return x;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/Pictures";
}

}  // namespace eng
