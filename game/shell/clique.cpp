/*
 * Wraps every button click to note how many clips had been played before its handlers ran, and
 * compares that count at the end of the frame. Only an unchanged count gets the click sound.
 */
#include "shell/clique.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "ui/button.h"

namespace lumira {

namespace {

bool soaPorSi(const eng::ui::Button& botao) {
  if (botao.quiet) return true;
  for (const eng::EventBinding& b : botao.onClick.bindings) {
    auto alvo = b.target.lock();
    // A binding whose target is gone can't claim the sound.
    if (!alvo) continue;
    for (auto* c : alvo->getAll<eng::Component>())
      if (dynamic_cast<const SoaPorSi*>(c)) return true;
  }
  return false;
}

}  // namespace

void SomDoClique::instala(eng::Engine& engine) {
  engine.addSystem(std::make_shared<SomDoClique>());
  eng::ui::Button::setClickDecorator(
      [](eng::ui::Button& botao, const std::function<void()>& invoke) {
        eng::Engine* e = eng::Engine::currentPtr();
        // Asked before the handlers run, as they may change the button or its bindings. A null
        // audio here means the press is not reported below.
        auto* audio = e && !soaPorSi(botao) ? eng::audio::AudioSystem::of(*e) : nullptr;
        auto* som = e ? e->system<SomDoClique>() : nullptr;
        const size_t antes = audio ? audio->played().size() : 0;
        invoke();
        if (audio && som) som->apertou(antes);
      });
}

// With counts 4 and 5 the 4 is kept, so a clip played by the first press still silences the click.
void SomDoClique::apertou(size_t tocados) {
  // Two presses in one frame: one click answers both.
  pendente_ = pendente_ ? std::min(*pendente_, tocados) : tocados;
}

void SomDoClique::endFrame(eng::Engine& engine) {
  if (!pendente_) return;
  const size_t antes = *pendente_;
  // Cleared before any early way out, so a press is judged in its own frame only.
  pendente_.reset();
  auto* audio = eng::audio::AudioSystem::of(engine);
  // A record cleared meanwhile (tests do) is no evidence either way: stay silent.
  if (audio && audio->played().size() == antes) audio->playClip(kSomDoClique);
}

}  // namespace lumira
