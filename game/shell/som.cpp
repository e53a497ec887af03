#include "audio/audio_source.h"
#include "audio/audio_system.h"
#include "shell/servicos.h"

namespace lumira {

void aplicaSom(bool somAtivo) {
  eng::Engine& engine = eng::Engine::current();
  for (auto* fonte : engine.scene().findAll<eng::audio::AudioSource>()) fonte->mute = !somAtivo;
  // The switch says "Music and sounds: Off", so it silences all of them: the short sounds
  // started later on fresh sources and the next screens' sources too, not only the
  // sources present now.
  if (auto* audio = eng::audio::AudioSystem::of(engine)) audio->setAllMuted(!somAtivo);
}

}  // namespace lumira
