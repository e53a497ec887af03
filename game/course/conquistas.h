#pragma once
// What a student sees happen on the map when progress was made since the last visit:
// the new route draws itself dash by dash, the little airplane flies it to the city, the
// city's badge pops up and the medal drops into the medal bar; a first medal and a first
// flight get a banner and confetti. The task chooser's lock opens visibly the first time
// a lesson's task 2 is open (EscolhaGame asks primeiraVezAberta).
//
// What was shown is kept per player (NomesPlayerPrefs::mapaVisto: "medals;flights;
// lessons whose task 2 was seen open", e.g. "3;2;1,2,3"). A player without it (a new
// one, or one from before this was kept) sees the map as it is, and it is written then.
//
// Timing: everything runs on the tween service in game time and ends within kDuracao
// seconds; nothing blocks a button meanwhile, and a still map is idle afterwards.
#include <set>
#include <string>

#include "core/component.h"
#include "core/routine.h"
#include "ui/text.h"

namespace lumira {

class MenuGame;

struct VistoNoMapa {
  int medalhas = -1;  // -1: never written
  int voos = 0;
  std::set<int> tarefas2;

  static VistoNoMapa le(const std::string& jogador);
  void grava(const std::string& jogador) const;
  static VistoNoMapa de(const std::string& texto);
  std::string texto() const;
};

// Lessons 0..10 whose flight is done.
int voosFeitos(const std::string& jogador);

class ConquistasNoMapa : public eng::Component {
 public:
  static constexpr float kDuracao = 3.0f;
  static inline const std::string PRIMEIRA_MEDALHA = "Your first medal!";
  static inline const std::string PRIMEIRO_VOO = "Your first flight! Well flown.";

  eng::Handle<eng::GameObject> Aviao;  // flies a new route (hidden otherwise)
  eng::Handle<eng::GameObject> Aviso;  // the banner of a first time
  eng::Handle<eng::ui::Text> TxtAviso;
  eng::Handle<eng::GameObject> Festa;  // confetti, played when shown

  void reflect(eng::Reflector& r) override;

  // For the task chooser, when lesson L's task 2 is open: true the first time it is
  // seen open (the lock then opens with motion); remembers it.
  static bool primeiraVezAberta(int licao);

 protected:
  void onStart() override;

 private:
  eng::Routine mostraNovidades();
  eng::Routine desenhaRota(MenuGame& mapa, int licao, int medalhasAntes, int medalhasAgora);
  void avisa(const std::string& texto);
};

}  // namespace lumira
