#pragma once
// tocarSom_game6_1: sound buttons beside the items of an exercise listed in a column (the
// matching board of lesson 3): button i stands level with item i and plays audios[i]. It
// neither judges nor scores.
//
// - Start: the input blocker goes up, each button moves to the height of its item (its
//   own x and depth kept), and 0.5 s later, once the board has been laid out, the buttons
//   are lined up again and the blocker goes down: nothing can be pressed before then.
// - clicouBtTocarSom(i): blocker up, audios[i] played once on tocarSom and waited for,
//   blocker down; while a clip plays nothing under the blocker can be pressed.
// Heights are world positions (canvas units in the interface); a button sits 0.5 above
// its item's pivot.
//
// scene-lint: as many buttons and clips as items, button i calling clicouBtTocarSom(i).
#include <vector>

#include "audio/audio_source.h"
#include "core/component.h"
#include "core/handle.h"
#include "core/reflect.h"
#include "core/routine.h"
#include "shell/clique.h"

namespace lumira {

class VerificacaoDeCena;

// Its buttons make no click sound of their own: each plays its clip.
class tocarSom_game6_1 : public eng::Component, public SoaPorSi {
 public:
  std::vector<eng::Handle<eng::GameObject>> botoesAudio;  // the sound buttons
  eng::Handle<eng::GameObject> fundoEspera;               // the input blocker
  std::vector<eng::Handle<eng::GameObject>> itensLiga;    // button i belongs to item i
  std::vector<eng::ClipRef> audios;                       // button i plays audios[i]
  eng::Handle<eng::audio::AudioSource> tocarSom;          // plays them

  void reflect(eng::Reflector& r) override;
  void clicouBtTocarSom(int numBt);
  void verifica(VerificacaoDeCena& v) const;

 protected:
  void onStart() override;

 private:
  void alinha();
  // Whether botao's click calls clicouBtTocarSom(numBt) here.
  bool chama(const eng::GameObject* botao, int numBt) const;
  eng::Routine reorganizaAudios();
  eng::Routine tocaSom(int qualsom);
};

void registerSoundButtons();

}  // namespace lumira
