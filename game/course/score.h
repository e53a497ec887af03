#pragma once
// Points of a task and the result panel.
//
// Points go from 0 to 10 per attempt; a task is passed with a best of 7 or more. The
// best of each task is stored per player under NomesPlayerPrefs::pontos(player, n),
// n = lesson for task 1 and lesson + 10 for task 2; it only ever grows.
#include <string>
#include <vector>

#include "core/component.h"
#include "ui/image.h"
#include "ui/text.h"

namespace lumira {

inline constexpr int PONTOS_PARA_PASSAR = 7;

// The end of every exercise: keeps pontos as the current task's best when higher,
// sets Estaticos::PontosAtual and opens the "Score" panel over the exercise.
void ChamaScore(int pontos);

// False while the result ChamaScore reported last could not be stored (a new best the
// store could not save); the result panel says so.
inline bool ResultadoGravado = true;

// Best points of the current player in task n (0 when never played).
int MelhorPontos(int n);

// The result panel ("Score" template).
class Score : public eng::Component {
 public:
  // The passed text when only the lesson's flight stands between the player and its medal.
  static inline const std::string VOE_PELA_MEDALHA = "Well done! Now fly to earn the medal.";

  eng::ui::Image* Medalha = nullptr;
  std::vector<eng::SpriteRef> Meldalhas;  // by lesson, 1..10; [0] unused
  eng::ui::Text* Pontos = nullptr;        // the attempt's points
  eng::GameObject* TryAgain = nullptr;    // shown while the task is not passed
  eng::GameObject* Bvoo = nullptr;        // the fly button
  eng::GameObject* Parabens = nullptr;    // shown once the task is passed
  eng::GameObject* BTentar = nullptr;     // optional: plays the exercise again, while not passed
  eng::GameObject* NaoGravou = nullptr;   // required: shown when the result could not be stored

  void reflect(eng::Reflector& r) override;

  // Back to the map.
  void BOk();
  // To the airplane chooser.
  void BVoo();
  // The same exercise again, from its start, through the loader.
  void TentaDeNovo();

 protected:
  void onStart() override;
};

}  // namespace lumira
