#pragma once
// HTTP(S) GET on the main thread: get() starts a request and returns at once, poll() (once per
// frame) moves every transfer along without blocking, and the request reports done() when it has
// its response. A routine awaits a request by checking done() each frame.
//
//   eng::HttpSettings settings;
//   settings.caFile = caFileFromConfig;
//   eng::HttpClient http(settings);
//   auto request = http.get(base + "?" + eng::HttpClient::buildQuery({{"user", name}}));
//   ... each frame: http.poll(); if (request->done()) use(request->response());
//
// Certificates are always verified (against caFile when set, else the system's store); only
// http and https are spoken; redirects are followed at most 3 times and never to another scheme.
// URLs may carry passwords in their query: the log only ever shows scheme, host and path.
// libcurl itself is loaded by the first request (see net/curl_api.cpp): a process that makes
// none never maps it.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

struct HttpSettings {
  std::string caFile;  // PEM file of trusted certificates; empty: the system's
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 20000;
  size_t maxResponseBytes = 1 << 20;  // a longer response is cut off and reported as an error
  std::string userAgent;
};

struct HttpResponse {
  // Set when no usable answer came: transport or TLS failure, timeout, a response over the size
  // limit, cancellation, or an HTTP status of 400 and above (then status and text are kept).
  bool error = false;
  long status = 0;  // 0 when no HTTP answer arrived
  std::string text;
  std::string errorMessage;  // for the log; never holds the URL's query
};

class HttpClient;

class HttpRequest {
  // Only the client makes requests.
  class Key {
    explicit Key() = default;
    friend class HttpClient;
  };

 public:
  explicit HttpRequest(Key) {}
  // Dropping a request that is still running cancels it.
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool done() const { return done_; }
  // Meaningful once done().
  const HttpResponse& response() const { return response_; }
  // Stops the transfer; the request is then done with error "cancelled". No effect once done.
  void cancel();

 private:
  friend class HttpClient;
  void finish(HttpResponse response);

  HttpClient* client_ = nullptr;  // set while the transfer runs
  bool done_ = false;
  HttpResponse response_;
};

class HttpClient {
 public:
  explicit HttpClient(HttpSettings settings = {});
  // Requests still running end as cancelled.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET; never blocks. A request that cannot even start is returned already done.
  std::shared_ptr<HttpRequest> get(const std::string& url);
  // Moves every transfer along and completes the finished ones; never blocks.
  void poll();
  // Whether any request is still running.
  bool busy() const;

  // Percent-encodes every byte except A-Z a-z 0-9 - . _ ~ (so "José" becomes "Jos%C3%A9").
  static std::string encodeQueryValue(std::string_view value);
  // "name=value&name=value" with both sides encoded; no leading '?'.
  static std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& params);
  // scheme://host[:port]/path of a URL, without user, password, query or fragment: safe to log.
  // Text that is no URL loses everything from its first '?' or '#', and any "user@".
  static std::string loggableUrl(std::string_view url);

 private:
  struct Transfer;
  friend class HttpRequest;
  void cancel(HttpRequest& request);
  void complete(Transfer& transfer, int curlCode);

  HttpSettings settings_;
  void* multi_ = nullptr;  // CURLM*
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

// For tests: the library file this process's first request loads instead of the system's
// libcurl (where libcurl is loaded at the first request rather than linked).
void setHttpLibraryForTesting(std::string file);

}  // namespace eng
