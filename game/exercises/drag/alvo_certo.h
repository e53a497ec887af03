#pragma once
// Drag the answer onto its target, drag scheme A: Game5, Game7 and Game10 are exercise-list
// games (lista_exercicios.h) whose answers are pieces dropped on a target tagged "colidido";
// a drop is right when the piece is named like the target (arrasto.h). One drop is one
// answer and uses up the turn; a release over no target springs back and judges nothing.
//
// | game   | right answer                            | wrong answer    | switch           |
// |--------|-----------------------------------------|-----------------|------------------|
// | Game5  | Audios[N-1] ("aN"), right clip, 2 s     | wrong clip; 2 s | layout kept      |
// | Game7  | the piece's clip, then the right clip   | wrong clip; 2 s | answers permuted |
// | Game10 | right clip with the ball's own clip     | wrong clip      | 2 s blocker,     |
// |        |                                         |                 | permuted         |
//
// Points are the right answers (10 turns); the fourth wrong answer ends the game with them.
// Game5 and Game7 count an answer when its feedback is over, Game10 when it is given.
// Game7's target may carry a GuardaTexto: the word of the piece last dropped on it shows on
// the target (right or wrong) and the piece's own label goes. Game10's ball is half size
// while it is carried; dropped in the right hole it stays there, the hole's word rises
// just above the hole (green) and the sentence shows filled in until the turn changes, as
// in the other gap games (a wrong one springs back).
//
// Every piece also plays by click (pick up, click the target) and by keyboard (Enter on
// the piece, Enter on the target): the drag layer sends the same events.
#include <string>
#include <vector>

#include "exercises/common/arrasto.h"
#include "exercises/common/lista_exercicios.h"
#include "ui/text.h"

namespace lumira {

// The family's controller: answers are drags of the visible turn's pieces onto its targets.
class JogoDeAlvo : public ListaDeExercicios {
 public:
  using ListaDeExercicios::ListaDeExercicios;
  // Every visible piece of the visible turn onto every target of the visible turn; right
  // when their names match.
  std::vector<Resposta> respostas() const override;
  // scene-lint: the turns, and in each exactly one right drop among at least two, pieces
  // with trigger areas, targets with trigger areas and DropTargets.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  // Every piece of turno onto every target of turno (only the visible pieces when asked).
  std::vector<Resposta> pares(const eng::GameObject& turno, bool soVisiveis) const;
};

class Game5 : public JogoDeAlvo {
 public:
  Game5() : JogoDeAlvo({.turnos = 10, .limiteErros = 4, .pontos = &Game5::certas}) {}
  std::vector<eng::ClipRef> Audios;  // turn object "aN" says Audios[N-1] when right

  void reflect(eng::Reflector& r) override;
  // ... and every turn object named "aN" with a recording Audios[N-1].
  void verifica(VerificacaoDeCena& v) const override;
  static int certas(int acertos, int) { return acertos; }
  // N of a turn object named "aN": its name without the letters "a" (0 when not a number).
  static int numeroDoA(const eng::GameObject* turno);

 protected:
  void julga(bool) override {}  // counted when the feedback is over
  eng::Routine tocaSom(bool certo) override;
};

class Game7 : public JogoDeAlvo {
 public:
  Game7() : JogoDeAlvo({.turnos = 10, .limiteErros = 4, .pontos = &Game5::certas}) {}

 protected:
  void julga(bool) override {}  // counted when the feedback is over
  eng::Routine tocaSom(bool certo) override;
};

class Game10 : public JogoDeAlvo {
 public:
  // A right drop fills the gap ("sentenca" hidden, the filled sentence under it shown).
  Game10()
      : JogoDeAlvo(
            {.turnos = 10, .limiteErros = 4, .pontos = &Game5::certas, .sentenca = "sentenca"}) {}

 protected:
  eng::Routine tocaSom(bool certo) override;
};

// A piece of the family: knows for a few frames after a release that it is springing
// back, so a target can tell a drop from a piece moved by the layout.
class PecaDeAlvo : public PecaEsquemaA {
 public:
  void onEndDrag(const eng::ui::PointerEvent& e) override;
  bool voltando() const { return voltando_; }

 private:
  eng::Routine esqueceVolta();
  bool voltando_ = false;
};

// The pieces: a drop judged on the controller that scriptPrincipal names.
class Game5Drag : public PecaDeAlvo {
 public:
  eng::Handle<Game5> scriptPrincipal;
  void reflect(eng::Reflector& r) override;

 protected:
  void solta(eng::GameObject& alvo, bool certo) override;
};

class Game7Drag : public PecaDeAlvo {
 public:
  eng::Handle<Game7> scriptPrincipal;
  eng::Handle<eng::audio::AudioSource> tocador;  // plays acJogo
  eng::ClipRef acJogo;                           // the piece's own clip, before the right clip
  void reflect(eng::Reflector& r) override;
  // The dragging flag is up from the drag's begin (GuardaTexto reads it).
  void onBeginDrag(const eng::ui::PointerEvent& e) override;

 protected:
  void solta(eng::GameObject& alvo, bool certo) override;

 private:
  eng::Routine acertou();
};

class Game10Drag : public PecaDeAlvo {
 public:
  eng::Handle<Game10> scriptPrincipal;
  eng::Handle<eng::audio::AudioSource> tocador;  // plays acJogo
  eng::ClipRef acJogo;                           // played with the right clip
  void reflect(eng::Reflector& r) override;
  void onBeginDrag(const eng::ui::PointerEvent& e) override;
  void onEndDrag(const eng::ui::PointerEvent& e) override;

 protected:
  void solta(eng::GameObject& alvo, bool certo) override;
};

// On a target: shows the word of the piece that springs back from it, green when it is
// the right piece and red when not. Only a release counts: a piece moved by the layout (a
// turn just shown) is not dropped. Game7's targets have one; Game5's too (the word seen
// in the sentence while the recording says it).
class GuardaTexto : public eng::Component, public eng::physics2d::TriggerHandler {
 public:
  eng::Handle<eng::ui::Text> textoComp;  // the target's own label
  void reflect(eng::Reflector& r) override;
  void onTriggerExit(const eng::physics2d::TriggerEvent& e) override;
};

void registerTargetGames();

}  // namespace lumira
