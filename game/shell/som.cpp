#include "audio/audio_source.h"
#include "shell/servicos.h"

namespace lumira {

void aplicaSom(bool somAtivo) {
  // Sources created later keep their own mute flag.
  for (auto* fonte : eng::Engine::current().scene().findAll<eng::audio::AudioSource>())
    fonte->mute = !somAtivo;
}

}  // namespace lumira
