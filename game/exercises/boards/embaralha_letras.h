#pragma once
// Game19, the letter-unscramble board: the tiles of a word stand in shuffled places; a
// click selects a tile, a click on another swaps the two; the word is solved as soon as
// every tile is in place, within 30 seconds. Ten words in the shared board order; a word
// whose time runs out is wrong; four wrong words end the game; points = solved words
// (quadro.h).
//
// Timing (game time): 1 s before the first word; a new word is spelt into its tiles
// behind the blocker, 1 s later its tiles change places, 1 s after that its panel slides
// in over 1 s (out-quint), 0.2 s later the clock slides in over 1 s; then the blocker goes
// and the clock runs: it reads 30 as it arrives, then 29, 28, ... one a second, and the
// time is up one second after it reads 0 went by, 31 s after its arrival. A swap takes
// 0.3 s; the word is checked when it ends.
//
// A press at the end of the time is judged once: the word is solved if its last swap
// ended while time was left; once the time is up the blocker is up, every running tween
// stops where it is (a swap half done stays half done) and the word counts as wrong.
// Clicks during a swap are ignored (a tile in flight has no place to swap with yet).
//
// The clock shows the seconds left in its first label, in large type; its bar
// `barraTempo` (optional), an Image with a horizontal fill, empties with them and turns
// red in the last 10 s.
#include <string>
#include <vector>

#include "exercises/boards/quadro.h"
#include "ui/text.h"

namespace lumira {

class Game19 : public QuadroDePerguntas {
 public:
  static constexpr int kTempo = 30;  // seconds per word

  struct Questao {
    eng::Handle<eng::GameObject> content;         // the word's panel
    eng::Handle<eng::GameObject> contentInterno;  // the row of its tiles
    std::string palavra;                          // one character per tile
    eng::ClipRef som;                             // played once the word is solved
    void reflect(eng::Reflector& r);
  };
  std::vector<Questao> questoes;
  std::vector<eng::Handle<eng::GameObject>> btLetras;  // the tiles, left to right
  eng::Handle<eng::GameObject> letra1;                 // the tile of a swap's first click
  int ind1 = 0, ind2 = 0;
  int contaClick = 0;
  bool jaAcertou = false;
  eng::Handle<eng::GameObject> relogio;  // the clock: its first label shows the seconds
  eng::Handle<eng::GameObject> barraTempo;
  int tempo = kTempo;
  float xPainel = 0;   // where a word's panel stops (anchored x); it waits at -1300
  float yRelogio = 0;  // where the clock stops (anchored y); it waits at -600

  void reflect(eng::Reflector& r) override;
  void ClickLetras(eng::GameObject* bt);

  bool aceitaResposta() const override;
  bool semRelogio() const override { return false; }  // a word's time runs out
  // Right: the click that puts the first misplaced letter in place; wrong: none — the
  // answer is to let the time run out (a Resposta without a control).
  std::vector<Resposta> respostas() const override;
  // scene-lint: each word's row holds one tile per letter, each word its own panel.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void preparaInicio() override;
  eng::Routine novaRodada() override;
  int perguntasNaCena() const override { return int(questoes.size()); }

 private:
  const Questao& atual() const { return questoes[size_t(questaoAtual())]; }
  void tiraBts(const Questao& q);
  void colocaLetras(const Questao& q);
  eng::Routine colocaBts(const Questao& q);
  void ordenaPorPosicao(const Questao& q);
  eng::Routine contador();
  void mostraTempo(int segundos);
  void testaAcerto();
  void pinta(eng::Color cor);
  eng::Routine fimDaPalavra(int qual);
  std::string letrasNaOrdem() const;
  bool trocando_ = false;
  bool julgada_ = false;  // the word has been judged (solved or timed out)
};

void registerLetterBoard();

}  // namespace lumira
