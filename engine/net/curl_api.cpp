/*
 * Fills one process-wide table of libcurl entry points and starts the library on first use.
 * Depending on LUMIRA_CURL_DLOPEN, load either opens a shared library and looks up each name, or
 * takes the addresses of the linked functions. curl() runs load, then global_init, and keeps the
 * outcome, good or bad, for the rest of the process. A different library file therefore has to be
 * set before the first call to curl().
 */
#include "net/curl_api.h"

#include <type_traits>
#include <utility>

#include "core/log.h"
#include "net/http_client.h"

#if LUMIRA_CURL_DLOPEN
#include <dlfcn.h>
#endif

namespace eng::net {
namespace {

// Returned by reference so that setHttpLibraryForTesting can change the name that load reads. In a
// linked build nothing reads it.
std::string& libraryFile() {
#if LUMIRA_CURL_DLOPEN
  static std::string file = LUMIRA_CURL_SONAME;
#else
  static std::string file;
#endif
  return file;
}

#if LUMIRA_CURL_DLOPEN
// Every entry of the table from the library, or false with the first one missing named.
bool resolve(void* library, CurlApi& api, std::string& error) {
  // Once a name is missing, ok stays false and the remaining lookups are skipped, so error keeps
  // the first missing name and the later entries become null.
  bool ok = true;
  auto take = [&](auto& entry, const char* name) {
    void* symbol = ok ? dlsym(library, name) : nullptr;
    if (ok && !symbol) {
      error = std::string("no ") + name + " in it";
      ok = false;
    }
    // POSIX guarantees a data pointer from dlsym converts to a function pointer.
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(symbol);
  };
  take(api.global_init, "curl_global_init");
  take(api.easy_strerror, "curl_easy_strerror");
  take(api.easy_init, "curl_easy_init");
  take(api.easy_cleanup, "curl_easy_cleanup");
  take(api.easy_setopt, "curl_easy_setopt");
  take(api.easy_getinfo, "curl_easy_getinfo");
  take(api.multi_init, "curl_multi_init");
  take(api.multi_cleanup, "curl_multi_cleanup");
  take(api.multi_add_handle, "curl_multi_add_handle");
  take(api.multi_remove_handle, "curl_multi_remove_handle");
  take(api.multi_perform, "curl_multi_perform");
  take(api.multi_info_read, "curl_multi_info_read");
  take(api.multi_strerror, "curl_multi_strerror");
  take(api.url, "curl_url");
  take(api.url_cleanup, "curl_url_cleanup");
  take(api.url_set, "curl_url_set");
  take(api.url_get, "curl_url_get");
  take(api.free, "curl_free");
  return ok;
}

// RTLD_NOW binds the library's symbols at once, so an unresolved one fails here and not in the
// middle of a request; RTLD_LOCAL keeps its symbols from serving libraries loaded later.
bool load(CurlApi& api, std::string& error) {
  const std::string& file = libraryFile();
  // Never closed: curl keeps its TLS library's state for the process's life.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror may return null, and reading it clears the stored message, so it is called once and
    // its result kept.
    const char* why = dlerror();
    error = "cannot load " + file + (why ? std::string(": ") + why : std::string());
    return false;
  }
  if (!resolve(library, api, error)) {
    error = file + ": " + error;
    return false;
  }
  return true;
}
#else
bool load(CurlApi& api, std::string&) {
  api.global_init = &curl_global_init;
  api.easy_strerror = &curl_easy_strerror;
  api.easy_init = &curl_easy_init;
  api.easy_cleanup = &curl_easy_cleanup;
  api.easy_setopt = &curl_easy_setopt;
  api.easy_getinfo = &curl_easy_getinfo;
  api.multi_init = &curl_multi_init;
  api.multi_cleanup = &curl_multi_cleanup;
  api.multi_add_handle = &curl_multi_add_handle;
  api.multi_remove_handle = &curl_multi_remove_handle;
  api.multi_perform = &curl_multi_perform;
  api.multi_info_read = &curl_multi_info_read;
  api.multi_strerror = &curl_multi_strerror;
  api.url = &curl_url;
  api.url_cleanup = &curl_url_cleanup;
  api.url_set = &curl_url_set;
  api.url_get = &curl_url_get;
  api.free = &curl_free;
  return true;
}
#endif

}  // namespace

const CurlApi* curl() {
  // Once per process, before any handle; a function-local static starts thread-safely.
  static const CurlApi* const api = []() -> const CurlApi* {
    // Static, because the pointer returned below must outlive the lambda.
    static CurlApi table{};
    std::string error;
    if (!load(table, error)) {
      log::error("http: " + error + "; web requests will fail");
      // The null is stored like a good result: later calls return it without trying or logging
      // again.
      return nullptr;
    }
    // Runs only after load has filled the whole table, which is also why easy_strerror can be used
    // when it fails.
    const CURLcode rc = table.global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) {
      log::error(std::string("http: cannot start libcurl: ") + table.easy_strerror(rc));
      return nullptr;
    }
    return &table;
  }();
  return api;
}

}  // namespace eng::net

// Takes effect only before the first call to curl(), and must not run while another thread makes
// that call, as the string has no lock.
void eng::setHttpLibraryForTesting(std::string file) { net::libraryFile() = std::move(file); }
