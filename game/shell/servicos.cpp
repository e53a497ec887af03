#include "shell/servicos.h"

#include "core/log.h"

namespace lumira {

eng::SettingsStore& prefs() {
  auto* s = eng::Engine::current().service<eng::SettingsStore>();
  if (!s) {
    // Only reachable if boot was skipped; keep running on a scratch store.
    eng::log::error("settings store missing; using a temporary one");
    return eng::Engine::current().provide(
        std::shared_ptr<eng::SettingsStore>(eng::SettingsStore::openInMemory()));
  }
  return *s;
}

eng::AppServices& app() {
  auto* s = eng::Engine::current().service<eng::AppServices>();
  if (!s)
    return eng::Engine::current().provide<eng::AppServices>(
        std::make_shared<eng::RecordingAppServices>());
  return *s;
}

}  // namespace lumira
