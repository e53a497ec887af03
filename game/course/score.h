#pragma once
// Points of a task and the result panel.
//
// An attempt scores 0 to 10 (the rules are in course/regras.h). Where the result goes is
// set by whoever opened the exercise (Resultado::abre):
// - the course (the map's instruction panel): the best of the current task is stored per
//   player under NomesPlayerPrefs::pontos(player, n) and only ever grows; the result panel
//   shows the attempt, the medal and the fly button; OK returns to the map;
// - the practice room: nothing is stored; the same panel shows the attempt, without medal
//   or flight, and its notices speak of practice, not of a task passed ("TextoPratica"
//   labels of TryAgain and Parabens, passed meaning 7 or more in this attempt); OK returns
//   to the practice room.
#include <string>
#include <vector>

#include "core/component.h"
#include "core/routine.h"
#include "ui/image.h"
#include "ui/text.h"

namespace lumira {

class Resultado {
 public:
  enum class Destino { Curso, Pratica };
  // Opens an exercise scene through the loader, its result going to d. Start it on the
  // opening screen's component: startRoutine(Resultado::abre("Game3", Destino::Curso)).
  static eng::Routine abre(std::string cena, Destino d);
  static Destino destino() { return destino_; }
  static void defineDestino(Destino d) { destino_ = d; }
  // The scene the result panel's OK (and the exercise bar's quit) returns to.
  static std::string cenaDeVolta();
  static void reset() { destino_ = Destino::Curso; }

 private:
  static inline Destino destino_ = Destino::Curso;
};

// The end of every exercise: in the course, keeps pontos as the current task's best when
// higher; sets Estaticos::PontosAtual and opens the "Score" panel over the exercise.
void ChamaScore(int pontos);

// False while the result ChamaScore reported last could not be stored (a new best the
// store could not save); the result panel says so.
inline bool ResultadoGravado = true;

// The result panel ("Score" template).
class Score : public eng::Component {
 public:
  // The passed text when only the lesson's flight stands between the player and its medal.
  static inline const std::string VOE_PELA_MEDALHA = "Well done! Now fly to earn the medal.";

  eng::Handle<eng::ui::Image> Medalha;
  std::vector<eng::SpriteRef> Meldalhas;   // by lesson, 1..10; [0] unused
  eng::Handle<eng::ui::Text> Pontos;       // the attempt's points
  eng::Handle<eng::GameObject> TryAgain;   // shown while the task is not passed
  eng::Handle<eng::GameObject> Bvoo;       // the fly button
  eng::Handle<eng::GameObject> Parabens;   // shown once the task is passed
  eng::Handle<eng::GameObject> BTentar;    // optional: plays the exercise again, while not passed
  eng::Handle<eng::GameObject> NaoGravou;  // shown when the result could not be stored
  // The celebration of an attempt: Festa (confetti, with the success chime) from 7 points,
  // Perfeito besides it for a 10; Encoraja's line under 7. Each object plays its motion
  // when shown (under three seconds, never in the way of a button).
  eng::Handle<eng::GameObject> Festa;
  eng::Handle<eng::GameObject> Perfeito;
  eng::Handle<eng::ui::Text> Encoraja;
  eng::Handle<eng::GameObject> Placar;  // the points badge: pops in as the panel opens

  // The encouraging line for an attempt under the pass mark ("" from the pass mark up);
  // at a task passed before, it says the best still counts.
  static std::string encorajamento(int pontos, bool tarefaJaPassada);

  void reflect(eng::Reflector& r) override;

  // Back to the map.
  void BOk();
  // To the airplane chooser.
  void BVoo();
  // The same exercise again, from its start, through the loader.
  void TentaDeNovo();

 protected:
  void onStart() override;

 private:
  void celebra(bool tarefaPassada);
};

}  // namespace lumira
