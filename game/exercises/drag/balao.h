#pragma once
// Game10_1: the speech balloon. Eight turns, each a picture, a sentence, an empty speech
// balloon and two answer pieces; the student drags the piece that fits into the balloon.
// Either drop uses up the turn; the fourth wrong answer ends the game early.
//
// The right piece is the one whose object name ends in "1"; piece i shows
// Alternativas[i] of the turn's record, so a record lists its right answer second.
//
// Timing: a drop on the balloon puts the blocker up, moves the other piece out of sight,
// plays sons[0] (right) or sons[1] (wrong) on the controller's own source and waits its
// length plus 0.7 s; then the next turn is set up (blocker down) or the game ends.
// Points: right × 0.125 × 10, rounded to the nearest with halves to the even neighbour
// (6 right → 8, 2 → 2). A release away from the balloon springs back and counts nothing.
#include <string>
#include <vector>

#include "exercises/common/arrasto.h"
#include "exercises/common/exercicio.h"
#include "ui/text.h"

namespace lumira {

class Game10_1 : public Exercicio {
 public:
  struct Rodada {
    std::string frase;
    std::vector<std::string> Alternativas;  // [0] on piece 0, [1] on piece 1 (the right one)
    eng::SpriteRef Imagem;
    eng::Handle<eng::GameObject> Balao;  // with a text label child and a "colisor" area
    void reflect(eng::Reflector& r);
  };

  std::vector<Rodada> exercicio;  // at least 8 records
  std::vector<int> sortRodada;    // record order
  int contaRodada = 0;
  float contaAcerto = 0;
  int contaErro = 0;
  int pontos = 0;
  std::vector<eng::Handle<eng::GameObject>> alternativas;  // the two pieces
  std::vector<eng::Vec3> posiIniciais;                     // their places this turn
  eng::Handle<eng::ui::Text> frase;
  eng::Handle<eng::GameObject> ImagemRodada;
  eng::Handle<eng::GameObject> telaBloqueio;
  std::vector<eng::ClipRef> sons;      // [0] right, [1] wrong
  eng::Handle<eng::GameObject> texto;  // not used

  static constexpr int kTurnos = 8;

  void reflect(eng::Reflector& r) override;
  void chamaRodada();
  // qualSom 0 = right, 1 = wrong; started by the piece.
  void tocaSom(int qualSom);
  void finaliza();
  static int pontosDe(float acertos);

  std::vector<Resposta> respostas() const override;
  // scene-lint: 8 records of two answers, each with its balloon (tagged "colisor", a label,
  // a trigger area and a DropTarget); two pieces, exactly one named to end in "1".
  void verifica(VerificacaoDeCena& v) const override;
  std::string turno() const override { return "turn " + std::to_string(contaRodada + 1); }
  int turnosJogados() const override { return kTurnos; }
  // The balloon of the turn shown (nullptr before the start or after the end).
  eng::GameObject* balaoAtual() const;

 protected:
  void onStart() override;
  eng::GameObject* bloqueador() const override { return telaBloqueio.get(); }

 private:
  eng::Routine feedback(int qualSom);
  const Rodada* rodadaAtual() const;
};

class Game10_1ArrastarSoltar : public PecaEsquemaB {
 public:
  int itemID = 0;  // not used
  eng::Handle<Game10_1> scriptPrincipal;

  void reflect(eng::Reflector& r) override;
  void onEndDrag(const eng::ui::PointerEvent& e) override;

 protected:
  bool ehAlvo(const eng::GameObject& other) const override { return other.tag() == "colisor"; }
  void solta(eng::GameObject& alvo) override;
  bool lembraNoInicioDoArrasto() const override { return true; }
};

void registerBalloonGame();

}  // namespace lumira
