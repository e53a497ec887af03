# How the web client reaches libcurl. On desktop Linux it is loaded with dlopen by the first
# request (net/curl_api.h), so a launch that makes none never maps libcurl and its TLS,
# Kerberos and LDAP chain; elsewhere (phones, static builds) it is linked.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT ANDROID)
  set(_curl_dlopen_default ON)
else()
  set(_curl_dlopen_default OFF)
endif()
option(LUMIRA_CURL_DLOPEN "Load libcurl at the first web request instead of linking it"
  ${_curl_dlopen_default})

if(LUMIRA_CURL_DLOPEN)
  # The name to dlopen is the library's soname: libcurl.so -> libcurl.so.4.8.0 gives
  # libcurl.so.4 (libcurl-gnutls.so.4 for that flavour).
  get_target_property(_curl_lib CURL::libcurl LOCATION)
  file(REAL_PATH "${_curl_lib}" _curl_real)
  get_filename_component(_curl_file "${_curl_real}" NAME)
  if(_curl_file MATCHES "^(lib[^/]*\\.so\\.[0-9]+)")
    set(LUMIRA_CURL_SONAME "${CMAKE_MATCH_1}" CACHE INTERNAL "")
  else()
    set(LUMIRA_CURL_SONAME "libcurl.so.4" CACHE INTERNAL "")
  endif()
  set(LUMIRA_CURL_LIBRARY_FILE "${_curl_real}" CACHE INTERNAL "")
  target_include_directories(lumira_net PRIVATE
    $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
  # Public so the tests know which way the library comes.
  target_compile_definitions(lumira_net PUBLIC LUMIRA_CURL_DLOPEN=1
    PRIVATE LUMIRA_CURL_SONAME="${LUMIRA_CURL_SONAME}")
  target_link_libraries(lumira_net PRIVATE ${CMAKE_DL_LIBS})
else()
  target_compile_definitions(lumira_net PUBLIC LUMIRA_CURL_DLOPEN=0)
  target_link_libraries(lumira_net PRIVATE CURL::libcurl)
endif()
