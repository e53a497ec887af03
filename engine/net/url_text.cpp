// The text helpers of HttpClient: building query strings and making URLs safe to log.
#include "net/curl_api.h"
#include "net/http_client.h"

namespace eng {

// Letters, digits and - . _ ~ pass through; every other byte becomes % and two hex digits. A space
// (0x20) gives %20, and a two-byte UTF-8 character gives two such groups.
std::string HttpClient::encodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (const char c : value) {
    // Plain char may be signed; without the cast a byte above 0x7F would shift to a negative index
    // into kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::string HttpClient::buildQuery(const std::vector<std::pair<std::string, std::string>>& params) {
  std::string out;
  for (const auto& [name, value] : params) {
    // Each pair adds at least its '=', so out is empty only before the first one, even when that
    // name is empty.
    if (!out.empty()) out += '&';
    out += encodeQueryValue(name);
    out += '=';
    out += encodeQueryValue(value);
  }
  return out;
}

namespace {

// For text that is no URL curl can read: drop what could be secret and keep the rest.
std::string cutSecrets(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  std::string out(url);
  const size_t scheme = out.find("://");
  const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t at = out.find('@', hostStart);
  // An '@' after the first slash belongs to the path and stays. With no slash, find gives npos,
  // which is larger than any position, so "user:pw@host" still becomes "host".
  if (at != std::string::npos && at < out.find('/', hostStart))
    out.erase(hostStart, at + 1 - hostStart);
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  return out;
}

}  // namespace

// Rebuilds the URL from scheme, host, port and path alone, so user, password, query and fragment
// never get in. When curl is not there, cannot read the text or finds no host, cutSecrets does the
// work on the raw text.
std::string HttpClient::loggableUrl(std::string_view url) {
  const net::CurlApi* curl = net::curl();
  CURLU* parsed = curl ? curl->url() : nullptr;
  if (!parsed) return cutSecrets(url);
  std::string out;
  const std::string text(url);
  if (curl->url_set(parsed, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    auto part = [&](CURLUPart which) {
      char* value = nullptr;
      std::string result;
      // The text is copied into result before curl's string is freed. A part the URL lacks, such
      // as a port, comes out as an empty string.
      if (curl->url_get(parsed, which, &value, 0) == CURLUE_OK && value) result = value;
      curl->free(value);
      return result;
    };
    const std::string scheme = part(CURLUPART_SCHEME), host = part(CURLUPART_HOST);
    const std::string port = part(CURLUPART_PORT), path = part(CURLUPART_PATH);
    if (!scheme.empty() && !host.empty()) {
      out = scheme + "://" + host + (port.empty() ? "" : ":" + port) + path;
    }
  }
  curl->url_cleanup(parsed);
  return out.empty() ? cutSecrets(url) : out;
}

}  // namespace eng
