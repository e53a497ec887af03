#pragma once
// GameDrag: drag the correct answer onto its target, drag scheme B, 8 turns, 3 errors,
// points = right × 10 ÷ 8.
//
// Each turn object of `exercicios` holds its pieces (GameDrag_Drag) and its targets,
// named "atCerta" + a number: piece n is right on "atCerta" + n, wrong on any other target
// whose name contains "atCerta"; over no target nothing is judged. Every release puts
// the piece back at its start; a right piece is hidden and its `textos` (the sentence
// filled in) shown.
//
// Start: the places exchanged within each of ex1..ex8 (the pieces of one turn), then the
// turn order shuffled and exercicios[0] shown. The layout is not permuted again.
// Right: right clip (blocker up, its length), the turn's "audio" clip (its length),
// blocker down, next turn. Wrong: wrong clip with the blocker up for its length, then
// counted; the third wrong ends the game, else next turn. After the eighth turn, the end.
#include <vector>

#include "exercises/drag/arrastos.h"
#include "exercises/common/exercicio.h"

namespace lumira {

class GameDrag : public Exercicio {
 public:
  std::vector<eng::Handle<eng::GameObject>> exercicios;  // the 8 turn objects
  std::vector<eng::Handle<eng::GameObject>> arrastados;  // every piece of every turn (kept)
  std::vector<eng::Handle<eng::GameObject>> ex1, ex2, ex3, ex4, ex5, ex6, ex7, ex8;
  int rodadaAtual = 0;  // index of the visible turn; also turns answered
  int acertos = 0, erros = 0, pontos = 0;
  eng::ClipRef somAcerto, somErro;
  eng::Handle<eng::audio::AudioSource> tocaAudio;  // plays the right and wrong clips
  eng::Handle<eng::GameObject> fundo;              // the input blocker

  static constexpr int kTurnos = 8;
  static constexpr int kLimiteErros = 3;

  void reflect(eng::Reflector& r) override;

  // A piece reached its right target / a wrong one.
  void testarAcerto(int acertadoID, eng::GameObject* objArrastado);
  void errar();
  void acabaJogo();

  std::vector<Resposta> respostas() const override;
  // scene-lint: 8 turns, each with exactly one right drop (see arrastos.h).
  void verifica(VerificacaoDeCena& v) const override;
  std::string turno() const override;
  int turnosJogados() const override { return kTurnos; }

 protected:
  void onStart() override;
  eng::GameObject* bloqueador() const override { return fundo.get(); }

 private:
  eng::Routine tocaSom(bool certo);
  void trocaRodada();
  eng::GameObject* turnoVisivel() const;
  std::vector<Resposta> pares(const eng::GameObject& turno, bool soVisiveis) const;
};

class GameDrag_Drag : public PecaDeTurno {
 public:
  int idRecebido = 0;                   // right on "atCerta" + idRecebido
  eng::Handle<eng::GameObject> textos;  // shown when the piece is dropped right
  eng::Handle<GameDrag> scriptPrincipal;

  void reflect(eng::Reflector& r) override;
  void onEndDrag(const eng::ui::PointerEvent& e) override;

 protected:
  bool ehAlvo(const eng::GameObject& other) const override;
  void solta(eng::GameObject& alvo) override;
};

void registerGameDrag();

}  // namespace lumira
