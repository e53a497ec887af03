#pragma once
// Telling the student that progress can't be saved (full disk, a folder the app may not write,
// a failing disk). The settings store keeps running on what it could read and saves what is
// still unsaved with the next write that works; this says so in the message box, once per fault:
// the box comes up on the first screen after the fault (not the splash, which moves on by
// itself) once no other box is open, and again on the next screen if its screen was replaced
// before the student pressed OK. When saving works again, the next fault is told again.
//
// An action whose writes could not be stored (a new player, a deletion, erasing everything) is
// undone by its screen, which answers it at once with avisa(); that box counts as the notice.
#include <string>

#include "core/engine.h"
#include "store/settings_store.h"

namespace lumira {

class AvisoGravacao : public eng::System {
 public:
  // What could not be stored: the first words of the notice.
  enum class Oque { Progresso, NovoJogador, ApagaJogador, ApagaTudo };

  // The notice: what happened, that what was saved before is safe, what to do.
  static std::string texto(eng::StoreFault fault, Oque oque = Oque::Progresso);
  // Tells now, in the message box, that `oque` could not be stored.
  static void avisa(Oque oque);

  static void install(eng::Engine& e);

  void beginFrame(eng::Engine& e) override;
  void sceneReplaced(eng::Engine&) override { cenaTrocada_ = true; }

 private:
  void mostra(const std::string& txt, int episodio);

  int avisado_ = 0;    // the store's fault episode the student has answered
  int mostrando_ = 0;  // episode of the box on screen, 0 when none
  std::weak_ptr<eng::GameObject> caixa_;
  bool cenaTrocada_ = false;
};

}  // namespace lumira
