/*
 * Runs HTTP GETs on one libcurl multi handle, without threads: transfers advance only inside
 * poll(). get() sets up a Transfer, queues its easy handle and links it with the HttpRequest the
 * caller holds; poll() hands finished ones to complete(), which builds the response. The client
 * owns the transfers, while request and client know each other by raw pointers. Every ending
 * therefore goes through finish(), which cuts the request's link, and an easy handle leaves the
 * multi handle before it is freed.
 */
#include "net/http_client.h"

#include <algorithm>
#include <cctype>

#include "core/log.h"
#include "net/curl_api.h"

namespace eng {
namespace {

// Only called once a transfer handle exists, which only a loaded library makes.
const net::CurlApi& lib() { return *net::curl(); }

// What onBody has received so far. overLimit records why it stopped, since curl itself only
// reports a failed write.
struct Body {
  std::string text;
  size_t limit = 0;
  bool overLimit = false;
};

// Returning less than it was given makes curl abort the transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t n = size * count;
  // text never grows past limit, so the subtraction can't wrap. With a limit of 10 and 8 bytes
  // held, a chunk of 3 exceeds the 2 left and is refused whole.
  if (n > body->limit - body->text.size()) {
    body->overLimit = true;
    return 0;
  }
  // An exception must not pass through curl's C code, so running out of memory ends the transfer
  // instead.
  try {
    body->text.append(data, n);
  } catch (...) {
    return 0;
  }
  return n;
}

// status stays 0, as for any request that got no HTTP answer.
HttpResponse failure(std::string message) {
  HttpResponse r;
  r.error = true;
  r.errorMessage = std::move(message);
  return r;
}

// The parts of a URL that may hold secrets: user info, query and fragment.
std::vector<std::string> secretsOf(const std::string& url) {
  std::vector<std::string> out;
  // Cuts at whichever of '?' and '#' comes first, so a query and its fragment form one piece.
  const size_t query = url.find_first_of("?#");
  if (query != std::string::npos && query + 1 < url.size()) out.push_back(url.substr(query + 1));
  const size_t scheme = url.find("://");
  const size_t at = url.find('@');
  if (scheme != std::string::npos && at != std::string::npos && at < query &&
      at < url.find('/', scheme + 3)) {
    out.push_back(url.substr(scheme + 3, at - scheme - 3));
  }
  return out;
}

void scrub(std::string& message, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    for (size_t pos; (pos = message.find(secret)) != std::string::npos;) {
      message.replace(pos, secret.size(), "(hidden)");
    }
  }
}

std::string schemeOf(const std::string& url) {
  const size_t end = url.find("://");
  std::string scheme = end == std::string::npos ? "" : url.substr(0, end);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

}  // namespace

// Must stay at one address while it runs, because curl holds pointers to body and errorBuffer;
// that is why the client keeps it by unique_ptr. The handle has to be out of the multi handle
// before this is destroyed.
struct HttpClient::Transfer {
  ~Transfer() {
    if (easy) lib().easy_cleanup(easy);
  }
  CURL* easy = nullptr;
  HttpRequest* owner = nullptr;
  std::string logUrl;
  std::vector<std::string> secrets;
  Body body;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

HttpRequest::~HttpRequest() {
  // The transfer points back at this request, so it has to go before the request's memory does.
  // client_ is null once done, which also lets a request outlive its client.
  if (client_) client_->cancel(*this);
}

void HttpRequest::cancel() {
  if (client_) client_->cancel(*this);
}

void HttpRequest::finish(HttpResponse response) {
  // With the link cut, a later cancel() or the destructor does nothing and the response stays as
  // it is.
  client_ = nullptr;
  response_ = std::move(response);
  done_ = true;
}

// libcurl and its TLS library are loaded and started by the first request (net/curl_api.h):
// most launches make none before the student presses a button.
HttpClient::HttpClient(HttpSettings settings) : settings_(std::move(settings)) {}

HttpClient::~HttpClient() {
  for (auto& transfer : transfers_) {
    // Order matters: each handle leaves the multi handle, then clear() frees the easy handles, and
    // the multi handle is closed last.
    lib().multi_remove_handle(multi_, transfer->easy);
    transfer->owner->finish(failure("cancelled"));
  }
  transfers_.clear();
  if (multi_) lib().multi_cleanup(multi_);
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url) {
  auto request = std::make_shared<HttpRequest>(HttpRequest::Key{});
  auto transfer = std::make_unique<Transfer>();
  transfer->logUrl = loggableUrl(url);
  transfer->secrets = secretsOf(url);
  transfer->body.limit = settings_.maxResponseBytes;
  transfer->owner = request.get();
  // The multi handle is made by the first request and shared by the rest. If creating it fails,
  // the next get() tries again; a library that didn't load stays unavailable.
  if (!multi_ && net::curl()) {
    multi_ = lib().multi_init();
    if (!multi_) log::error("http: cannot create a transfer handle; requests will fail");
  }
  if (multi_) transfer->easy = lib().easy_init();
  // Also reached without a library, as easy is then still null. client_ was never set, so finish()
  // only stores the result.
  if (!transfer->easy) {
    request->finish(failure("cannot create a transfer"));
    log::warn("http: GET " + transfer->logUrl + " failed: cannot create a transfer");
    return request;
  }

  CURL* easy = transfer->easy;
  CURLcode rc = CURLE_OK;
  // The first failure sticks in rc and the later options are skipped, so one test at the end is
  // enough. easy_setopt is variadic and converts nothing, so each value must already have the
  // exact type curl expects, hence 1L and the casts. Curl copies string options, so the c_str()
  // pointers need not last.
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = lib().easy_setopt(easy, option, value);
  };
  // Redirects keep the scheme: an https request never continues over plain http.
  const std::string scheme = schemeOf(url);
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_HTTPGET, 1L);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, 3L);
  set(CURLOPT_REDIR_PROTOCOLS_STR, scheme == "http" ? "http" : "https");
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.caFile.empty()) set(CURLOPT_CAINFO, settings_.caFile.c_str());
  set(CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
  set(CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxResponseBytes));
  set(CURLOPT_ACCEPT_ENCODING, "");
  set(CURLOPT_NOSIGNAL, 1L);
  if (!settings_.userAgent.empty()) set(CURLOPT_USERAGENT, settings_.userAgent.c_str());
  set(CURLOPT_WRITEFUNCTION, &onBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer->body));
  set(CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  // Queued only after all options are set. On failure the local transfer frees its handle on
  // return, and the caller gets a request that is already done.
  if (rc != CURLE_OK || lib().multi_add_handle(multi_, easy) != CURLM_OK) {
    const std::string message =
        rc != CURLE_OK ? lib().easy_strerror(rc) : std::string("cannot queue the transfer");
    log::warn("http: GET " + transfer->logUrl + " failed: " + message);
    request->finish(failure(message));
    return request;
  }
  // Linked only once the transfer is queued. Moving the unique_ptr leaves the Transfer where it
  // is, so the pointers curl holds stay good.
  request->client_ = this;
  transfers_.push_back(std::move(transfer));
  return request;
}

void HttpClient::poll() {
  // Also keeps lib() from being called before any request has loaded the library.
  if (transfers_.empty()) return;
  int running = 0;
  const CURLMcode rc = lib().multi_perform(multi_, &running);
  // Only logged; messages for transfers that did finish are still read below.
  if (rc != CURLM_OK) log::error(std::string("http: ") + lib().multi_strerror(rc));
  int queued = 0;
  while (CURLMsg* message = lib().multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Copied out now because complete() removes the handle, which invalidates message.
    const CURLcode result = message->data.result;
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [&](const auto& t) { return t->easy == message->easy_handle; });
    if (it != transfers_.end()) complete(**it, result);
  }
}

// Builds the response, then unlinks and destroys the transfer; the reference passed in is dead
// once this returns.
void HttpClient::complete(Transfer& transfer, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  HttpResponse response;
  // Read before the handle is freed, and on failures too, so a transfer that broke off after the
  // headers still reports its status.
  lib().easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
  // Tested first because a refused chunk reaches here as a write error, which would hide the real
  // reason. The curl code covers a length announced as too large before any body arrives.
  if (transfer.body.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
    response.error = true;
    response.errorMessage =
        "response larger than " + std::to_string(settings_.maxResponseBytes) + " bytes";
  } else if (code != CURLE_OK) {
    response.error = true;
    // The buffer holds the more detailed text when curl wrote one; otherwise the generic text for
    // the code is used.
    response.errorMessage =
        transfer.errorBuffer[0] ? transfer.errorBuffer : lib().easy_strerror(code);
  } else {
    // Moved before the status test, so an answer of 400 or above keeps its body alongside the
    // error.
    response.text = std::move(transfer.body.text);
    if (response.status >= 400) {
      response.error = true;
      response.errorMessage = "HTTP status " + std::to_string(response.status);
    }
  }
  scrub(response.errorMessage, transfer.secrets);
  if (response.error) {
    log::warn("http: GET " + transfer.logUrl + " failed: " + response.errorMessage);
  }

  // Copied out first, because erasing the entry destroys the transfer that holds it.
  HttpRequest* owner = transfer.owner;
  lib().multi_remove_handle(multi_, transfer.easy);
  std::erase_if(transfers_, [&](const auto& t) { return t.get() == &transfer; });
  owner->finish(std::move(response));
}

void HttpClient::cancel(HttpRequest& request) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(),
                         [&](const auto& t) { return t->owner == &request; });
  if (it != transfers_.end()) {
    lib().multi_remove_handle(multi_, (*it)->easy);
    transfers_.erase(it);
  }
  // Runs even when no transfer is found, so the request always ends up done and unlinked.
  request.finish(failure("cancelled"));
}

bool HttpClient::busy() const { return !transfers_.empty(); }

}  // namespace eng
