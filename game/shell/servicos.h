#pragma once
// Short ways for the app's static classes to reach the engine's services.
#include "core/engine.h"
#include "platform/app_services.h"
#include "store/settings_store.h"

namespace lumira {

eng::SettingsStore& prefs();
eng::AppServices& app();
// Mutes or unmutes the audio sources present in the loaded scene.
void aplicaSom(bool somAtivo);

}  // namespace lumira
