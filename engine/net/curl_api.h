#pragma once
// The libcurl calls the web client makes, reached through one table.
//
// On desktop Linux the app does not link libcurl: the library (with its TLS, Kerberos, LDAP,
// SSH and IDN chain, some 5 MiB resident and a fifth of the libraries the dynamic linker
// would bind at start) is loaded with dlopen by the first request, which most launches make
// only at sign-in or never. Where it is linked (LUMIRA_CURL_DLOPEN off: phones, static
// builds) the table holds the linked functions. Internal to net/.
#include <curl/curl.h>

namespace eng::net {

struct CurlApi {
  CURLcode (*global_init)(long flags);
  const char* (*easy_strerror)(CURLcode);
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  const char* (*multi_strerror)(CURLMcode);
  CURLU* (*url)();
  void (*url_cleanup)(CURLU*);
  CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int);
  CURLUcode (*url_get)(CURLU*, CURLUPart, char**, unsigned int);
  void (*free)(void*);
};

// The library, loaded and started (curl_global_init) on the first call, once per process;
// nullptr when it cannot be found or started (logged once: every request then fails with
// an error, the rest of the app works on).
const CurlApi* curl();

}  // namespace eng::net
