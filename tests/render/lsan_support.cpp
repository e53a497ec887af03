// Leak checking for the test binary under -DLUMIRA_SANITIZE=ON.
//
// SDL, D-Bus, X11 and Mesa allocate per-process state they never free, and SDL and
// Mesa unload their libraries at shutdown, which leaves leak reports without module
// names that no suppression can match. Keeping every library loaded makes the
// reports name them; tests/render/lsan.supp then suppresses exactly those libraries.
#include <fstream>
#include <sstream>
#include <string>

extern "C" int dlclose(void*) { return 0; }

extern "C" const char* __lsan_default_suppressions() {
  static const std::string text = [] {
    std::ifstream in(LUMIRA_SOURCE_DIR "/tests/render/lsan.supp");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text.c_str();
}
