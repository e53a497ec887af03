// Leak checking for the test binaries and the app under -DLUMIRA_SANITIZE=ON.
//
// SDL, D-Bus, X11 and Mesa allocate per-process state they never free, and SDL and
// Mesa unload their libraries at shutdown, which leaves leak reports without module
// names that no suppression can match. Keeping every library loaded makes the
// reports name them; tests/render/lsan.supp then suppresses exactly those libraries.
#include <fstream>
#include <sstream>
#include <string>

extern "C" int dlclose(void*) { return 0; }

// With __tls_get_addr followed, the leak checker's tracer reads a bogus block of the
// GL driver's dynamic thread-local storage and crashes at exit, depending only on the
// memory layout (the path the test runs from was enough to tip it).
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

extern "C" const char* __lsan_default_suppressions() {
  static const std::string text = [] {
    std::ifstream in(LUMIRA_SOURCE_DIR "/tests/render/lsan.supp");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text.c_str();
}
